#pragma once
// Plays an AnimationGraph on a scene object: the parameters the game sets ("Run",
// "LoseAndDie", "Win", "Revival", "Bite"), the current state and its clip, the clip's events
// sent as named operations to the components of this object, and the pose written to the
// object's named parts.
//
// Each frame's animation phase, a controller that has had its first frame:
//   1. tries the transitions (any-state ones first); the first that holds fires and uses up
//      the triggers it tested;
//   2. advances the current state by frame time x speed x the state's speed and sends every
//      event it passes, once per loop, in time order (a long frame that spans several loops
//      sends each event once per loop it spans); an event at 0 is sent on entering the state;
//   3. samples the clip, cross-fades from the previous state's pose, and sets each part's
//      local position and rotation to its rest pose (captured on the first frame) plus the
//      pose.
// At speed 0 nothing of this happens: the state, its time, the pose and pending triggers all
// wait. Setting a parameter takes effect in the next animation phase.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationGraph.h"
#include "platform/animation/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class AnimationController : public Behaviour<AnimationController> {
public:
    static constexpr const char* kClassName = "AnimationController";

    AnimationController() = default;
    explicit AnimationController(std::shared_ptr<const AnimationGraph> graph) { setGraph(std::move(graph)); }
    /// Copies the graph, speed, time choice and parameter values; the copy starts afresh.
    AnimationController(const AnimationController& other);

    // ---- lifecycle ----
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    // ---- set-up ----
    /// Plays `graph` from its default state with its default parameter values. After the
    /// first frame the old parts go back to their rest pose and the new ones are captured.
    void setGraph(std::shared_ptr<const AnimationGraph> graph);
    const AnimationGraph* graph() const { return graph_.get(); }
    /// Playback rate; 0 freezes the controller [Limit: >= 0].
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    float speed() const { return speed_; }
    /// Plays on unscaled time, so it runs while the game is paused.
    void setIgnoreTimeScale(bool on) { unscaled_ = on; }
    bool ignoresTimeScale() const { return unscaled_; }

    // ---- parameters (a name the graph lacks logs one line and changes nothing) ----
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// Sets a trigger: it stays set until a transition that tests it fires.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    // ---- playback ----
    /// Jumps to `state` at `normalisedTime`, without a cross-fade.
    void play(std::string_view state, float normalisedTime = 0);
    /// The current state's name; empty before the first frame or without a graph.
    const std::string& currentState() const;
    /// Time in the current state over its clip's length; loops count on past 1.
    float normalisedTime() const;
    /// The pose last written to the parts.
    const Pose& pose() const { return pose_; }

    /// One animation step of `dt` seconds before speed. The animation phase calls it. Without
    /// `pose` the state, its transitions and its events move on but the parts keep their pose.
    void step(float dt, bool pose = true);

private:
    struct Value {
        float number = 0;
        int integer = 0;
        bool flag = false;
    };
    struct PartBinding {
        Ref<Transform> transform;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
    };

    void resetValues();
    int parameter(std::string_view name, ParameterKind kind, const char* what) const;
    void bindParts();
    void restoreRest();
    void enter(int state, float blend);
    bool tryTransitions();
    bool holds(const AnimationTransition& t) const;
    /// False when an event handler disabled or destroyed this controller or changed its state.
    bool sendEvents(const AnimationState& s, double from, double to, bool includeFrom);
    void samplePose(float advanced);
    void applyPose();

    // Configuration.
    std::shared_ptr<const AnimationGraph> graph_;
    float speed_ = 1;
    bool unscaled_ = false;
    std::vector<Value> values_;  // one per graph parameter

    // Playback.
    bool started_ = false;
    int state_ = -1;
    double time_ = 0;                       // clip seconds played in the current state
    bool fresh_ = true;                     // the state's events at its entry time are still to be sent
    std::uint64_t generation_ = 0;          // counts state entries
    float blendLeft_ = 0, blendTotal_ = 0;  // [s]
    Pose pose_, target_, blendFrom_;
    std::vector<PartBinding> parts_;  // one per graph part
};

}  // namespace platform
