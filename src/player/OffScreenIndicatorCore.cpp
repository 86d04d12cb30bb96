#include "player/OffScreenIndicatorCore.h"

#include <cmath>

namespace OffScreenIndicatorCore {

using platform::Vec3;

bool isOnScreen(Vec3 p, platform::Vec2 screen) {
    return p.z > 0 && p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y;
}

void placeOnFrame(Vec3& p, float& angle, Vec3 centre, Vec3 bounds) {
    p -= centre;
    if (p.z < 0) p *= -1.0f;
    angle = std::atan2(p.y, p.x);
    if (p.x == 0 && p.y != 0) {
        // Straight above or below the centre: the tangent is infinite there and its sign
        // in floats cannot be trusted, so the top or bottom edge is taken directly.
        p = {0, p.y > 0 ? bounds.y : -bounds.y, 0};
    } else {
        const float m = std::tan(angle);
        if (p.x > 0)
            p = {bounds.x, bounds.x * m, 0};
        else
            p = {-bounds.x, -bounds.x * m, 0};
        if (p.y > bounds.y)
            p = {bounds.y / m, bounds.y, 0};
        else if (p.y < -bounds.y)
            p = {-bounds.y / m, -bounds.y, 0};
    }
    p += centre;
}

}  // namespace OffScreenIndicatorCore
