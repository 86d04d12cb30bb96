#pragma once
// A clip: curves on named parts over a length of time, and events that call a named
// operation on the components of the animated object at given moments ("FootStep" at each
// footfall, "Bite" when the jaw shuts, "EventGetNumberX" with a multiplier).
// Times inside a clip are normalised: 0 is the start, 1 the end.

#include <string>
#include <vector>

#include "platform/animation/Curve.h"
#include "platform/core/Operations.h"

namespace platform {

enum class Channel { OffsetX, OffsetY, OffsetZ, Pitch, Yaw, Roll };

struct ClipTrack {
    std::string part;  ///< name (or path) of a child object of the animated object
    Channel channel;
    Curve curve;
};

struct ClipEvent {
    float time;             ///< normalised clip time [Limit: 0 to 1]
    std::string operation;  ///< sent with SceneObject::sendOperation
    OpArg arg;
};

class AnimationClip {
public:
    AnimationClip() = default;
    /// `loop` clips repeat; the others stop and hold their last pose.
    AnimationClip(std::string name, float length, bool loop);

    /// Adds a curve; a track for an empty part name is left out, so one clip can serve
    /// figures that lack a part (a worker has no jaw).
    AnimationClip& track(const std::string& part, Channel channel, Curve curve);
    /// Adds an event; events keep time order, equal times in the order added.
    AnimationClip& event(float time, std::string operation, OpArg arg = {});

    const std::string& name() const { return name_; }
    float length() const { return length_; }  ///< [s]
    bool loops() const { return loop_; }
    const std::vector<ClipTrack>& tracks() const { return tracks_; }
    const std::vector<ClipEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_ = 1;  // [s, Limit: > 0]
    bool loop_ = true;
    std::vector<ClipTrack> tracks_;
    std::vector<ClipEvent> events_;
};

}  // namespace platform
