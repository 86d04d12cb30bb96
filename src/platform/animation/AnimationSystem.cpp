#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationController.h"

namespace platform {

AnimationSystem::AnimationSystem(Game& game) : game_(game) {
    hook_ = game_.addHook(Phase::Animation, [this] {
        const Time& t = game_.time();
        step(t.deltaTime, t.unscaledDeltaTime);
    });
}

AnimationSystem::~AnimationSystem() { game_.removeHook(hook_); }

void AnimationSystem::add(AnimationController& controller) {
    for (const auto& c : controllers_)
        if (c.get() == &controller) return;
    controllers_.emplace_back(&controller);
}

void AnimationSystem::remove(AnimationController& controller) {
    // Emptied, not erased: this may run from an event handler in the middle of step().
    for (auto& c : controllers_)
        if (c.get() == &controller) c.reset();
}

int AnimationSystem::count() const {
    return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(), [](const auto& c) { return c; }));
}

void AnimationSystem::step(float dt, float unscaledDt) {
    // Controllers enabled by an event handler start stepping in the next frame.
    const std::size_t n = controllers_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (AnimationController* c = controllers_[i].get())
            c->step(c->ignoresTimeScale() ? unscaledDt : dt, posesParts_);
    std::erase_if(controllers_, [](const auto& c) { return !c; });
}

}  // namespace platform
