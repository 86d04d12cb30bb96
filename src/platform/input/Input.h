#pragma once
// What the player is holding: keyboard, mouse, touch fingers and gamepads. One per game:
// game.slot<Input>().
//
// Events arrive from the window (handleEvent, fed by the display's event listener; SDL's events
// are read in SdlInputTranslation.cpp, the rest of Input knows no SDL) or from the injection
// calls below (tests, the autoplay bot, replays); both take the same path. They are
// queued and applied together once per frame, at the end of the input phase: the latch runs
// as work posted from the input phase, so it comes after every input hook (the window's event
// pump included) whatever order the hooks were added in. After the latch, during the rest of
// the frame, the held state and the edges of this frame (pressed/released since the previous
// latch) are stable; listeners (the UI) see each event of the frame in order at the latch.
//
// Positions are pixels of the screen with the origin at the bottom-left corner, y up.
// Gamepads are SDL game controllers, opened when SDL reports them once enableGamepads() ran.
// A focus loss lets go of everything held (keys, buttons, pointers, pad buttons and sticks),
// with a release event for each, so listeners and recordings see it.
//
// While something covers the game (a full-screen ad, the purchase dialog: see setCover), the
// latch lets through only what a person could do to it, whichever source the events came from.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

class Game;

/// Told about every event of a frame, in order, at the latch; then told the latch is over.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void onInputEvent(const InputEvent& event) {}
    virtual void onInputLatched() {}
};

struct Pointer {
    PointerId id = kMousePointer;
    Vec2 position{0};  ///< [px]
    bool down = false;
};

struct Gamepad {
    int id = 0;  ///< stable while connected; never reused within a game
    std::string name;
    bool virtualPad = false;                                     ///< injected, with no device behind it
    std::array<float, static_cast<int>(PadAxis::Count)> axes{};  ///< raw values, sticks y up
    std::uint32_t held = 0, pressed = 0, released = 0;           ///< bits by PadButton
    /// The last rumble asked of this pad: strengths in [0, 1] and its length [ms].
    float rumbleLow = 0, rumbleHigh = 0;
    int rumbleMs = 0;

    bool isDown(PadButton b) const { return held & bit(b); }
    bool wasPressed(PadButton b) const { return pressed & bit(b); }
    bool wasReleased(PadButton b) const { return released & bit(b); }
    static std::uint32_t bit(PadButton b) { return 1u << static_cast<unsigned>(b); }

private:
    friend class Input;
    void* device = nullptr;  // SDL_GameController*, owned by Input
    int instance = -1;       // SDL joystick instance id
};

