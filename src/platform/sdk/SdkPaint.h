#pragma once
// Drawing helpers shared by the SDK overlays (inside the module only: includes Dear ImGui).

#include <imgui.h>

#include "platform/core/Math.h"
#include "platform/sdk/ScreenRect.h"

namespace platform::sdkpaint {

inline ImVec2 iv(Vec2 v) { return ImVec2(v.x, v.y); }
inline ImU32 rgba(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }
inline ImU32 rgba(Color c) {
    auto byte = [](float f) { return static_cast<int>(glm::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
/// Text of `size` pixels centred on `center`, in the UI's current font.
void centeredText(ImDrawList& dl, Vec2 center, float size, ImU32 colour, const char* text);
/// A rounded button with a centred label.
void button(ImDrawList& dl, const ScreenRect& r, ImU32 fill, ImU32 textColour, const char* label);

}  // namespace platform::sdkpaint
