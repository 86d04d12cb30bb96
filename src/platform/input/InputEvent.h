#pragma once
// The vocabulary of input: keys, mouse buttons, gamepad buttons and axes, and one event record
// that every source (the window's SDL events, tests, bots, replays) is turned into.
//
// Screen positions are pixels with the origin at the bottom-left corner of the screen and y
// growing upwards, the same space as the camera's world-to-screen projection and the UI layout.

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

/// Physical keys (by position, so WASD stays where it is on any keyboard layout).
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// A pointer: the mouse (id 0) or a finger (ids from 1, handed out as fingers touch down).
using PointerId = int;
inline constexpr PointerId kMousePointer = 0;

struct InputEvent {
    enum class Type : std::uint8_t {
        KeyDown,
        KeyUp,
        MouseButtonDown,
        MouseButtonUp,  ///< every mouse button; the left one also drives pointer 0
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,  ///< the pointer was lost (focus loss): owners let go without acting
        Wheel,
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxisMotion,
        FocusLost,  ///< the window lost focus: everything held is released
        /// A press on a full-screen SDK overlay (an ad, the purchase dialog) at `position`, in
        /// overlay coordinates (origin top-left): the game's widgets never see it; whoever
        /// routes overlay presses handles it at the latch, so it is recorded and replayed.
        OverlayPress,
        /// A key (`key`) or, with `key` Unknown, a pad button (`padButton`) pressed while an SDK
        /// overlay covers the screen; handled like OverlayPress.
        OverlayKey,
    };
    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    MouseButton mouseButton = MouseButton::Left;
    PointerId pointer = kMousePointer;
    Vec2 position{0};  ///< pointer position [px, bottom-left origin, y up]
    Vec2 delta{0};     ///< pointer motion or wheel steps since the last event [px]
    int pad = -1;      ///< gamepad id (see Input::gamepads)
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    float value = 0;  ///< axis value: sticks in [-1, 1] with y up, triggers in [0, 1]
};

}  // namespace platform
