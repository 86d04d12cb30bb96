#pragma once
// A line (or lines, split at '\n') of text in the game's DejaVu font, aligned in its element.
// An outline or a drop shadow keeps it readable over the bright 3D scene.

#include <string>

#include "platform/ui/Widget.h"

namespace platform {

class TextLabel : public Behaviour<TextLabel, Widget> {
public:
    static constexpr const char* kClassName = "TextLabel";

    TextLabel() { raycastTarget = false; }  // labels let presses through to what they sit on

    std::string text;
    float fontSize = 32;  ///< [reference units]
    Color color{};
    Align alignment = Align::Center;
    bool bold = false;
    float outlineWidth = 0;  ///< [reference units]; 0 for none
    Color outlineColor{0.1f, 0.1f, 0.15f, 1};
    Vec2 shadowOffset{0};  ///< [reference units, y up]; zero for none
    Color shadowColor{0, 0, 0, 0.45f};

    void paint(UiPainter& painter, const UiFrame& frame) override;
};

}  // namespace platform
