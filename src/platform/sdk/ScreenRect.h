#pragma once
// A rectangle on the screen in pixels, for the hit-testing of the SDK overlays' buttons.

#include "platform/core/Math.h"

namespace platform {

struct ScreenRect {
    Vec2 min{0, 0};  ///< top-left corner [px]
    Vec2 max{0, 0};  ///< bottom-right corner [px]

    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

}  // namespace platform
