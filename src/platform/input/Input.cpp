/*
 * Collects input events in a queue and applies them together at the latch. The inject and queue
 * methods only append to queue_; latch, posted from the input phase, clears the last frame's edges
 * and passes events to emit, which updates the state, records the event in frame_ and tells the
 * listeners. While an overlay covers the game, presses become overlay events, and moves, releases
 * and axis motion are dropped. The queueing side keeps its own positions in mouseAt_ and
 * fingerIds_, since the latched state lags behind it.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Game.h"
#include "platform/input/SdlGamepads.h"

namespace platform {

namespace {

// releaseEverything forgets the fingers of other devices but keeps those of this one, so an
// injected finger still has its id until injectFingerUp.
constexpr std::int64_t kInjectedTouch = -0x1a7e;  // touch device of injected fingers

// Bit 1 is held, 2 pressed and 4 released in this frame. From 0, a press gives 3 and a release in
// the same frame gives 6, so a quick tap is seen as both; the next latch leaves only the held bit.
// A repeated press of a held key changes nothing.
void setEdge(std::uint8_t& flags, bool down) {
    if (down) {
        if (!(flags & 1)) flags |= 1 | 2;
    } else if (flags & 1) {
        flags = static_cast<std::uint8_t>((flags & ~1) | 4);
    }
}

}  // namespace

Input::Input(Game& game) : game_(game) {
    // The latch is posted from the input phase so that it runs after every input hook.
    hook_ = game_.addHook(Phase::Input, [this] { game_.post([this] { latch(); }); });
}

Input::~Input() {
    game_.removeHook(hook_);
    // Devices are closed before the gamepad support is stopped; virtual pads have none to close.
    for (auto& o : opened_)
        if (o.device) detail::closeSdlGamepad(o.device);
    if (sdlGamepads_) detail::stopSdlGamepads();
}

bool Input::enableGamepads() {
    if (sdlGamepads_) return true;
    if (!detail::startSdlGamepads(game_.log())) return false;
    sdlGamepads_ = true;
    // Pads already plugged in are reported as added events by SDL itself.
    return true;
}

// ---- injection ------------------------------------------------------------------------------

void Input::inject(const InputEvent& event) { queue_.push_back(event); }

void Input::injectKey(Key key, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    queue_.push_back(e);
}

void Input::queueMouseMove(Vec2 position) {
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.pointer = kMousePointer;
    e.position = position;
    // Measured from the last queued position, not the latched one, so several moves in one frame
    // add up: from x = 10 to 14 and then 20 gives deltas of 4 and 6.
    e.delta = position - mouseAt_;
    mouseAt_ = position;
    queue_.push_back(e);
}

void Input::queueMouseButton(MouseButton button, bool down, Vec2 position) {
    if (position != mouseAt_) queueMouseMove(position);
    InputEvent e;
    e.type = down ? InputEvent::Type::MouseButtonDown : InputEvent::Type::MouseButtonUp;
    e.mouseButton = button;
    e.position = position;
    queue_.push_back(e);
    // The left button is a pointer too: the event is queued again as a pointer press or release,
    // after the button one. underCover counts on this pair when it drops the second.
    if (button == MouseButton::Left) {
        e.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.pointer = kMousePointer;
        queue_.push_back(e);
    }
}

void Input::injectMouseMove(Vec2 position) { queueMouseMove(position); }
void Input::injectMouseButton(MouseButton button, bool down, Vec2 position) {
    queueMouseButton(button, down, position);
}
// Both halves land in the same latch: the button ends up not held, with its pressed and released
// bits set.
void Input::injectClick(Vec2 position) {
    queueMouseButton(MouseButton::Left, true, position);
    queueMouseButton(MouseButton::Left, false, position);
}

void Input::injectOverlayPress(Vec2 overlayPoint) {
    InputEvent e;
    e.type = InputEvent::Type::OverlayPress;
    e.position = overlayPoint;
    queue_.push_back(e);
}

void Input::injectOverlayKey(const InputEvent& press) {
    InputEvent e;
    e.type = InputEvent::Type::OverlayKey;
    e.key = press.type == InputEvent::Type::KeyDown ? press.key : Key::Unknown;
    e.padButton = press.padButton;
    queue_.push_back(e);
}

PointerId Input::queueFingerDown(std::pair<std::int64_t, std::int64_t> key, Vec2 position) {
    if (auto it = fingerIds_.find(key); it != fingerIds_.end()) return it->second.id;  // already down
    PointerId id = 1;  // the smallest free finger id, so ids stay small and repeatable
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [k, f] : fingerIds_)
            if (f.id == id) taken = true;
        // Leaves before ++id can step past the free one: with 1 and 3 taken, the search ends at 2.
        if (!taken) break;
    }
    fingerIds_[key] = {id, position};
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.pointer = id;
    e.position = position;
    queue_.push_back(e);
    return id;
}

void Input::queueFingerMove(std::pair<std::int64_t, std::int64_t> key, Vec2 position) {
    auto it = fingerIds_.find(key);
    if (it == fingerIds_.end()) return;
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.pointer = it->second.id;
    e.position = position;
    e.delta = position - it->second.at;
    it->second.at = position;
    queue_.push_back(e);
}

void Input::queueFingerUp(std::pair<std::int64_t, std::int64_t> key, Vec2 position) {
    auto it = fingerIds_.find(key);
    if (it == fingerIds_.end()) return;
    // This changes only the entry's position, so the iterator is still good for the lines below.
    if (position != it->second.at) queueFingerMove(key, position);
    InputEvent e;
    e.type = InputEvent::Type::PointerUp;
    e.pointer = it->second.id;
    e.position = position;
    queue_.push_back(e);
    // The id is free from here on, even before the latch; the queue keeps its order, so this
    // release is applied before a new press with the same id.
    fingerIds_.erase(it);
}

PointerId Input::injectFingerDown(int finger, Vec2 position) {
    return queueFingerDown({kInjectedTouch, finger}, position);
}
void Input::injectFingerMove(int finger, Vec2 position) { queueFingerMove({kInjectedTouch, finger}, position); }
void Input::injectFingerUp(int finger, Vec2 position) { queueFingerUp({kInjectedTouch, finger}, position); }

int Input::connectVirtualGamepad(std::string name) {
    // The pad shows up in pads_ only when its PadAdded event is applied; until then opened_ holds
    // its name. A null device marks it as virtual.
    Opened o{nullptr, -1, nextPad_++, std::move(name)};
    opened_.push_back(o);
    InputEvent e;
    e.type = InputEvent::Type::PadAdded;
    e.pad = o.pad;
    queue_.push_back(e);
    return o.pad;
}

void Input::disconnectGamepad(int pad) {
    InputEvent e;
    e.type = InputEvent::Type::PadRemoved;
    e.pad = pad;
    queue_.push_back(e);
}

void Input::injectPadButton(int pad, PadButton button, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::PadButtonDown : InputEvent::Type::PadButtonUp;
    e.pad = pad;
    e.padButton = button;
    queue_.push_back(e);
}

void Input::injectPadAxis(int pad, PadAxis axis, float value) {
    InputEvent e;
    e.type = InputEvent::Type::PadAxisMotion;
    e.pad = pad;
    e.padAxis = axis;
    e.value = value;
    queue_.push_back(e);
}

// ---- the latch ------------------------------------------------------------------------------

void Input::latch() {
    // Pressed and released last for one frame: only the held bit stays from the frame before.
    for (auto& k : keys_)
        k &= kHeld;
    for (auto& b : mouseButtons_)
        b &= kHeld;
    for (auto& p : pads_)
        p.pressed = p.released = 0;
    wheel_ = Vec2{0};
    frame_.clear();
    // Asked once, so every event of the frame is judged alike, whatever its listeners do to
    // the overlays (a press on an ad's close button closes it at this latch).
    const bool wasCovered = covered_;
    covered_ = cover_ && cover_();
    // A key held down when an ad opens would otherwise still walk the player when it closes.
    if (covered_ && !wasCovered) releaseEverything();
    std::vector<InputEvent> events;
    events.swap(queue_);  // listeners may inject: that goes to the next frame
    for (const auto& queued : events) {
        // Checked before the cover, so that a focus loss is handled under an overlay too. The
        // event itself reaches no listener; they see the releases it causes.
        if (queued.type == InputEvent::Type::FocusLost) {
            releaseEverything();
            continue;
        }
        if (!covered_) {
            emit(queued);
        } else if (const auto e = underCover(queued)) {
            emit(*e);
        }
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i]->onInputLatched();
}

void Input::emit(const InputEvent& e) {
    // Applied first, so a listener that queries the state sees the event's effect. The events of
    // releaseEverything come straight here, so they reach the game even when it is covered.
    apply(e);
    frame_.push_back(e);
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i]->onInputEvent(e);
}

// Gives what is left of an event while covered, or nullopt to drop it. Releases can be dropped
// because releaseEverything ran when the cover appeared, and presses since then have not touched
// the held state. Pads coming and going still pass, so pads_ stays right.
std::optional<InputEvent> Input::underCover(const InputEvent& e) const {
    using T = InputEvent::Type;
    InputEvent taken;
    switch (e.type) {
        case T::MouseButtonDown:  // the left button's pointer press is the same press
        case T::PointerDown:
            if (e.type == T::PointerDown && e.pointer == kMousePointer) return std::nullopt;
            taken.type = T::OverlayPress;
            taken.position = toOverlay(e.position);
            return taken;
        case T::KeyDown:
        case T::PadButtonDown:
            taken.type = T::OverlayKey;
            taken.key = e.type == T::KeyDown ? e.key : Key::Unknown;
            taken.padButton = e.padButton;
            return taken;
        case T::PadAdded:
        case T::PadRemoved:
        case T::OverlayPress:
        case T::OverlayKey: return e;
        default: return std::nullopt;
    }
}

Vec2 Input::toOverlay(Vec2 screenPoint) const {
    // Flips y and divides by the scale: on a screen 1080 high with scale 2, (200, 980) becomes
    // (100, 50).
    return {screenPoint.x / pointerScale_, (screen_.y - screenPoint.y) / pointerScale_};
}

void Input::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            if (e.key != Key::Unknown && e.key < Key::Count) setEdge(keys_[index(e.key)], e.type == T::KeyDown);
            break;
        case T::MouseButtonDown:
        case T::MouseButtonUp:
            if (e.mouseButton < MouseButton::Count)
                setEdge(mouseButtons_[index(e.mouseButton)], e.type == T::MouseButtonDown);
            mouse_.position = e.position;
            break;
        case T::PointerDown:
        case T::PointerMove:
            if (e.pointer == kMousePointer) {
                mouse_.position = e.position;
                // This follows the pointer events, not the button ones, so releaseEverything can
                // send the button's release and still find a pointer to cancel.
                if (e.type == T::PointerDown) mouse_.down = true;
            } else if (e.type == T::PointerDown) {
                fingers_[e.pointer] = {e.pointer, e.position, true};
            } else if (auto it = fingers_.find(e.pointer); it != fingers_.end()) {
                // A move for a finger already cancelled finds no entry, so it does not bring the
                // finger back.
                it->second.position = e.position;
            }
            break;
        case T::PointerUp:
        case T::PointerCancel:
            if (e.pointer == kMousePointer) {
                mouse_.down = false;
                mouse_.position = e.position;
            } else {
                fingers_.erase(e.pointer);
            }
            break;
        case T::Wheel: wheel_ += e.delta; break;
        case T::PadAdded: {
            // A second report of a pad is ignored, which keeps what it already holds.
            if (findPad(e.pad)) break;
            Gamepad p;
            p.id = e.pad;
            for (const auto& o : opened_)
                if (o.pad == e.pad) {
                    p.name = o.name;
                    p.device = o.device;
                    p.instance = o.instance;
                    p.virtualPad = o.device == nullptr;
                }
            pads_.push_back(p);
            break;
        }
        case T::PadRemoved: {
            // The pad leaves pads_ before its device is closed, so no entry there is left with a
            // closed device.
            std::erase_if(pads_, [&](const Gamepad& p) { return p.id == e.pad; });
            for (auto& o : opened_)
                if (o.pad == e.pad && o.device) {
                    detail::closeSdlGamepad(o.device);
                    o.device = nullptr;
                }
            std::erase_if(opened_, [&](const Opened& o) { return o.pad == e.pad; });
            break;
        }
        case T::PadButtonDown:
        case T::PadButtonUp:
            if (Gamepad* p = findPad(e.pad); p && e.padButton < PadButton::Count) {
                const std::uint32_t b = Gamepad::bit(e.padButton);
                // The same edges as in setEdge, with one bit a button: a repeated press, or a
                // release without a press, changes nothing.
                if (e.type == T::PadButtonDown && !(p->held & b)) {
                    p->held |= b;
                    p->pressed |= b;
                } else if (e.type == T::PadButtonUp && (p->held & b)) {
                    p->held &= ~b;
                    p->released |= b;
                }
            }
            break;
        case T::PadAxisMotion:
            if (Gamepad* p = findPad(e.pad); p && e.padAxis < PadAxis::Count)
                p->axes[index(e.padAxis)] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case T::FocusLost:
        case T::OverlayPress:
        case T::OverlayKey:  // held state is the game's; the overlay press belongs to the SDKs
            break;
    }
}

// Runs on focus loss and when a cover appears. Each release goes through emit, so the state,
// frame_ and the listeners agree.
void Input::releaseEverything() {
    // Held things are let go as if released, so nothing stays stuck after an alt-tab.
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k] & kHeld) {
            InputEvent e;
            e.type = InputEvent::Type::KeyUp;
            e.key = static_cast<Key>(k);
            emit(e);
        }
    // Each as an event, so a recording lets go of it too; the left button's pointer is
    // cancelled below rather than released, so nothing under it counts as clicked.
    for (std::size_t b = 0; b < mouseButtons_.size(); ++b)
        if (mouseButtons_[b] & kHeld) {
            InputEvent e;
            e.type = InputEvent::Type::MouseButtonUp;
            e.mouseButton = static_cast<MouseButton>(b);
            e.position = mouse_.position;
            emit(e);
        }
    // Collected first, because each cancel erases its finger from fingers_.
    std::vector<PointerId> lost;
    if (mouse_.down) lost.push_back(kMousePointer);
    for (const auto& [id, f] : fingers_)
        lost.push_back(id);
    for (PointerId id : lost) {
        InputEvent e;
        e.type = InputEvent::Type::PointerCancel;
        e.pointer = id;
        e.position = id == kMousePointer ? mouse_.position : fingers_[id].position;
        emit(e);
    }
    // Pads too: the window hears nothing from them while it is in the background, so a stick
    // let go there would otherwise keep walking the player when the focus comes back.
    for (const Gamepad& p : std::vector<Gamepad>(pads_)) {
        // The loop reads a copy of the pads, since emit changes the ones in pads_ as it runs.
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            if (p.held & Gamepad::bit(static_cast<PadButton>(b))) {
                InputEvent e;
                e.type = InputEvent::Type::PadButtonUp;
                e.pad = p.id;
                e.padButton = static_cast<PadButton>(b);
                emit(e);
            }
        for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
            if (p.axes[static_cast<std::size_t>(a)] != 0) {
                InputEvent e;
                e.type = InputEvent::Type::PadAxisMotion;
                e.pad = p.id;
                e.padAxis = static_cast<PadAxis>(a);
                emit(e);
            }
    }
    // Fingers that come back after the focus returns are new touches.
    std::erase_if(fingerIds_, [](const auto& kv) { return kv.first.first != kInjectedTouch; });
}

// ---- queries --------------------------------------------------------------------------------

std::vector<Pointer> Input::pointers() const {
    // The mouse comes first and is there even with no button down; fingers appear only while they
    // touch.
    std::vector<Pointer> out{mouse_};
    for (const auto& [id, f] : fingers_)
        out.push_back(f);
    return out;
}

Gamepad* Input::findPad(int pad) {
    // The pointer is good only until a pad is added or removed, which can move the vector's
    // elements.
    for (auto& p : pads_)
        if (p.id == pad) return &p;
    return nullptr;
}

const Gamepad* Input::gamepad(int pad) const {
    for (const auto& p : pads_)
        if (p.id == pad) return &p;
    return nullptr;
}

// The upper limit keeps 1 - deadZone_ at about 0.1 or more, so stick can divide by it.
void Input::setStickDeadZone(float deadZone) { deadZone_ = std::clamp(deadZone, 0.0f, 0.9f); }

Vec2 Input::stick(const Gamepad& pad, bool left) const {
    const Vec2 raw = left ? Vec2{pad.axes[index(PadAxis::LeftX)], pad.axes[index(PadAxis::LeftY)]}
                          : Vec2{pad.axes[index(PadAxis::RightX)], pad.axes[index(PadAxis::RightY)]};
    const float len = glm::length(raw);
    // Also catches a length of 0, which could not be divided by below.
    if (len <= deadZone_) return Vec2{0};
    // Rescaled so that the edge of the dead zone is 0 and full tilt is 1, without a jump.
    const float scaled = std::min(1.0f, (len - deadZone_) / (1.0f - deadZone_));
    // With a dead zone of 0.2, a raw (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5. A diagonal (1, 1) has
    // length 1.41 and its scale is cut to 1, so it comes out near (0.71, 0.71).
    return raw / len * scaled;
}

Vec2 Input::strongestStick(bool left) const {
    Vec2 best{0};
    for (const auto& p : pads_) {
        const Vec2 s = stick(p, left);
        if (glm::dot(s, s) > glm::dot(best, best)) best = s;
    }
    return best;
}

bool Input::isDown(PadButton b) const {
    return std::any_of(pads_.begin(), pads_.end(), [b](const Gamepad& p) { return p.isDown(b); });
}
bool Input::wasPressed(PadButton b) const {
    return std::any_of(pads_.begin(), pads_.end(), [b](const Gamepad& p) { return p.wasPressed(b); });
}
bool Input::wasReleased(PadButton b) const {
    return std::any_of(pads_.begin(), pads_.end(), [b](const Gamepad& p) { return p.wasReleased(b); });
}

int Input::rumble(float low, float high, int ms) {
    // Counts the pads that took the rumble; a virtual one always does. The wanted values are noted
    // on a pad even if its device refuses.
    int n = 0;
    for (auto& p : pads_) {
        p.rumbleLow = std::clamp(low, 0.0f, 1.0f);
        p.rumbleHigh = std::clamp(high, 0.0f, 1.0f);
        p.rumbleMs = std::max(0, ms);
        if (p.virtualPad) {
            ++n;
        } else if (p.device && detail::rumbleSdlGamepad(p.device, low, high, ms)) {
            ++n;
        }
    }
    return n;
}

// ---- listeners ------------------------------------------------------------------------------

void Input::addListener(InputListener* listener) {
    // A listener added twice would otherwise hear each event twice.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Input::removeListener(InputListener* listener) { std::erase(listeners_, listener); }

}  // namespace platform
