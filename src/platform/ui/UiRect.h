#pragma once
// The layout of one UI element, relative to the rectangle of its parent element.
//
// Units are reference units: pixels of the canvas's reference resolution (1280 x 720), scaled
// to the screen by the canvas's scale factor. y grows upwards and (0, 0) is the bottom-left.
//
//   anchorMin/anchorMax  normalised points of the parent's rectangle; equal anchors pin the
//                        element to one point, different ones stretch it with the parent
//   pivot                normalised point of this element that anchoredPosition places, and
//                        the centre of its rotation and scale
//   anchoredPosition     offset of the pivot from the anchor point (the pivot-weighted point
//                        between the anchors) [reference units]
//   sizeDelta            size added to the anchors' span: the size itself when the anchors meet
//                        [reference units]
//
// The object's local scale (x, y) and its rotation about z turn and scale the element and its
// children about the pivot (the arrows of the off-screen indicator, the dial's needle, pops).
// An object without a UiRect under a canvas fills its parent's rectangle.

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class UiRect : public Behaviour<UiRect> {
public:
    static constexpr const char* kClassName = "UiRect";

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0};  ///< [reference units]
    Vec2 sizeDelta{100, 100};  ///< [reference units]
    /// Anchored to the whole screen instead of the parent (a popup's dimmed backdrop): the
    /// canvas itself keeps to the safe area, clear of a banner.
    bool fullScreen = false;

    // ---- shorthands for scene builders ----
    /// Pins the element to `anchor` of its parent (pivot too), offset by `position`, of `size`.
    UiRect& place(Vec2 anchor, Vec2 position, Vec2 size);
    /// Stretches over the parent's rectangle, inset by `margin` on every side.
    UiRect& stretch(float margin = 0);
    UiRect& setAnchors(Vec2 min, Vec2 max);

    /// The element's frame on the screen now (nothing when it is not under a canvas).
    bool frame(UiFrame& out) const;
    /// The element's bounds on the screen [px]; empty when it is not under a canvas.
    Rect screenRect() const;
    /// Moves the element so that its pivot lands on `screenPoint` [px], whatever its anchors.
    void setScreenPosition(Vec2 screenPoint);
};

}  // namespace platform
