#pragma once
// The game's tweens: game.slot<TweenManager>(). Steps every live tween once per frame in the
// tween phase, in the order they were made, on game time (frozen while the time scale is 0)
// or, for tweens marked ignoreTimeScale(), on unscaled time. Tweens made by a completion
// callback take their first step in the next frame.
//
// Every tween has a target object; when that object is destroyed the tween dies quietly,
// without touching anything or running its callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Game.h"
#include "platform/tween/Tween.h"

namespace platform {

class TweenManager {
public:
    explicit TweenManager(Game& game);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // ---- making tweens (durations in seconds) ----
    /// Local scale to `scale`.
    Tween& scaleTo(Transform& target, Vec3 scale, float duration);
    /// World position to `position`.
    Tween& moveTo(Transform& target, Vec3 position, float duration);
    /// Local position to `position`.
    Tween& localMoveTo(Transform& target, Vec3 position, float duration);
    /// World rotation to `rotation`, the short way round.
    Tween& rotateTo(Transform& target, Quat rotation, float duration);
    /// Turns to face the world point `point` (+y up); with axisConstraint() about one axis only.
    Tween& lookAt(Transform& target, Vec3 point, float duration);
    /// Calls `set` with a value carried from `from` to `to`; lives as long as `owner`.
    Tween& valueTo(SceneObject& owner, float from, float to, float duration, std::function<void(float)> set);

    // ---- tweens of a target ----
    /// The live tweens of `target`, oldest first.
    std::vector<Tween*> tweensOf(const SceneObject& target) const;
    bool isTweening(const SceneObject& target) const;
    /// Kills every tween of `target` (completing each one first with `complete`); how many.
    int killTweensOf(const SceneObject& target, bool complete = false);
    /// Rewinds every tween of `target` to its start, delays included; how many.
    int rewindTweensOf(const SceneObject& target);
    int pauseTweensOf(const SceneObject& target);
    int playTweensOf(const SceneObject& target);

    // ---- every tween ----
    /// The live tween of this id, or nullptr once it died.
    Tween* find(TweenId id) const;
    int killAll(bool complete = false);
    /// Live tweens.
    int count() const;

    /// One tween phase: game-time tweens advance by `dt`, the others by `unscaledDt` [s].
    /// The frame loop calls it; benchmarks and tools may too.
    void step(float dt, float unscaledDt);

private:
    Tween& make(Tween::Kind kind, SceneObject& target, float duration);
    template <class F> int forEachOf(const SceneObject& target, F&& f);

    Game& game_;
    Game::HookId hook_ = 0;
    std::vector<std::unique_ptr<Tween>> tweens_;  // creation order
    TweenId nextId_ = 1;
};

}  // namespace platform
