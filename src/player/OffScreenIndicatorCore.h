#pragma once
// The screen maths of the off-screen indicator. Screen points are pixels from the bottom-left
// corner with z the depth in front of the camera (negative behind it).

#include "platform/core/Math.h"

namespace OffScreenIndicatorCore {

/// In front of the camera and strictly inside the screen.
bool isOnScreen(platform::Vec3 screenPosition, platform::Vec2 screenSize);

/// Moves `screenPosition` onto the frame of half-size `frameHalfSize` around `screenCentre`,
/// on the line from the centre towards the target, and gives the arrow's angle [rad] from +x.
/// A point behind the camera is mirrored through the centre first, so the arrow points the
/// way the player must turn.
void placeOnFrame(platform::Vec3& screenPosition, float& angle, platform::Vec3 screenCentre,
                  platform::Vec3 screenBounds);

}  // namespace OffScreenIndicatorCore
