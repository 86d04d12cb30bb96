/*
 * Draws centred labels and rounded buttons for the overlays.
 */
#include "platform/sdk/SdkPaint.h"

namespace platform::sdkpaint {

void centeredText(ImDrawList& dl, Vec2 center, float size, ImU32 colour, const char* text) {
    ImFont* font = ImGui::GetFont();
    // Measured at the drawing size with wrapping off (0.0f); a 100x20 text centred on (400, 300)
    // starts at (350, 290).
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    dl.AddText(font, size, ImVec2(center.x - extent.x * 0.5f, center.y - extent.y * 0.5f), colour, text);
}

void button(ImDrawList& dl, const ScreenRect& r, ImU32 fill, ImU32 textColour, const char* label) {
    const float rounding = r.size().y * 0.25f;
    dl.AddRectFilled(iv(r.min), iv(r.max), fill, rounding);
    centeredText(dl, r.center(), r.size().y * 0.45f, textColour, label);
}

}  // namespace platform::sdkpaint
