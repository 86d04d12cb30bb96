#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

Transform* Transform::parent() const {
    SceneObject* p = object_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->inverseTransformPoint(p) : p;
}

void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    localRotation_ = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4{1}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1}, localScale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 dir = worldPoint - position();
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
