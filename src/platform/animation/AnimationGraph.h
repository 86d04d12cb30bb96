#pragma once
// The states of an animated object and the transitions between them: which clip plays, and
// which parameter values move it on. One graph is built once and shared, read-only, by every
// controller of a kind of figure (AnimationLibrary builds the game's).
//
//     auto graph = std::make_shared<AnimationGraph>();
//     graph->addState("Idle", idleClip);
//     graph->addState("Run", runClip);
//     graph->addTransition("Idle", "Run").whenBool("Run", true);
//     graph->addAnyStateTransition("Win").whenTrigger("Win");
//     graph->addTransition("Bite", "Idle").exitTime(1.0f);
//
// Parameters live in four separate sets, so one name may be a bool and a trigger at once
// ("LoseAndDie"). A condition declares its parameter; declare others with addBool etc.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace platform {

enum class ParameterKind { Bool, Trigger, Float, Integer };

struct AnimationParameter {
    std::string name;
    ParameterKind kind;
    float defaultNumber = 0;   // floats
    int defaultInteger = 0;    // integers
    bool defaultFlag = false;  // bools
};

struct TransitionCondition {
    enum class Test { IsTrue, IsFalse, TriggerSet, Greater, Less, Equals, NotEquals };
    int parameter;  // index into AnimationGraph::parameters()
    Test test;
    float number = 0;
    int integer = 0;
};

struct AnimationTransition {
    int from = -1;  ///< state index; -1 is "any state"
    int to = -1;
    std::vector<TransitionCondition> conditions;  ///< all must hold
    std::optional<float> exitTime;                ///< also waits until the state's normalised time reaches it
    float blend = 0.1f;                           ///< cross-fade [s]
    bool allowSelf = false;                       ///< any-state transitions may re-enter their own target
};

struct AnimationState {
    std::string name;
    AnimationClip clip;
    float speed = 1;              ///< playback rate of the clip in this state
    std::vector<int> trackParts;  ///< per clip track, its index into AnimationGraph::parts()
};

class AnimationGraph {
public:
    class TransitionBuilder {
    public:
        TransitionBuilder& whenBool(std::string_view parameter, bool value);
        TransitionBuilder& whenTrigger(std::string_view parameter);
        TransitionBuilder& whenFloatAbove(std::string_view parameter, float value);
        TransitionBuilder& whenFloatBelow(std::string_view parameter, float value);
        TransitionBuilder& whenInteger(std::string_view parameter, int value, bool equal = true);
        TransitionBuilder& exitTime(float normalisedTime);
        TransitionBuilder& blend(float seconds);
        TransitionBuilder& allowSelf(bool on = true);

    private:
        friend class AnimationGraph;
        TransitionBuilder(AnimationGraph& graph, std::size_t index) : graph_(graph), index_(index) {}
        TransitionBuilder& add(std::string_view parameter, ParameterKind kind, TransitionCondition c);
        AnimationGraph& graph_;
        std::size_t index_;
    };

    /// Adds a state; the first one added is where a controller starts.
    AnimationGraph& addState(std::string name, AnimationClip clip, float speed = 1);
    void setDefaultState(std::string_view name);
    /// Transitions are tried any-state ones first, then the current state's, each in the order
    /// added; the first that holds fires, at most one per frame.
    TransitionBuilder addTransition(std::string_view from, std::string_view to);
    TransitionBuilder addAnyStateTransition(std::string_view to);

    AnimationGraph& addBool(std::string_view name, bool value = false);
    AnimationGraph& addTrigger(std::string_view name);
    AnimationGraph& addFloat(std::string_view name, float value = 0);
    AnimationGraph& addInteger(std::string_view name, int value = 0);

    /// The parameter of this name and kind, or -1.
    int findParameter(std::string_view name, ParameterKind kind) const;
    int findState(std::string_view name) const;

    const std::vector<AnimationState>& states() const { return states_; }
    const std::vector<AnimationTransition>& transitions() const { return transitions_; }
    const std::vector<AnimationParameter>& parameters() const { return parameters_; }
    /// Every part some clip moves, in order of first use.
    const std::vector<std::string>& parts() const { return parts_; }
    int defaultState() const { return defaultState_; }
    /// What was wrong while building (a transition to a state not added yet, ...); empty when fine.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    int declare(std::string_view name, ParameterKind kind);

    std::vector<AnimationState> states_;
    std::vector<AnimationTransition> transitions_;
    std::vector<AnimationParameter> parameters_;
    std::vector<std::string> parts_;
    std::vector<std::string> problems_;
    int defaultState_ = -1;
};

}  // namespace platform
