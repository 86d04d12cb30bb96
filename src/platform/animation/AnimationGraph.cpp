/*
 * Builds the tables that describe an animation graph: states, transitions, parameters and parts,
 * which refer to each other by index into their vectors. Names are turned into indices as each
 * call is made, so a state has to be added before a transition or default names it, while
 * parameters come into being on first use. Mistakes with state names do not stop the build; they
 * are collected as text in the problem list and the graph stays usable. A transition is stored
 * first and then filled in through the builder it returns.
 */
#include "platform/animation/AnimationGraph.h"

#include <algorithm>

namespace platform {

using Test = TransitionCondition::Test;

AnimationGraph& AnimationGraph::addState(std::string name, AnimationClip clip, float speed) {
    // The first state of a name wins: a second one is dropped with its clip and its speed. This
    // test has to come before the name is moved into the new state.
    if (findState(name) >= 0) {
        problems_.push_back("state \"" + name + "\" added twice");
        return *this;
    }
    AnimationState s{std::move(name), std::move(clip), std::max(speed, 0.0f), {}};
    // Parts are shared by all states, so tracks of different clips that move the same part get the
    // same index. With parts {body, head} so far, a clip with tracks for head and jaw gets
    // trackParts {1, 2} and jaw is appended.
    for (const ClipTrack& t : s.clip.tracks()) {
        auto it = std::find(parts_.begin(), parts_.end(), t.part);
        // Inserting may reallocate the vector, so the iterator is replaced by the one insert
        // returns; the subtraction below relies on that.
        if (it == parts_.end()) it = parts_.insert(parts_.end(), t.part);
        s.trackParts.push_back(static_cast<int>(it - parts_.begin()));
    }
    states_.push_back(std::move(s));
    // Holds only for the first state; later ones leave the default alone, even if setDefaultState
    // has changed it.
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

void AnimationGraph::setDefaultState(std::string_view name) {
    // An unknown name keeps the previous default, so a graph with states still has a valid start.
    const int s = findState(name);
    if (s < 0)
        problems_.push_back("default state \"" + std::string(name) + "\" does not exist");
    else
        defaultState_ = s;
}

AnimationGraph::TransitionBuilder AnimationGraph::addTransition(std::string_view from, std::string_view to) {
    AnimationTransition t;
    // A failed lookup gives -1, which in `from` would mean "any state". That is why a broken
    // transition gets -2 below instead of keeping the lookup result.
    t.from = findState(from);
    t.to = findState(to);
    if (t.from < 0) problems_.push_back("transition from unknown state \"" + std::string(from) + "\"");
    if (t.to < 0) problems_.push_back("transition to unknown state \"" + std::string(to) + "\"");
    // A broken transition is kept out of play: it never matches a state.
    if (t.from < 0 || t.to < 0) t.from = t.to = -2;
    // Even a broken transition is stored, so the returned builder has an entry to write to and
    // chained calls work as usual.
    transitions_.push_back(std::move(t));
    // The builder keeps an index, not a pointer to the transition, because adding more transitions
    // can move the vector's elements.
    return TransitionBuilder(*this, transitions_.size() - 1);
}

AnimationGraph::TransitionBuilder AnimationGraph::addAnyStateTransition(std::string_view to) {
    AnimationTransition t;
    // `from` keeps its default of -1, any state. With an unknown target it must become -2 too, or
    // the transition could match everywhere.
    t.to = findState(to);
    if (t.to < 0) {
        problems_.push_back("transition to unknown state \"" + std::string(to) + "\"");
        t.from = t.to = -2;
    }
    transitions_.push_back(std::move(t));
    return TransitionBuilder(*this, transitions_.size() - 1);
}

// Returns the existing index when name and kind both match, otherwise appends. "LoseAndDie" as
// bool and as trigger thus yields two entries.
int AnimationGraph::declare(std::string_view name, ParameterKind kind) {
    if (const int p = findParameter(name, kind); p >= 0) return p;
    parameters_.push_back({std::string(name), kind});
    return static_cast<int>(parameters_.size()) - 1;
}

AnimationGraph& AnimationGraph::addBool(std::string_view name, bool value) {
    // Also sets the default of a parameter that a condition declared earlier, so the order of the
    // two calls does not matter; a repeated call overwrites the value.
    parameters_[static_cast<std::size_t>(declare(name, ParameterKind::Bool))].defaultFlag = value;
    return *this;
}

AnimationGraph& AnimationGraph::addTrigger(std::string_view name) {
    declare(name, ParameterKind::Trigger);
    return *this;
}

AnimationGraph& AnimationGraph::addFloat(std::string_view name, float value) {
    parameters_[static_cast<std::size_t>(declare(name, ParameterKind::Float))].defaultNumber = value;
    return *this;
}

AnimationGraph& AnimationGraph::addInteger(std::string_view name, int value) {
    parameters_[static_cast<std::size_t>(declare(name, ParameterKind::Integer))].defaultInteger = value;
    return *this;
}

int AnimationGraph::findParameter(std::string_view name, ParameterKind kind) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].kind == kind && parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimationGraph::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- transition builder ---------------------------------------------------------------------

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::add(std::string_view parameter,
                                                                          ParameterKind kind, TransitionCondition c) {
    // Replaces the 0 that the when... methods put in the parameter field as a filler. Conditions
    // add up: each call appends one more that must hold.
    c.parameter = graph_.declare(parameter, kind);
    graph_.transitions_[index_].conditions.push_back(c);
    return *this;
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::whenBool(std::string_view p, bool value) {
    return add(p, ParameterKind::Bool, {0, value ? Test::IsTrue : Test::IsFalse});
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::whenTrigger(std::string_view p) {
    return add(p, ParameterKind::Trigger, {0, Test::TriggerSet});
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::whenFloatAbove(std::string_view p, float v) {
    return add(p, ParameterKind::Float, {0, Test::Greater, v});
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::whenFloatBelow(std::string_view p, float v) {
    return add(p, ParameterKind::Float, {0, Test::Less, v});
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::whenInteger(std::string_view p, int v,
                                                                                  bool equal) {
    // The second 0 fills the unused float field so that `v` lands in `integer`.
    return add(p, ParameterKind::Integer, {0, equal ? Test::Equals : Test::NotEquals, 0, v});
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::exitTime(float normalisedTime) {
    // Any call sets the optional, so exitTime(0) is still an exit time, reached at once; a
    // negative value becomes 0.
    graph_.transitions_[index_].exitTime = std::max(normalisedTime, 0.0f);
    return *this;
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::blend(float seconds) {
    graph_.transitions_[index_].blend = std::max(seconds, 0.0f);
    return *this;
}

AnimationGraph::TransitionBuilder& AnimationGraph::TransitionBuilder::allowSelf(bool on) {
    graph_.transitions_[index_].allowSelf = on;
    return *this;
}

}  // namespace platform
