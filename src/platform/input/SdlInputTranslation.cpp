/*
 * Turns SDL events into the game's own input events. handleEvent branches on the event type, maps
 * SDL's codes through the detail functions, brings positions into bottom-left screen pixels, and
 * then either calls an inject or queue method or pushes onto queue_ itself. Codes with no
 * counterpart are dropped. opened_ ties SDL's joystick instance ids to the game's pad ids, so
 * openController must have taken a pad in before its buttons, axes or removal find a match.
 */
#include "platform/input/SdlInputTranslation.h"

#include <algorithm>

#include "platform/core/Game.h"
#include "platform/input/Input.h"

namespace platform {

namespace detail {

// Letters, 1 to 9 and F1 to F12 run in the same order in both enums, so the offset carries over:
// SDL_SCANCODE_C is 2 past A and gives Key::C. Reordering one of these runs in Key would break the
// mapping without a compile error.
Key keyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL places 0 after 9 while Key has Num0 before Num1, so zero cannot join the range
        // above.
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// On false `out` is left untouched, so callers must check the result before reading it; the two
// pad lookups below work the same way.
bool mouseButtonOf(Uint8 b, MouseButton& out) {
    switch (b) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        default: return false;
    }
}

bool padButtonOf(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

bool padAxisOf(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

float padAxisValue(PadAxis axis, Sint16 value) {
    // SDL's range is lopsided, -32768 to 32767. Dividing by 32767 makes full positive tilt exactly
    // 1, and the clamp brings -32768, slightly past -1, back to -1.
    const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -v : v;  // SDL's sticks grow downwards
}

}  // namespace detail

// ---- SDL events into input events -----------------------------------------------------------

Vec2 Input::fromWindow(int x, int y) const {
    // The scale is applied before the flip because screen_ is in drawable pixels: with a height of
    // 720 and a scale of 2, window y 100 becomes 720 - 200 = 520.
    return {static_cast<float>(x) * pointerScale_, screen_.y - static_cast<float>(y) * pointerScale_};
}

void Input::handleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats key-down while a key is held; dropping repeats leaves one press
            // per hold.
            if (ev.key.repeat) return;
            const Key k = detail::keyOf(ev.key.keysym.scancode);
            if (k != Key::Unknown) injectKey(k, ev.type == SDL_KEYDOWN);
            return;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers arrive as finger events
            queueMouseMove(fromWindow(ev.motion.x, ev.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            MouseButton b;
            if (detail::mouseButtonOf(ev.button.button, b))
                queueMouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN, fromWindow(ev.button.x, ev.button.y));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            InputEvent e;
            e.type = InputEvent::Type::Wheel;
            e.delta = {ev.wheel.preciseX, ev.wheel.preciseY};
            // The wheel event takes the last tracked mouse position, kept as events are queued,
            // not the latched one.
            e.position = mouseAt_;
            queue_.push_back(e);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse pretending to touch
            // SDL gives finger positions as fractions of the window, so they scale by the screen
            // size and pointerScale_ plays no part: y 0.25 on a 720 high screen becomes 540.
            const Vec2 p{ev.tfinger.x * screen_.x, (1.0f - ev.tfinger.y) * screen_.y};
            // A finger id is only meaningful within its touch device, so both ids form the key.
            const std::pair<std::int64_t, std::int64_t> key{ev.tfinger.touchId, ev.tfinger.fingerId};
            if (ev.type == SDL_FINGERDOWN)
                queueFingerDown(key, p);
            else if (ev.type == SDL_FINGERMOTION)
                queueFingerMove(key, p);
            else
                queueFingerUp(key, p);
            return;
        }
        // Here `which` is a device index, while in the other controller events it is an instance
        // id.
        case SDL_CONTROLLERDEVICEADDED: openController(ev.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // disconnectGamepad runs inside this loop, so it must not add to or erase from
            // opened_.
            for (auto& o : opened_)
                if (o.instance == ev.cdevice.which) disconnectGamepad(o.pad);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!detail::padButtonOf(ev.cbutton.button, b)) return;
            for (auto& o : opened_)
                if (o.instance == ev.cbutton.which) injectPadButton(o.pad, b, ev.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis a;
            if (!detail::padAxisOf(ev.caxis.axis, a)) return;
            const float v = detail::padAxisValue(a, ev.caxis.value);
            for (auto& o : opened_)
                if (o.instance == ev.caxis.which) injectPadAxis(o.pad, a, v);
            return;
        }
        case SDL_WINDOWEVENT:
            // Only the event is queued here; held input is let go when the latch applies it.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                InputEvent e;
                e.type = InputEvent::Type::FocusLost;
                queue_.push_back(e);
            }
            return;
        default: return;
    }
}

void Input::openController(int deviceIndex) {
    // Plain joysticks without a controller mapping are skipped as well.
    if (!sdlGamepads_ || !SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as devices come and go, so the instance id identifies the pad from here
    // on.
    const int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const auto& o : opened_)
        if (o.instance == instance) return;  // reported twice (at start-up and as plugged in)
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        game_.log().warn("input: gamepad {} could not be opened ({})", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(c);
    // The pad id is taken only after a successful open, so a failed one uses up no number. SDL may
    // return no name, hence the fallback.
    Opened o{c, instance, nextPad_++, name ? name : "gamepad"};
    opened_.push_back(o);
    InputEvent e;
    // The event carries just the pad id; the device handle and name stay in opened_, which is
    // filled first so they can be looked up by that id.
    e.type = InputEvent::Type::PadAdded;
    e.pad = o.pad;
    queue_.push_back(e);
    game_.log().info("input: gamepad \"{}\" connected", o.name);
}

}  // namespace platform
