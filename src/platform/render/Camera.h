#pragma once
// The camera the scene is drawn through. The game has one main camera (tagged "MainCamera",
// else the first enabled one); each frame it takes its pose from the camera rig (see
// VirtualCamera) after every other after-update has run.
//
// Screen points are in pixels of the display with the origin at the BOTTOM-LEFT corner: x
// grows to the right, y grows upwards, as the game's screen-space maths assumes. (Overlays
// draw top-down; Display::toOverlay converts.)
//
// Space: the world is left-handed (x right, y up, z forward) and the camera looks along its
// +z. projectionMatrix() is the one place where that turns into OpenGL's right-handed clip
// space; nothing else in the game knows about it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* kClassName = "Camera";
    /// Runs after the game's after-updates, so the rig sees the final poses of the frame.
    static constexpr int kExecutionOrder = 10000;

    /// Vertical, degrees, on a screen of kFramedAspect or wider; a narrower one sees the same
    /// width, and more above and below [Limit: (0, 180)].
    float fieldOfView = 60.0f;
    static constexpr float kFramedAspect = 16.0f / 9.0f;
    float nearClip = 0.1f;                             ///< world units [Limit: > 0]
    float farClip = 500.0f;                            ///< world units [Limit: > nearClip]
    Color backgroundColor{0.64f, 0.81f, 0.96f, 1.0f};  ///< the sky behind everything
    bool followRig = true;                             ///< take the pose of the live virtual camera
    float blendTime = 0.0f;                            ///< seconds to ease from one virtual camera to the next; 0 cuts

    /// The game's main camera, or nullptr.
    static Camera* main(Game& game);

    /// Width / height of the display.
    float aspect() const;
    /// tan(half the vertical field of view) on this screen.
    float tanHalfHeight() const;
    /// The display's size in pixels (virtual when headless).
    Vec2 pixelSize() const;
    /// World to camera space (left-handed, the camera looks along +z).
    Mat4 viewMatrix() const;
    /// Camera space to OpenGL clip space.
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    /// A world point on the screen: x, y in pixels from the bottom-left corner and z the depth
    /// in front of the camera in world units (negative behind it, where x and y come out
    /// mirrored through the screen centre, as a perspective divide gives).
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The world point at screen point (x, y) and depth z in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    struct ScreenRay {
        Vec3 origin;
        Vec3 direction;  ///< unit length
    };
    /// The ray from the camera through a screen point (pixels from the bottom-left).
    ScreenRay screenPointToRay(Vec2 screen) const;

    /// The virtual camera that drove this camera on the last frame, or nullptr.
    VirtualCamera* liveVirtualCamera() const { return live_.get(); }
    /// Takes the live virtual camera's pose now (the after-update phase does it every frame).
    void followRigNow(float dt);

    void onEnable() override;
    void onDisable() override;
    void lateUpdate();

private:
    Ref<VirtualCamera> live_;
    Vec3 blendFromPosition_{0};
    Quat blendFromRotation_{1, 0, 0, 0};
    float blendFromFov_ = 60.0f;
    float blendElapsed_ = 0;
    bool blending_ = false;
};

}  // namespace platform
