/*
 * Works out world poses from local ones on demand and keeps them. A change to a local value calls
 * markDirty, which flags the subtree; the next read calls refreshWorld, which brings the parents
 * up to date first and then combines. The world setters convert the wanted value into the parent's
 * space and store it as a local one, so they write no world value themselves.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

Transform* Transform::parent() const {
    SceneObject* p = object_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
    // A dirty pose has had its version moved since it was last worked out: readers that kept
    // the version read the pose after that, so they see it as changed already.
    if (worldDirty_) return;
    worldDirty_ = true;
    ++poseVersion_;
    for (int i = 0; i < object_->childCount(); ++i)
        object_->child(i).transform().markDirty();
}

void Transform::refreshWorld() const {
    if (!worldDirty_) return;
    // Read from the right: a point is scaled first, then rotated, then moved.
    const Mat4 local =
        glm::translate(Mat4{1}, localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4{1}, localScale_);
    if (const Transform* p = parent()) {
        p->refreshWorld();
        world_ = p->world_ * local;
        // Kept apart from the matrix, whose columns also carry the scale; normalizing stops
        // rounding errors from growing down the chain.
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

Vec3 Transform::position() const {
    refreshWorld();
    return Vec3(world_[3]);
}

Quat Transform::rotation() const {
    refreshWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

Mat4 Transform::localToWorld() const {
    refreshWorld();
    return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::transformPoint(Vec3 local) const {
    refreshWorld();
    return Vec3(world_ * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes the chain from the root down, each level taking away its position, then rotation,
    // then scale. For a root at (10, 0, 0) with no rotation and scale 2, world (14, 0, 0) gives
    // (2, 0, 0). No matrix is inverted, so a zero scale gives 0 on that axis.
    const Transform* p = parent();
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 dir = worldPoint - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, up));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    object_->setParent(parent ? &parent->object() : nullptr, keepWorldPose);
}

int Transform::childCount() const { return object_->childCount(); }
Transform& Transform::child(int index) const { return object_->child(index).transform(); }

Transform* Transform::find(std::string_view path) const {
    SceneObject* o = object_->find(path);
    return o ? &o->transform() : nullptr;
}

}  // namespace platform
