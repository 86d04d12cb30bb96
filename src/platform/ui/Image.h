#pragma once
// A picture on an element: a sprite (icon, solid rounded rectangle or frame) in a colour, with
// an optional fill that shows only part of it (a draining clock face, a loading bar).
// A Button on the same element tints the image by its state (hover, pressed, disabled).

#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform {

class Image : public Behaviour<Image, Widget> {
public:
    static constexpr const char* kClassName = "Image";
    enum class FillMethod {
        None,        ///< the whole sprite
        Horizontal,  ///< from the left edge (from the right with fillFromEnd)
        Vertical,    ///< from the bottom edge (from the top with fillFromEnd)
        Radial,      ///< a sweep from 12 o'clock, clockwise (counter-clockwise with fillFromEnd)
    };

    Sprite sprite = Sprite::solid();
    Color color{};
    FillMethod fillMethod = FillMethod::None;
    bool fillFromEnd = false;
    /// Icons keep their square shape inside a wider or taller element.
    bool preserveAspect = true;

    float fillAmount() const { return fillAmount_; }
    /// Held in [0, 1].
    void setFillAmount(float amount);

    void paint(UiPainter& painter, const UiFrame& frame) override;

private:
    float fillAmount_ = 1;
};

}  // namespace platform
