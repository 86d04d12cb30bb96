/*
 * Owns the game's tweens in one vector and advances them from a hook in the tween phase. The
 * factory methods append through make() and set only the goal; the other methods look tweens up or
 * act on those still alive. A tween that dies keeps its slot until the end of step(), the one
 * place that erases, so every search has to test alive_.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace platform {

TweenManager::TweenManager(Game& game) : game_(game) {
    // The hook captures this, so the manager must stay at one address while it is registered.
    hook_ = game_.addHook(Phase::Tweens, [this] {
        const Time& t = game_.time();
        step(t.deltaTime, t.unscaledDeltaTime);
    });
}

// Without this the game would go on calling into a destroyed manager, so the game must outlive it.
TweenManager::~TweenManager() { game_.removeHook(hook_); }

Tween& TweenManager::make(Tween::Kind kind, SceneObject& target, float duration) {
    // Each tween has its own heap allocation, so the returned reference survives growth of the
    // vector. It ends with the step() that erases the dead tween.
    tweens_.push_back(std::unique_ptr<Tween>(new Tween(nextId_++, kind, target, duration)));
    return *tweens_.back();
}

Tween& TweenManager::scaleTo(Transform& target, Vec3 scale, float duration) {
    Tween& t = make(Tween::Kind::Scale, target.object(), duration);
    t.toVec_ = scale;
    return t;
}

Tween& TweenManager::moveTo(Transform& target, Vec3 position, float duration) {
    Tween& t = make(Tween::Kind::Move, target.object(), duration);
    t.toVec_ = position;
    return t;
}

Tween& TweenManager::localMoveTo(Transform& target, Vec3 position, float duration) {
    Tween& t = make(Tween::Kind::LocalMove, target.object(), duration);
    t.toVec_ = position;
    return t;
}

Tween& TweenManager::rotateTo(Transform& target, Quat rotation, float duration) {
    Tween& t = make(Tween::Kind::Rotate, target.object(), duration);
    // Callers may pass a quaternion of another length: (2, 0, 0, 0) is stored as (1, 0, 0, 0).
    t.toRot_ = glm::normalize(rotation);
    return t;
}

Tween& TweenManager::lookAt(Transform& target, Vec3 point, float duration) {
    Tween& t = make(Tween::Kind::LookAt, target.object(), duration);
    t.toVec_ = point;
    return t;
}

Tween& TweenManager::valueTo(SceneObject& owner, float from, float to, float duration, std::function<void(float)> set) {
    Tween& t = make(Tween::Kind::Value, owner, duration);
    t.fromValue_ = from;
    t.toValue_ = to;
    t.setter_ = std::move(set);
    return t;
}

// The size is read again on each pass, so a tween that f adds for the same target is visited and
// counted too.
template <class F> int TweenManager::forEachOf(const SceneObject& target, F&& f) {
    int n = 0;
    // Index loop: completing a tween runs its callback, which may start new tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // Refers to the tween, not to the vector's element, so it stays valid if f makes the
        // vector reallocate.
        Tween& t = *tweens_[i];
        if (t.alive_ && t.target() == &target) {
            f(t);
            ++n;
        }
    }
    return n;
}

// The pointers are borrowed: don't keep them across a step(), which frees the tweens that died.
std::vector<Tween*> TweenManager::tweensOf(const SceneObject& target) const {
    std::vector<Tween*> out;
    for (const auto& t : tweens_)
        if (t->alive_ && t->target() == &target) out.push_back(t.get());
    return out;
}

bool TweenManager::isTweening(const SceneObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->alive_ && t->target() == &target; });
}

int TweenManager::killTweensOf(const SceneObject& target, bool complete) {
    return forEachOf(target, [complete](Tween& t) { t.kill(complete); });
}

int TweenManager::rewindTweensOf(const SceneObject& target) {
    return forEachOf(target, [](Tween& t) { t.rewind(); });
}

int TweenManager::pauseTweensOf(const SceneObject& target) {
    return forEachOf(target, [](Tween& t) { t.pause(); });
}

int TweenManager::playTweensOf(const SceneObject& target) {
    return forEachOf(target, [](Tween& t) { t.play(); });
}

// Ids are handed out in sequence, so the first match settles it, even when that tween is dead and
// awaits erasure.
Tween* TweenManager::find(TweenId id) const {
    for (const auto& t : tweens_)
        if (t->id_ == id) return t->alive_ ? t.get() : nullptr;
    return nullptr;
}

int TweenManager::killAll(bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i]->alive_) {
            tweens_[i]->kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive_; }));
}

void TweenManager::step(float dt, float unscaledDt) {
    // Tweens made during this step (by completion callbacks) wait for the next one.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        t.advance(t.unscaled_ ? unscaledDt : dt);
    }
    // Erasing waits until the loop is over so that indices stay valid, and it keeps creation
    // order. With A, B and C, if B completes and its callback makes D, n is 3, D is not advanced,
    // and A, C, D remain.
    std::erase_if(tweens_, [](const auto& t) { return !t->alive_; });
}

}  // namespace platform
