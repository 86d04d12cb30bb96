#pragma once
// The game's animation phase: game.slot<AnimationSystem>(). Steps every enabled controller
// once per frame, in the order they were enabled, on game time (or unscaled time for those
// that ask). Controllers join it themselves when enabled.

#include <vector>

#include "platform/core/Game.h"
#include "platform/core/Ref.h"

namespace platform {

class AnimationController;

class AnimationSystem {
public:
    explicit AnimationSystem(Game& game);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void add(AnimationController& controller);
    void remove(AnimationController& controller);
    /// Controllers stepped each frame.
    int count() const;
    /// One animation phase [s]. The frame loop calls it; benchmarks may too.
    void step(float dt, float unscaledDt);
    /// Whether the phase poses the animated parts (the default). A game that nothing watches
    /// (a simulated match) may leave them be: only drawing and the camera read their poses,
    /// while states, transitions and events, which play reads, move on all the same.
    void setPosesParts(bool on) { posesParts_ = on; }
    bool posesParts() const { return posesParts_; }

private:
    Game& game_;
    Game::HookId hook_ = 0;
    std::vector<Ref<AnimationController>> controllers_;  // enable order; emptied entries left
    bool posesParts_ = true;
};

}  // namespace platform
