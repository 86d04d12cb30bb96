/*
 * Turns the model by frame time, wrapping the yaw: 359 plus 2 becomes 1.
 */
#include "shop/PreviewSpin.h"

#include <cmath>

#include "platform/core/Transform.h"

void PreviewSpin::update() {
    yaw = std::fmod(yaw + speed * game().time().deltaTime, 360.0f);
    transform().setLocalEulerAngles({0, yaw, 0});
}