class Input {
public:
    explicit Input(Game& game);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- wiring to the window ----
    /// Takes one SDL event (keyboard, mouse, finger, game controller, window focus); others are ignored.
    void handleEvent(const SDL_Event& event);
    /// Starts SDL's game controller support so pads are reported and opened; false with a log
    /// line when it cannot. Headless games never call it.
    bool enableGamepads();
    /// The screen in pixels: flips SDL's top-left mouse coordinates and scales finger positions.
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }
    /// Drawable pixels per window coordinate of mouse events (above 1 on high-DPI windows).
    void setPointerScale(float scale) { pointerScale_ = scale; }

    // ---- what covers the game ----
    /// `covered` answers true while a full-screen overlay (an ad, the purchase dialog) is up.
    /// It is asked once at each latch, and while it holds the game hears only what a person
    /// could do to it: a press of any mouse button or a finger becomes an OverlayPress, a key
    /// or pad button press an OverlayKey, pads plugged in or out still count, and nothing else
    /// gets through. When the cover comes up everything held is let go, as on a focus loss.
    /// Overlay presses and keys made earlier (replays) pass as they are. Empty: never covered.
    void setCover(std::function<bool()> covered) { cover_ = std::move(covered); }
    /// Whether the cover was up at the last latch.
    bool covered() const { return covered_; }
    /// A screen point (pixels, origin bottom-left) in overlay coordinates (origin top-left,
    /// window coordinates), as the overlays take presses.
    Vec2 toOverlay(Vec2 screenPoint) const;

    // ---- injection: the same path as the window's events ----
    void inject(const InputEvent& event);
    void injectKey(Key key, bool down);
    void injectMouseMove(Vec2 position);
    void injectMouseButton(MouseButton button, bool down, Vec2 position);
    /// Left button down and up at a point: a click.
    void injectClick(Vec2 position);
    /// A press taken by a full-screen SDK overlay, in overlay coordinates (see InputEvent).
    void injectOverlayPress(Vec2 overlayPoint);
    /// A key or pad button press (as pressOf gives it) taken by a full-screen SDK overlay.
    void injectOverlayKey(const InputEvent& press);
    /// A finger touches down; `finger` is the caller's own number for it. Returns its pointer id.
    PointerId injectFingerDown(int finger, Vec2 position);
    void injectFingerMove(int finger, Vec2 position);
    void injectFingerUp(int finger, Vec2 position);
    /// A pad with no device behind it; returns its id (it appears at the next latch).
    int connectVirtualGamepad(std::string name = "virtual pad");
    void disconnectGamepad(int pad);
    void injectPadButton(int pad, PadButton button, bool down);
    /// Axis value: sticks in [-1, 1] with y up, triggers in [0, 1].
    void injectPadAxis(int pad, PadAxis axis, float value);

    // ---- keyboard ----
    bool isDown(Key key) const { return keys_[index(key)] & kHeld; }
    bool wasPressed(Key key) const { return keys_[index(key)] & kPressed; }
    bool wasReleased(Key key) const { return keys_[index(key)] & kReleased; }

    // ---- mouse and fingers ----
    Vec2 mousePosition() const { return mouse_.position; }
    bool isDown(MouseButton b) const { return mouseButtons_[index(b)] & kHeld; }
    bool wasPressed(MouseButton b) const { return mouseButtons_[index(b)] & kPressed; }
    bool wasReleased(MouseButton b) const { return mouseButtons_[index(b)] & kReleased; }
    /// Wheel steps this frame (y up is away from the player).
    Vec2 wheel() const { return wheel_; }
    /// The mouse pointer (always there) and the fingers now touching, by id.
    std::vector<Pointer> pointers() const;
    int fingerCount() const { return static_cast<int>(fingers_.size()); }

    // ---- gamepads ----
    const std::vector<Gamepad>& gamepads() const { return pads_; }
    const Gamepad* gamepad(int pad) const;
    /// Radial dead zone of the sticks, as a fraction of full tilt [Limit: 0 to 0.9].
    void setStickDeadZone(float deadZone);
    float stickDeadZone() const { return deadZone_; }
    /// A stick of one pad after the dead zone, length at most 1.
    Vec2 stick(const Gamepad& pad, bool left) const;
    /// The left or right stick of whichever pad is tilted furthest.
    Vec2 leftStick() const { return strongestStick(true); }
    Vec2 rightStick() const { return strongestStick(false); }
    /// On any pad.
    bool isDown(PadButton b) const;
    bool wasPressed(PadButton b) const;
    bool wasReleased(PadButton b) const;
    /// Rumbles every connected pad; strengths in [0, 1], `ms` 0 stops. How many pads took it.
    int rumble(float low, float high, int ms);

    // ---- the frame ----
    /// Every event applied at this frame's latch, in order (for recording and for bots).
    const std::vector<InputEvent>& frameEvents() const { return frame_; }
    void addListener(InputListener* listener);
    void removeListener(InputListener* listener);
    /// Applies every queued event. The frame loop calls it; tools may too.
    void latch();

private:
    static constexpr std::uint8_t kHeld = 1, kPressed = 2, kReleased = 4;
    template <class E> static std::size_t index(E e) { return static_cast<std::size_t>(e); }

    void apply(const InputEvent& e);
    void emit(const InputEvent& e);
    std::optional<InputEvent> underCover(const InputEvent& e) const;
    void releaseEverything();
    Vec2 strongestStick(bool left) const;
    Gamepad* findPad(int pad);
    void queueMouseButton(MouseButton button, bool down, Vec2 position);
    void queueMouseMove(Vec2 position);
    PointerId queueFingerDown(std::pair<std::int64_t, std::int64_t> key, Vec2 position);
    void queueFingerMove(std::pair<std::int64_t, std::int64_t> key, Vec2 position);
    void queueFingerUp(std::pair<std::int64_t, std::int64_t> key, Vec2 position);
    // SDL's side (SdlInputTranslation.cpp): window coordinates into screen pixels, and a pad SDL reports.
    Vec2 fromWindow(int x, int y) const;
    void openController(int deviceIndex);

    Game& game_;
    std::uint64_t hook_ = 0;
    Vec2 screen_{1280, 720};
    float pointerScale_ = 1;
    float deadZone_ = 0.15f;

    // Translation state, at the moment an event is queued: who a finger is and where it was.
    struct FingerTrack {
        PointerId id;
        Vec2 at;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, FingerTrack> fingerIds_;
    Vec2 mouseAt_{0};
    int nextPad_ = 1;
    struct Opened {
        void* device;
        int instance;
        int pad;
        std::string name;
    };
    std::vector<Opened> opened_;  // controllers opened, waiting for their latch or connected
    bool sdlGamepads_ = false;

    // Latched state.
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frame_;
    std::array<std::uint8_t, static_cast<int>(Key::Count)> keys_{};
    std::array<std::uint8_t, static_cast<int>(MouseButton::Count)> mouseButtons_{};
    Pointer mouse_;
    std::map<PointerId, Pointer> fingers_;
    Vec2 wheel_{0};
    std::vector<Gamepad> pads_;
    std::vector<InputListener*> listeners_;
    std::function<bool()> cover_;
    bool covered_ = false;
};

}  // namespace platform
