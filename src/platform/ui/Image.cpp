/*
 * Paints one sprite by settling its colour, then its box, then how much of it shows. A partial
 * radial fill is drawn as a pie in place of the sprite; the other partial fills draw the whole
 * sprite under a clip. Nothing is painted when the sprite is None, the alpha is zero or the fill
 * is empty.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiPainter.h"

namespace platform {

// NaN needs its own test because clamp's comparisons would let it through.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::paint(UiPainter& painter, const UiFrame& frame) {
    if (sprite.kind == Sprite::Kind::None) return;
    Color c{color.r * sprite.color.r, color.g * sprite.color.g, color.b * sprite.color.b, color.a * sprite.color.a};
    // Tints multiply, so the image's own colour and alpha still count; a disabled button leaves
    // them alone.
    if (const Button* b = object().getComponent<Button>(); b && b->isActiveAndEnabled()) {
        const Color t = b->tint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    if (c.a <= 0 || fillAmount_ <= 0) return;

    Rect box = frame.rect;
    if (sprite.kind == Sprite::Kind::Icon && preserveAspect) {
        const float side = std::min(box.width(), box.height());
        box = Rect::fromCenter(box.center(), Vec2{side});
    }
    const float radius = sprite.cornerRadius * frame.scale;
    const bool partial = fillMethod != FillMethod::None && fillAmount_ < 1;

    if (partial && fillMethod == FillMethod::Radial) {
        // A sweep of the sprite's own outline; an icon sweeps the disc it sits in.
        const float r = sprite.kind == Sprite::Kind::Icon ? 1e6f : radius;
        painter.fillPie(box, r, fillAmount_, !fillFromEnd, c);
        return;
    }
    if (partial) {
        // One edge moves and the others stay. For x from 100 to 300 and a fill of 0.25, the clip
        // is 100 to 150, or 250 to 300 with fillFromEnd.
        Rect clip = box;
        if (fillMethod == FillMethod::Horizontal) {
            const float w = box.width() * fillAmount_;
            if (fillFromEnd)
                clip.min.x = box.max.x - w;
            else
                clip.max.x = box.min.x + w;
        } else {
            const float h = box.height() * fillAmount_;
            if (fillFromEnd)
                clip.min.y = box.max.y - h;
            else
                clip.max.y = box.min.y + h;
        }
        painter.pushClip(clip);
    }
    switch (sprite.kind) {
        case Sprite::Kind::Solid: painter.fillRoundedRect(box, radius, c); break;
        case Sprite::Kind::Frame: painter.strokeRoundedRect(box, radius, c, sprite.thickness * frame.scale); break;
        case Sprite::Kind::Icon: drawIcon(painter, sprite.icon, box, c); break;
        case Sprite::Kind::None: break;
    }
    // Must test the same condition as the push, with no return in between, or the clip stack loses
    // its balance.
    if (partial) painter.popClip();
}

}  // namespace platform
