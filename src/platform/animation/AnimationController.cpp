/*
 * Plays the states of an animation graph on the parts of one object. Setters write parameter
 * values, and each step lets those values trigger at most one transition, advances the clip time,
 * sends the events passed on the way, then samples the curves into a pose and writes it to the
 * bound transforms. Parameter values, part bindings and poses are all reached by index in the
 * graph's own order, so they are rebuilt together when the graph changes. Event handlers can call
 * back into the controller in the middle of a step, which dictates the order of work there.
 */
#include "platform/animation/AnimationController.h"

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Game.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Gives currentState something lasting to refer to when there is no state.
const std::string kNoState;

// A part is a named child, a path of children, or else the first descendant of that name.
SceneObject* findPart(SceneObject& root, const std::string& name) {
    // The direct lookup comes first at each level, so a child of the root wins over a deeper
    // namesake under an earlier sibling. The descent after it is depth first.
    if (SceneObject* o = root.find(name)) return o;
    for (int i = 0; i < root.childCount(); ++i)
        if (SceneObject* o = findPart(root.child(i), name)) return o;
    return nullptr;
}

}  // namespace

// The copy shares the graph and takes over speed and parameter values, but not the part bindings,
// which point at the other object's children, nor the current state and clip time.
AnimationController::AnimationController(const AnimationController& other)
    : Behaviour(other), graph_(other.graph_), speed_(other.speed_), unscaled_(other.unscaled_), values_(other.values_) {
    if (graph_) pose_ = target_ = blendFrom_ = Pose(graph_->parts());
}

// ---- lifecycle -------------------------------------------------------------------------------

void AnimationController::onEnable() { game().slot<AnimationSystem>().add(*this); }

void AnimationController::onStart() {
    started_ = true;
    if (!graph_) return;
    for (const std::string& problem : graph_->problems())
        game().log().warn("AnimationController on \"{}\": {}", object().name(), problem);
    // Binding records the rest pose, so it has to happen before the first applyPose moves a part.
    bindParts();
    // A state chosen with play before the start is kept; only without one does the default state
    // begin.
    if (state_ < 0) enter(graph_->defaultState(), 0);
    samplePose(0);
    applyPose();
}

void AnimationController::onDisable() {
    if (AnimationSystem* s = game().findSlot<AnimationSystem>()) s->remove(*this);
}

// ---- set-up ----------------------------------------------------------------------------------

void AnimationController::setGraph(std::shared_ptr<const AnimationGraph> graph) {
    // The parts go back to rest while the old bindings still exist. bindParts later reads the
    // current transforms as the new rest, so a part resting at height 1 and lifted by 0.2 would
    // otherwise be bound at 1.2 for good.
    if (started_) restoreRest();
    graph_ = std::move(graph);
    state_ = -1;
    parts_.clear();
    resetValues();
    if (!graph_) {
        pose_ = target_ = blendFrom_ = Pose();
        return;
    }
    pose_ = target_ = blendFrom_ = Pose(graph_->parts());
    if (started_) {
        bindParts();
        enter(graph_->defaultState(), 0);
        samplePose(0);
        applyPose();
    }
}

// Fills values_ in the order of the graph's parameters, so an index from findParameter fits both
// lists.
void AnimationController::resetValues() {
    values_.clear();
    if (!graph_) return;
    for (const AnimationParameter& p : graph_->parameters())
        values_.push_back({p.defaultNumber, p.defaultInteger, p.defaultFlag});
}

// ---- parameters ------------------------------------------------------------------------------

int AnimationController::parameter(std::string_view name, ParameterKind kind, const char* what) const {
    // Gives -1 for a missing graph, name or kind. Setters pass a word for the warning; getters
    // pass null and quietly fall back to false or zero.
    const int p = graph_ ? graph_->findParameter(name, kind) : -1;
    if (p < 0 && what)
        game().log().warn("AnimationController on \"{}\": no {} parameter \"{}\"", object().name(), what, name);
    return p;
}

void AnimationController::setBool(std::string_view name, bool value) {
    if (const int p = parameter(name, ParameterKind::Bool, "bool"); p >= 0)
        values_[static_cast<std::size_t>(p)].flag = value;
}

bool AnimationController::getBool(std::string_view name) const {
    const int p = parameter(name, ParameterKind::Bool, nullptr);
    return p >= 0 && values_[static_cast<std::size_t>(p)].flag;
}

// The trigger stays set until a transition that tests it is taken or resetTrigger clears it.
void AnimationController::setTrigger(std::string_view name) {
    if (const int p = parameter(name, ParameterKind::Trigger, "trigger"); p >= 0)
        values_[static_cast<std::size_t>(p)].flag = true;
}

void AnimationController::resetTrigger(std::string_view name) {
    if (const int p = parameter(name, ParameterKind::Trigger, "trigger"); p >= 0)
        values_[static_cast<std::size_t>(p)].flag = false;
}

bool AnimationController::getTrigger(std::string_view name) const {
    const int p = parameter(name, ParameterKind::Trigger, nullptr);
    return p >= 0 && values_[static_cast<std::size_t>(p)].flag;
}

