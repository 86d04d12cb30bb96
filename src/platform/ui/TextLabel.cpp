/*
 * Passes a label's text and style to the painter, with its lengths multiplied by the canvas scale.
 */
#include "platform/ui/TextLabel.h"

#include "platform/ui/UiPainter.h"

namespace platform {

void TextLabel::paint(UiPainter& painter, const UiFrame& frame) {
    // A fully transparent text colour drops the outline and shadow too.
    if (text.empty() || color.a <= 0) return;
    UiPainter::TextStyle s;
    s.size = fontSize * frame.scale;
    s.color = color;
    s.align = alignment;
    s.bold = bold;
    s.outlineWidth = outlineWidth * frame.scale;
    s.outlineColor = outlineColor;
    s.shadowOffset = shadowOffset * frame.scale;
    s.shadowColor = shadowColor;
    painter.text(frame.rect, text, s);
}

}  // namespace platform
