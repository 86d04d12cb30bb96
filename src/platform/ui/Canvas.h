#pragma once
// The root of a UI tree: its rectangle is the whole screen, and it turns the reference
// resolution into pixels.
//
// Scale factor (reference units -> pixels), for a screen of w x h pixels:
//   Fit                 min(w / refW, h / refH): the whole reference layout stays on screen;
//                       on a wider screen the extra room is at the sides. The default.
//   MatchWidthOrHeight  exp(lerp(ln(w / refW), ln(h / refH), match)): 0 follows the width,
//                       1 the height, 0.5 a geometric blend of both
//   ConstantPixelSize   1: one reference unit is one pixel
// Canvases draw in ascending sortOrder, those of equal order in hierarchy order; a later one
// is drawn over an earlier one and takes the pointer first.

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class Canvas : public Behaviour<Canvas> {
public:
    static constexpr const char* kClassName = "Canvas";
    enum class ScaleMode { Fit, MatchWidthOrHeight, ConstantPixelSize };

    Vec2 referenceResolution{1280, 720};  ///< [px] [Limit: > 0]
    ScaleMode scaleMode = ScaleMode::Fit;
    float match = 0.5f;  ///< MatchWidthOrHeight only [Limit: 0 to 1]
    int sortOrder = 0;

    /// Reference units to pixels on a screen of `screen` pixels.
    float scaleFactor(Vec2 screen) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
