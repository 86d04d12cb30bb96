/*
 * Merges a held pointer, the keyboard and the gamepad's left stick into one value. Pointer events
 * only update pointer_; onInputFrame() then takes the strongest source and shapes it into value_.
 * Pointer positions and base_ are in the frame's local space, while pointer_ and value_ are
 * fractions of the radius.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {
float lengthOf(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Shortens without turning: (3, 4) with max 1 becomes (0.6, 0.8).
Vec2 clampLength(Vec2 v, float max) {
    const float l = lengthOf(v);
    return l > max && l > 0 ? v * (max / l) : v;
}
}  // namespace

void Joystick::onCreate() { game().slot<UiSystem>().addFrameReader(*this); }

void Joystick::onDisable() {
    heldBy_ = -1;
    // Clears value_ as well, which onPointerCancel() leaves for the next onInputFrame() to
    // recompute.
    pointer_ = value_ = Vec2{0};
}

bool Joystick::onPointerDown(const PointerEvent& e, const UiFrame& frame) {
    if (heldBy_ >= 0) return false;
    heldBy_ = e.pointer;
    // A floating base sits under the finger, so the press itself reads zero. Otherwise an
    // off-centre press deflects the stick at once.
    base_ = mode == Mode::Floating ? frame.toLocal(e.position) : frame.rect.center();
    follow(e.position, frame);
    return true;
}

void Joystick::onPointerMove(const PointerEvent& e, const UiFrame& frame) {
    if (e.pointer == heldBy_) follow(e.position, frame);
}

void Joystick::onPointerUp(const PointerEvent& e, const UiFrame&, bool) {
    if (e.pointer != heldBy_) return;
    onPointerCancel();
}

void Joystick::onPointerCancel() {
    heldBy_ = -1;
    pointer_ = Vec2{0};
}

void Joystick::follow(Vec2 screenPoint, const UiFrame& frame) {
    // The floor avoids dividing by zero when the radius or scale is 0.
    const float r = std::max(1e-3f, radius * frame.scale);
    pointer_ = clampLength((frame.toLocal(screenPoint) - base_) / r, 1.0f);
}

Vec2 Joystick::shape(Vec2 v) const {
    const float l = lengthOf(v);
    // Values past the dead zone are not rescaled, so the output starts just above deadZone rather
    // than at zero.
    if (l <= deadZone || l <= 0) return Vec2{0};
    // Snapped axes keep the stick in eight directions: an axis counts when the push leans
    // within 67.5 degrees of it.
    const float lean = 0.38268343f * l;  // sin(22.5 degrees)
    // lean comes from the length before either axis changes, so both tests see the same push.
    // (0.9, 0.3) has lean 0.36 and snaps to (1, 0); (0.6, 0.6) snaps to (1, 1), which is longer
    // than 1.
    if (snapX) v.x = std::fabs(v.x) < lean ? 0.0f : std::copysign(1.0f, v.x);
    if (snapY) v.y = std::fabs(v.y) < lean ? 0.0f : std::copysign(1.0f, v.y);
    return v;
}

void Joystick::onInputFrame(const Input& input, const UiFrame&) {
    Vec2 keys{0};
    if (useKeyboard) {
        // Opposite keys cancel to 0.
        keys.x = static_cast<float>((input.isDown(Key::D) || input.isDown(Key::Right)) -
                                    (input.isDown(Key::A) || input.isDown(Key::Left)));
        keys.y = static_cast<float>((input.isDown(Key::W) || input.isDown(Key::Up)) -
                                    (input.isDown(Key::S) || input.isDown(Key::Down)));
        // Keeps a diagonal at length 1, the same as a single key.
        if (keys.x != 0 && keys.y != 0) keys *= 0.70710678f;
    }
    const Vec2 pad = useGamepad ? input.leftStick() : Vec2{0};
    // Only a strictly longer vector replaces the current one, so ties go to the pointer, then the
    // keys, then the pad.
    Vec2 best = pointer_;
    for (const Vec2& v : {keys, pad})
        if (lengthOf(v) > lengthOf(best)) best = v;
    value_ = shape(clampLength(best, 1.0f));
}

void Joystick::paint(UiPainter& painter, const UiFrame& frame) {
    const float r = radius * frame.scale, hr = handleRadius * frame.scale;
    // base_ belongs to the current press, so an idle stick is drawn at the element's centre.
    const Vec2 base = heldBy_ >= 0 ? base_ : frame.rect.center();
    // The handle shows what the stick reads, whichever source moves it.
    const Vec2 shown = heldBy_ >= 0 ? pointer_ : value_;
    painter.fillCircle(base, r, baseColor);
    painter.strokeCircle(base, r, Color{1, 1, 1, baseColor.a * 1.6f}, 3 * frame.scale);
    painter.fillCircle(base + shown * r, hr, handleColor);
}

}  // namespace platform
