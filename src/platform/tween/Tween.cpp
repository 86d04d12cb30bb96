/*
 * Steps one tween from its start value to its end value. advance() uses up the delay, calls
 * begin() once to capture the start, then turns elapsed time into eased progress for apply().
 * finish() sets the final value, marks the tween dead and runs the callback. A lost target ends
 * the tween without touching anything, and a dead tween cannot be revived.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Progress is not clamped: from 0 to 10 at p = 1.1 gives 11, which OutBack relies on.
Vec3 mix(Vec3 a, Vec3 b, float p) { return a + (b - a) * p; }

// Unlike math::slerp this does not clamp, so an overshooting ease overshoots the turn too.
Quat slerpUnclamped(Quat a, Quat b, float p) { return glm::normalize(glm::slerp(a, b, p)); }

// The index into a Vec3 of angles; -1 means no constraint, and callers must test for it before
// indexing.
int axisIndex(Axis axis) {
    switch (axis) {
        case Axis::X: return 0;
        case Axis::Y: return 1;
        case Axis::Z: return 2;
        case Axis::None: break;
    }
    return -1;
}

}  // namespace

Tween::Tween(TweenId id, Kind kind, SceneObject& target, float duration)
    : id_(id), kind_(kind), target_(&target), duration_(duration > 0 ? duration : 0) {}

Tween& Tween::loops(int count, LoopType type) {
    // Any negative count becomes -1, the value the rest of the class treats as endless.
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return *this;
}

void Tween::play() {
    if (alive_) playing_ = true;
}

void Tween::pause() { playing_ = false; }

// begun_ stays set, so a replay starts from the values captured the first time, not from where the
// target is now.
void Tween::rewind() {
    if (!alive_) return;
    // A tween still in its delay has not touched its target yet, so there is nothing to undo.
    if (begun_ && !targetLost()) apply(easeProgress(ease_, 0.0f));
    delayElapsed_ = 0;
    elapsed_ = 0;
    completedLoops_ = 0;
    playing_ = false;
}

void Tween::restart() {
    rewind();
    play();
}

void Tween::kill(bool complete) {
    if (!alive_) return;
    if (!complete || targetLost()) {
        alive_ = false;
        return;
    }
    // Killed during its delay, the tween has no start values yet, and a look-at has not worked out
    // its turn; finish() needs both.
    if (!begun_) begin();
    finish(true);
}

void Tween::advance(float dt) {
    if (!alive_ || !playing_) return;
    if (targetLost()) {
        alive_ = false;  // the target went with a level reload: no callback, nothing to touch
        return;
    }
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        // Time beyond the delay goes to the first step: with a delay of 0.5 s, 0.48 s waited and
        // dt = 0.05, the tween plays 0.03 s.
        dt = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    if (!begun_) begin();
    elapsed_ += dt;
    // Zero duration ends here even when looping forever, which also keeps the divisions below from
    // dividing by zero.
    if (duration_ <= 0 || (loops_ > 0 && elapsed_ >= static_cast<double>(duration_) * loops_)) {
        finish(true);
        return;
    }
    // With a duration of 2 s and 2.5 s elapsed, loop is 1 and t is 0.25; a yoyo turns that into
    // 0.75.
    const double loop = std::floor(elapsed_ / duration_);
    float t = static_cast<float>((elapsed_ - loop * duration_) / duration_);
    completedLoops_ = static_cast<int>(loop);
    // Mirrored before easing, so the way back retraces the same curve in reverse.
    if (loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1) t = 1.0f - t;
    apply(easeProgress(ease_, t));
}

void Tween::begin() {
    begun_ = true;
    Transform& tr = target_->transform();
    switch (kind_) {
        case Kind::Scale: fromVec_ = tr.localScale(); break;
        case Kind::Move: fromVec_ = tr.position(); break;
        case Kind::LocalMove: fromVec_ = tr.localPosition(); break;
        case Kind::Rotate: fromRot_ = tr.rotation(); break;
        case Kind::LookAt: {
            fromRot_ = tr.rotation();
            const Vec3 dir = toVec_ - tr.position();
            // A point practically at the target's own position gives no direction, so the current
            // rotation is kept. The direction is measured once, here; later movement does not
            // change it.
            const Quat look = glm::dot(dir, dir) > 1e-12f ? math::lookRotation(dir) : fromRot_;
            const int i = axisIndex(axis_);
            if (i < 0) {
                toRot_ = look;
            } else {
                // Only the constrained angle moves, by the short way round.
                fromEuler_ = math::eulerAngles(fromRot_);
                // Going from 350 to 10 degrees is a raw difference of -340, wrapped to a turn of
                // +20.
                axisTurn_ = math::wrapAngle(math::eulerAngles(look)[i] - fromEuler_[i]);
            }
            break;
        }
        case Kind::Value: break;
    }
}

void Tween::apply(float p) {
    Transform& tr = target_->transform();
    switch (kind_) {
        case Kind::Scale: tr.setLocalScale(mix(fromVec_, toVec_, p)); break;
        case Kind::Move: tr.setPosition(mix(fromVec_, toVec_, p)); break;
        case Kind::LocalMove: tr.setLocalPosition(mix(fromVec_, toVec_, p)); break;
        case Kind::Rotate: tr.setRotation(slerpUnclamped(fromRot_, toRot_, p)); break;
        case Kind::LookAt: {
            const int i = axisIndex(axis_);
            if (i < 0) {
                tr.setRotation(slerpUnclamped(fromRot_, toRot_, p));
            } else {
                // Each step offsets a fresh copy of the start angles, so nothing accumulates and
                // the other two angles hold.
                Vec3 e = fromEuler_;
                e[i] += axisTurn_ * p;
                tr.setRotation(math::euler(e));
            }
            break;
        }
        case Kind::Value:
            if (setter_) setter_(fromValue_ + (toValue_ - fromValue_) * p);
            break;
    }
}

void Tween::finish(bool runCallback) {
    // The end of the last loop: a yoyo with an even number of loops ends back at the start.
    const bool endsAtStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    apply(easeProgress(ease_, endsAtStart ? 0.0f : 1.0f));
    // An endless tween completed by kill(true) keeps the count it had reached.
    if (loops_ > 0) completedLoops_ = loops_;
    // Cleared before the callback, so a kill() from inside it returns at once instead of finishing
    // again.
    alive_ = false;
    if (runCallback && onComplete_) {
        auto fn = std::move(onComplete_);  // the callback may start new tweens on this target
        onComplete_ = nullptr;
        fn();
    }
}

}  // namespace platform