void AnimationController::setFloat(std::string_view name, float value) {
    if (const int p = parameter(name, ParameterKind::Float, "float"); p >= 0)
        values_[static_cast<std::size_t>(p)].number = value;
}

float AnimationController::getFloat(std::string_view name) const {
    const int p = parameter(name, ParameterKind::Float, nullptr);
    return p >= 0 ? values_[static_cast<std::size_t>(p)].number : 0.0f;
}

void AnimationController::setInteger(std::string_view name, int value) {
    if (const int p = parameter(name, ParameterKind::Integer, "integer"); p >= 0)
        values_[static_cast<std::size_t>(p)].integer = value;
}

int AnimationController::getInteger(std::string_view name) const {
    const int p = parameter(name, ParameterKind::Integer, nullptr);
    return p >= 0 ? values_[static_cast<std::size_t>(p)].integer : 0;
}

// ---- playback --------------------------------------------------------------------------------

void AnimationController::play(std::string_view state, float normalisedTime) {
    const int s = graph_ ? graph_->findState(state) : -1;
    if (s < 0) {
        game().log().warn("AnimationController on \"{}\": no state \"{}\"", object().name(), state);
        return;
    }
    // Entering without a blend also cancels one in progress. It resets the time to 0, so the
    // requested time must be set afterwards.
    enter(s, 0);
    // Half of a 2 s clip gives 1 s. Values above 1 are kept, so 1.25 puts a looping clip a quarter
    // into its second round.
    time_ = std::max(normalisedTime, 0.0f) * graph_->states()[static_cast<std::size_t>(s)].clip.length();
    if (started_) {
        samplePose(0);
        applyPose();
    }
}

const std::string& AnimationController::currentState() const {
    return graph_ && state_ >= 0 ? graph_->states()[static_cast<std::size_t>(state_)].name : kNoState;
}

float AnimationController::normalisedTime() const {
    if (!graph_ || state_ < 0) return 0.0f;
    // The count of loops is included: 5 s into a 2 s looping clip gives 2.5, not 0.5.
    return static_cast<float>(time_ / graph_->states()[static_cast<std::size_t>(state_)].clip.length());
}

void AnimationController::step(float dt, bool pose) {
    if (!graph_ || !started_ || state_ < 0) return;
    const float scaled = dt * speed_;
    // Written as a negation so that a NaN stops here too, along with zero and negative time. A
    // step that advances nothing takes no transition and sends no event.
    if (!(scaled > 0)) return;

    // Transitions are judged on the time reached by the previous step. The state is looked up only
    // afterwards, because this call may change it.
    tryTransitions();
    const AnimationState& s = graph_->states()[static_cast<std::size_t>(state_)];
    const double length = s.clip.length();
    const double from = time_;
    double to = time_ + static_cast<double>(scaled) * s.speed;
    // Once the end is reached, from and to are equal, so the final events are not sent again.
    if (!s.clip.loops()) to = std::min(to, length);
    const bool includeFrom = fresh_;
    // The new time and the cleared flag are stored before any event goes out: a handler may call
    // play, and storing them later would overwrite what it set.
    time_ = to;
    fresh_ = false;
    // False means a handler changed the state or took this controller out of action, so the pose
    // of s must not be applied.
    if (!sendEvents(s, from, to, includeFrom) || !pose) return;
    samplePose(scaled);
    applyPose();
}

// ---- helpers ---------------------------------------------------------------------------------

void AnimationController::bindParts() {
    parts_.clear();
    for (const std::string& name : graph_->parts()) {
        PartBinding b;
        if (SceneObject* o = findPart(object(), name)) {
            b.transform.reset(&o->transform());
            b.restPosition = o->transform().localPosition();
            b.restRotation = o->transform().localRotation();
        } else {
            game().log().warn("AnimationController on \"{}\": no part \"{}\"", object().name(), name);
        }
        // A missing part still gets an entry, left unbound, so later parts keep the index the pose
        // uses for them.
        parts_.push_back(std::move(b));
    }
}

void AnimationController::restoreRest() {
    for (PartBinding& b : parts_)
        if (Transform* t = b.transform.get()) {
            t->setLocalPosition(b.restPosition);
            t->setLocalRotation(b.restRotation);
        }
}

void AnimationController::enter(int state, float blend) {
    if (state < 0) return;
    if (blend > 0 && state_ >= 0) {
        // The blend starts from the pose last computed, even one halfway through another blend, so
        // an interrupted blend does not jump.
        blendFrom_.copyValues(pose_);
        blendLeft_ = blendTotal_ = blend;
    } else {
        blendLeft_ = 0;
    }
    state_ = state;
    time_ = 0;
    // Lets the next step send an event lying exactly on the starting time.
    fresh_ = true;
    // Tells a sendEvents call still running that its state has been left or restarted.
    ++generation_;
}

