#pragma once
// One shot of the camera rig. The main camera takes the pose of the enabled virtual camera of
// highest priority whose object is active (a tie goes to the one enabled last). Switching a
// virtual camera's object off hands the camera to the next one; setting `follow` makes it
// ride along with a transform (the first-person camera point of the player's character).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Transform;

class VirtualCamera : public Behaviour<VirtualCamera> {
public:
    static constexpr const char* kClassName = "VirtualCamera";

    int priority = 10;
    /// Position (and, without lookAt, rotation) copied from this transform every frame.
    Ref<Transform> follow;
    /// When set, the camera turns to face this transform.
    Ref<Transform> lookAt;
    Vec3 followOffset{0};   ///< in follow's local frame [world units]
    float fieldOfView = 0;  ///< vertical degrees; 0 keeps the camera's own

    void setFollow(Transform* target) { follow.reset(target); }
    void setLookAt(Transform* target) { lookAt.reset(target); }

    /// This frame's pose: from follow/lookAt when set, else the rig's own transform. The
    /// rig's object is moved to the pose, so it can be read back like any other object.
    void resolvePose(Vec3& position, Quat& rotation);
    /// Order in which virtual cameras were enabled (tie-break of equal priorities).
    std::uint64_t enableStamp() const { return enableStamp_; }

    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t enableStamp_ = 0;
};

}  // namespace platform
