#pragma once
// One tween: a move, turn, scale or value carried from where it is when the tween starts to
// an end value over a duration, stepped by the TweenManager in the frame's tween phase.
//
//     Tween& t = game.slot<TweenManager>().lookAt(seeker.transform(), target, 1.0f)
//                    .axisConstraint(Axis::Y)
//                    .onComplete([this] { startRoutine(SelectTarget(0)); });
//
// The start value is taken when the tween starts, that is at its first step once its delay
// is over, so a tween created right after another one on the same target starts from where
// the first left it. A tween of duration 0 takes its end value in the next tween phase.
//
// A Tween& stays valid until the tween has died (completed or killed) and the manager has
// stepped once more; keep its id() and ask TweenManager::find to reach it later.

#include <cstdint>
#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {

class SceneObject;
class TweenManager;

using TweenId = std::uint64_t;

/// The one world axis a look-at tween may turn about; None turns freely.
enum class Axis { None, X, Y, Z };

enum class LoopType {
    Restart,  ///< every loop runs from the start value to the end value
    Yoyo,     ///< odd loops run back from the end value to the start value
};

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- set-up, fluent ----
    Tween& ease(Ease e) {
        ease_ = e;
        return *this;
    }
    /// Waits this long before starting [s, Limit: >= 0].
    Tween& delay(float seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    /// Runs `count` loops (-1 forever, 0 is taken as 1). onComplete runs after the last one.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    /// Look-at tweens only: turn about this world axis alone; the other two angles stay.
    Tween& axisConstraint(Axis axis) {
        axis_ = axis;
        return *this;
    }
    /// Steps on unscaled time, so it runs while the game is paused (screens, popups).
    Tween& ignoreTimeScale(bool on = true) {
        unscaled_ = on;
        return *this;
    }
    /// Runs once when the last loop ends, or when kill(true) completes the tween.
    Tween& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }

    // ---- control ----
    void play();
    void pause();
    /// Back to the start value with the delay waiting again, paused until play().
    void rewind();
    /// rewind() then play().
    void restart();
    /// Ends the tween. With `complete` it first takes its end value and runs onComplete.
    void kill(bool complete = false);

    // ---- state ----
    TweenId id() const { return id_; }
    bool alive() const { return alive_; }
    bool playing() const { return alive_ && playing_; }
    /// The object the tween moves (or the owner of a value tween); nullptr once destroyed.
    SceneObject* target() const { return target_.get(); }
    float duration() const { return duration_; }
    /// Seconds played after the delay, loops included.
    double elapsed() const { return elapsed_; }
    int completedLoops() const { return completedLoops_; }

private:
    friend class TweenManager;
    enum class Kind { Scale, Move, LocalMove, Rotate, LookAt, Value };

    Tween(TweenId id, Kind kind, SceneObject& target, float duration);

    /// Advances by `dt` seconds of the tween's own clock.
    void advance(float dt);
    bool targetLost() const { return !target_; }
    void begin();
    void apply(float progress);
    void finish(bool runCallback);

    TweenId id_;
    Kind kind_;
    Ref<SceneObject> target_;
    float duration_;   // one loop [s]
    float delay_ = 0;  // [s]
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;  // -1 forever
    LoopType loopType_ = LoopType::Restart;
    Axis axis_ = Axis::None;
    bool unscaled_ = false;
    std::function<void()> onComplete_;

    // End values, set by the manager; start values, taken by begin().
    Vec3 fromVec_{0}, toVec_{0};  // scale, position, look-at point (in toVec_)
    Quat fromRot_{1, 0, 0, 0}, toRot_{1, 0, 0, 0};
    Vec3 fromEuler_{0};   // constrained look-at: start angles [deg]
    float axisTurn_ = 0;  // constrained look-at: turn about the axis [deg]
    float fromValue_ = 0, toValue_ = 0;
    std::function<void(float)> setter_;

    // Playback.
    float delayElapsed_ = 0;  // [s]
    double elapsed_ = 0;      // [s]
    int completedLoops_ = 0;
    bool begun_ = false;
    bool playing_ = true;
    bool alive_ = true;
};

}  // namespace platform
