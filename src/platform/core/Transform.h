#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent.
// World values are computed through the parent chain when first asked for and kept until a
// pose up the chain changes (ray casts and cones ask for them many times a frame).

#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *object_; }
    /// The parent's transform, or nullptr for a root.
    Transform* parent() const;

    // ---- local pose ----
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    // Setting the value it already has changes no world pose: readers keep what they read
    // (animations and agents write every frame, mostly the same values).
    void setLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        markDirty();
    }
    void setLocalRotation(Quat q) {
        q = glm::normalize(q);
        if (q == localRotation_) return;
        localRotation_ = q;
        markDirty();
    }
    void setLocalScale(Vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        markDirty();
    }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::euler(degrees)); }

    // ---- world pose ----
    Vec3 position() const;
    Quat rotation() const;
    /// The product of the scales down the chain (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(math::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    /// Changes whenever the world pose may have changed (this pose or one up the chain was
    /// set): a reader that kept the pose with its version reads it again only when this moves.
    std::uint64_t poseVersion() const { return poseVersion_; }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    /// Local-to-world matrix.
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    /// Moves by a world-space offset.
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
    /// Turns to face a world point, with +y kept as up.
    void lookAt(Vec3 worldPoint, Vec3 up = {0, 1, 0});

    // ---- hierarchy (forwarded to the object) ----
    /// Makes `parent` (nullptr for none) the parent. With keepWorldPose the world pose stays;
    /// without it the local values stay and become relative to the new parent.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const;
    Transform& child(int index) const;
    /// The first descendant found by name; a path "a/b" walks down by names.
    Transform* find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Game;

    /// Forgets the world pose of this transform and its subtree. A dirty transform's subtree
    /// is dirty too (a world pose is only kept while its parent's is), so the walk stops there.
    void markDirty();
    /// Brings the kept world pose up to date.
    void refreshWorld() const;

    SceneObject* object_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};

    std::uint64_t poseVersion_ = 0;
    mutable bool worldDirty_ = true;
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
};

}  // namespace platform
