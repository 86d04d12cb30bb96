/*
 * Turns a wished walking direction or a turn of the view into injected keys and finger moves. Key
 * state is kept in held_, and walk and release both go through hold, so repeating the same
 * direction sends nothing new. A swipe is a complete touch within one call and leaves no finger
 * down.
 */
#include "devtools/autoplay/BotHands.h"

#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"

namespace app {

using platform::Key;
using platform::Vec3;

namespace {
constexpr Key kKeys[4] = {Key::W, Key::A, Key::S, Key::D};
// A direction within about 67 degrees of an axis walks along it: eight directions in all.
constexpr float kAxisShare = 0.38f;
constexpr float kSwipeLength = 0.4f;  // share of the look area's width a swipe crosses
constexpr int kSwipeSteps = 6;
constexpr int kFinger = 3;  // clear of the finger a joystick would use
}  // namespace

void BotHands::hold(Key key, bool down) {
    for (int i = 0; i < 4; ++i) {
        if (kKeys[i] != key || held_[i] == down) continue;
        held_[i] = down;
        game_.slot<platform::Input>().injectKey(key, down);
    }
}

void BotHands::walk(Vec3 direction, const platform::Transform& facing) {
    direction.y = 0;
    const float length = platform::math::distance(direction, Vec3{0});
    // Too short to normalise: no direction means standing still.
    if (length < 1e-3f) {
        release();
        return;
    }
    direction /= length;
    const float ahead = glm::dot(direction, facing.forward());
    const float side = glm::dot(direction, facing.right());
    // For a level facing, the shares are cosines: at 45 degrees to the right both are 0.71, so W
    // and D go down; at 20 degrees side is 0.34 and W is held alone.
    hold(Key::W, ahead > kAxisShare);
    hold(Key::S, ahead < -kAxisShare);
    hold(Key::D, side > kAxisShare);
    hold(Key::A, side < -kAxisShare);
}

void BotHands::release() {
    for (Key k : kKeys)
        hold(k, false);
}

void BotHands::swipe(float side) {
    platform::SceneObject* area = game_.findObject("LookArea");
    auto* rect = area ? area->getComponent<platform::UiRect>() : nullptr;
    if (!rect) return;
    const platform::Rect r = rect->screenRect();
    const platform::Vec2 centre = r.center();
    const float span = (r.max.x - r.min.x) * kSwipeLength * (side >= 0 ? 1.0f : -1.0f);
    auto& input = game_.slot<platform::Input>();
    // Starting half a span back centres the swipe: in an area 1000 wide it runs from 300 to 700
    // for a positive side.
    platform::Vec2 at{centre.x - span * 0.5f, centre.y};
    input.injectFingerDown(kFinger, at);
    for (int i = 0; i < kSwipeSteps; ++i) {
        at.x += span / kSwipeSteps;
        input.injectFingerMove(kFinger, at);
    }
    input.injectFingerUp(kFinger, at);
}

}  // namespace app