bool AnimationController::tryTransitions() {
    // The first pass tries transitions from any state (from is -1), the second those of the
    // current state. Within a pass the graph's order decides, and the first match ends the search.
    for (int pass = 0; pass < 2; ++pass) {
        const bool any = pass == 0;
        for (const AnimationTransition& t : graph_->transitions()) {
            if (t.to < 0) continue;
            if (any) {
                // Without allowSelf a transition into the running state is skipped; otherwise a
                // flag that stays true would restart it at every step.
                if (t.from != -1 || (t.to == state_ && !t.allowSelf)) continue;
            } else if (t.from != state_) {
                continue;
            }
            if (t.exitTime && normalisedTime() < *t.exitTime) continue;
            // Triggers are used up only once every condition holds, so a trigger whose transition
            // is not yet possible waits for a later step.
            if (!holds(t)) continue;
            for (const TransitionCondition& c : t.conditions)
                if (c.test == TransitionCondition::Test::TriggerSet)
                    values_[static_cast<std::size_t>(c.parameter)].flag = false;
            enter(t.to, t.blend);
            return true;
        }
    }
    return false;
}

bool AnimationController::holds(const AnimationTransition& t) const {
    using Test = TransitionCondition::Test;
    // All conditions must hold, and a transition without conditions passes at once.
    for (const TransitionCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.test) {
            case Test::IsTrue: ok = v.flag; break;
            case Test::IsFalse: ok = !v.flag; break;
            case Test::TriggerSet: ok = v.flag; break;
            case Test::Greater: ok = v.number > c.number; break;
            case Test::Less: ok = v.number < c.number; break;
            case Test::Equals: ok = v.integer == c.integer; break;
            case Test::NotEquals: ok = v.integer != c.integer; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool AnimationController::sendEvents(const AnimationState& s, double from, double to, bool includeFrom) {
    const std::vector<ClipEvent>& events = s.clip.events();
    if (events.empty()) return true;
    const double length = s.clip.length();
    const std::uint64_t generation = generation_;
    const Ref<AnimationController> self(this);
    // The span excludes its start and includes its end, so an event on the border of two steps
    // goes out once. includeFrom closes the start for a freshly entered state.
    auto passed = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    auto send = [&](const ClipEvent& e) {
        object().sendOperation(e.operation, e.arg);
        // self is tested first, since a handler may have destroyed this controller and its members
        // could then not be read.
        return self && isActiveAndEnabled() && generation_ == generation;
    };
    if (!s.clip.loops()) {
        for (const ClipEvent& e : events)
            if (passed(e.time * length) && !send(e)) return false;
        return true;
    }
    // Every loop the step spans, in order, each event once per loop.
    const double last = std::floor(to / length);
    // For a 1 s clip stepping from 0.9 to 1.6, loops 0 and 1 are walked: events at 0 and 0.5 are
    // sent for times 1.0 and 1.5, while their loop 0 times are already past.
    for (double loop = std::floor(from / length); loop <= last; ++loop)
        for (const ClipEvent& e : events)
            if (passed((loop + e.time) * length) && !send(e)) return false;
    return true;
}

void AnimationController::samplePose(float advanced) {
    const AnimationState& s = graph_->states()[static_cast<std::size_t>(state_)];
    double t = time_ / s.clip.length();
    // A looping clip keeps the fraction, so 2.25 samples at 0.25; any other holds at 1.
    t = s.clip.loops() ? t - std::floor(t) : std::min(t, 1.0);
    target_.clear();
    const auto& tracks = s.clip.tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // trackParts runs parallel to the clip's tracks. Values are added up, so several curves on
        // the same channel of a part combine.
        PartPose& p = target_.at(s.trackParts[i]);
        const float v = tracks[i].curve.evaluate(static_cast<float>(t));
        switch (tracks[i].channel) {
            case Channel::OffsetX: p.offset.x += v; break;
            case Channel::OffsetY: p.offset.y += v; break;
            case Channel::OffsetZ: p.offset.z += v; break;
            case Channel::Pitch: p.rotation.x += v; break;
            case Channel::Yaw: p.rotation.y += v; break;
            case Channel::Roll: p.rotation.z += v; break;
        }
    }
    if (blendLeft_ > 0) {
        blendLeft_ = std::max(0.0f, blendLeft_ - advanced);
        // Each sample starts again from the stored pose, which keeps the blend linear: with 0.15 s
        // left of 0.2 s the target weighs 0.25.
        pose_.copyValues(blendFrom_);
        pose_.blendTowards(target_, blendTotal_ > 0 ? 1.0f - blendLeft_ / blendTotal_ : 1.0f);
    } else {
        pose_.copyValues(target_);
    }
}

void AnimationController::applyPose() {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (Transform* t = parts_[i].transform.get()) {
            const PartPose& p = pose_.at(static_cast<int>(i));
            // Offsets are applied to the rest pose, not to the current transform, so they do not
            // pile up from step to step.
            t->setLocalPosition(parts_[i].restPosition + p.offset);
            t->setLocalRotation(p.rotation == Vec3{0} ? parts_[i].restRotation
                                                      : parts_[i].restRotation * math::euler(p.rotation));
        }
}

}  // namespace platform
