#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Game.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

Camera* Camera::main(Game& game) {
    Renderer* r = game.findSlot<Renderer>();
    if (!r || r->cameras().empty()) return nullptr;
    for (Camera* c : r->cameras())
        if (c->object().compareTag("MainCamera")) return c;
    return r->cameras().front();
}

Vec2 Camera::pixelSize() const { return game().slot<Display>().size(); }

float Camera::aspect() const {
    const Vec2 s = pixelSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::tanHalfHeight() const {
    const float t = std::tan(math::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // Narrower than the widescreen the scenes are framed for (4:3, portrait): the view opens up
    // and down so that it keeps the width a widescreen window shows.
    const float a = aspect();
    return a < kFramedAspect && a > 0 ? t * kFramedAspect / a : t;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat4 pose = glm::translate(Mat4{1}, t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // The one conversion from the game's left-handed space to OpenGL: the camera looks along
    // +z here and along -z in OpenGL, so z is mirrored before the usual perspective. Screen x
    // and y are untouched, so clockwise triangles stay clockwise on screen (the renderer
    // treats clockwise as front-facing).
    const float fov = 2 * std::atan(tanHalfHeight());
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n * 1.001f);
    return glm::perspective(fov, aspect(), n, f) * glm::scale(Mat4{1}, Vec3{1, 1, -1});
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec4 eye = viewMatrix() * Vec4{world, 1};
    const Vec4 clip = projectionMatrix() * eye;
    // w is the depth; a point in the camera's own plane is nudged so it still lands somewhere.
    float w = clip.w;
    if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
    const Vec2 size = pixelSize();
    return {(clip.x / w * 0.5f + 0.5f) * size.x, (clip.y / w * 0.5f + 0.5f) * size.y, eye.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Vec2 size = pixelSize();
    const float tanHalf = tanHalfHeight();
    const float nx = size.x > 0 ? screen.x / size.x * 2 - 1 : 0;
    const float ny = size.y > 0 ? screen.y / size.y * 2 - 1 : 0;
    const Vec3 eye{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
    return transform().position() + transform().rotation() * eye;
}

Camera::ScreenRay Camera::screenPointToRay(Vec2 screen) const {
    const Vec3 origin = transform().position();
    const Vec3 through = screenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, math::normalize(through - origin)};
}

void Camera::followRigNow(float dt) {
    VirtualCamera* live = game().slot<Renderer>().liveVirtualCamera();
    if (!live) {
        live_.reset();
        return;
    }
    Vec3 position;
    Quat rotation;
    live->resolvePose(position, rotation);
    const float fov = live->fieldOfView > 0 ? live->fieldOfView : fieldOfView;
    if (live != live_.get()) {
        // A new shot: blend from where the camera is now, or cut.
        blending_ = blendTime > 0 && live_;
        blendFromPosition_ = transform().position();
        blendFromRotation_ = transform().rotation();
        blendFromFov_ = fieldOfView;
        blendElapsed_ = 0;
        live_.reset(live);
    }
    if (blending_) {
        blendElapsed_ += dt;
        const float t = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
        const float e = t * t * (3 - 2 * t);  // ease in and out
        position = math::lerp(blendFromPosition_, position, e);
        rotation = math::slerp(blendFromRotation_, rotation, e);
        fieldOfView = blendFromFov_ + (fov - blendFromFov_) * e;
        if (t >= 1) blending_ = false;
    } else if (live->fieldOfView > 0) {
        fieldOfView = live->fieldOfView;
    }
    transform().setPositionAndRotation(position, rotation);
}

void Camera::onEnable() { game().slot<Renderer>().add(*this); }
void Camera::onDisable() { game().slot<Renderer>().remove(*this); }

void Camera::lateUpdate() {
    if (followRig && Camera::main(game()) == this) followRigNow(game().time().deltaTime);
}

}  // namespace platform
