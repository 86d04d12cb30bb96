// World-to-screen projection and the camera rig, headless (a virtual 1280 x 720 screen).

#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/VirtualCamera.h"

using namespace platform;

namespace {

// These tests check projection first and the camera rig second. The projection tests pose a Camera
// directly and read worldToScreenPoint, screenToWorldPoint and screenPointToRay at once, with no
// game step. The rig tests change priorities, active flags or targets and then call game.step,
// because the camera's pose and liveVirtualCamera are expected to change during a step. The
// CameraRig fixture holds one real camera, two virtual cameras and a player with an eye point for
// them to compete over and follow.
TEST(Camera, WorldToScreenPointTable) {
    Game game(rendertest::quietOptions());
    ASSERT_EQ(game.slot<Display>().size(), Vec2(1280, 720));
    SceneObject& o = game.createObject("Main Camera");
    Camera& cam = o.addComponent<Camera>();
    cam.fieldOfView = 60;
    // fieldOfView is the full vertical angle, so half of 60 degrees reaches the top edge: tan(30)
    // * 10 is about 5.77 units up at depth 10.
    const float up = std::tan(math::radians(30.0f)) * 10.0f;  // top edge at depth 10
    // The horizontal extent follows from the aspect ratio: 5.77 * 1280 / 720 is about 10.26 units
    // to the right.
    const float side = up * 1280.0f / 720.0f;                 // right edge at depth 10

    struct Case {
        const char* what;
        Vec3 cameraAt, cameraEuler, world, screen;  // screen: pixels from the bottom-left, depth
    };
    // In the row behind the camera, dividing by a negative depth flips both axes. The point (side,
    // up) would land at (1280, 720) in front of the camera, but lands at (0, 0) behind it, and the
    // sign of z is what tells the two apart.
    const Case cases[] = {
        {"straight ahead: the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, up, 10}, {640, 720, 10}},
        {"bottom edge", {0, 0, 0}, {0, 0, 0}, {0, -up, 10}, {640, 0, 10}},
        {"right edge (+x is right)", {0, 0, 0}, {0, 0, 0}, {side, 0, 10}, {1280, 360, 10}},
        {"left edge", {0, 0, 0}, {0, 0, 0}, {-side, 0, 10}, {0, 360, 10}},
        {"behind: negative depth, mirrored through the centre", {0, 0, 0}, {0, 0, 0}, {side, up, -10}, {0, 0, -10}},
        {"straight behind", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {640, 360, -5}},
        {"turned right by yaw 90: +x is ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {640, 360, 10}},
        {"turned right: +z is on the left", {0, 0, 0}, {0, 90, 0}, {10, 0, side}, {0, 360, 10}},
        {"looking down (pitch 90) from above: ground below", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {640, 360, 10}},
        {"looking down: +z is up the screen", {0, 10, 0}, {90, 0, 0}, {0, 0, up}, {640, 720, 10}},
        {"moved camera", {3, 2, -4}, {0, 0, 0}, {3, 2, 6}, {640, 360, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One camera serves all the rows, so position and angles are both set each time and no
        // pose leaks in from the row before.
        o.transform().setPosition(c.cameraAt);
        o.transform().setEulerAngles(c.cameraEuler);
        const Vec3 p = cam.worldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.screen.x, 0.05f);
        EXPECT_NEAR(p.y, c.screen.y, 0.05f);
        EXPECT_NEAR(p.z, c.screen.z, 1e-3f);
    }
}

TEST(Camera, ScreenPointsFollowTheVirtualSizeAndMapBackToTheWorld) {
    Game game(rendertest::quietOptions());
    // A 4:3 size differs from the default in both extent and aspect, so a projection that kept
    // using 1280 x 720 would miss the expected 400 below.
    game.slot<Display>().setVirtualSize({800, 600});
    SceneObject& o = game.createObject("Main Camera");
    o.transform().setPosition({1, 5, -7});
    o.transform().setEulerAngles({25, -40, 0});
    Camera& cam = o.addComponent<Camera>();
    cam.fieldOfView = 45;
    // A point straight along forward lands on the middle column whatever the pose, here 800 / 2 =
    // 400.
    EXPECT_NEAR(cam.worldToScreenPoint(o.transform().position() + o.transform().forward() * 3.0f).x, 400, 0.05f);
    // Two opposite corners and an inner point, each at its own depth. The z given to
    // screenToWorldPoint is the distance along the view, without which a pixel would only name a
    // line.
    for (const Vec3 screen : {Vec3{0, 0, 2}, Vec3{800, 600, 9}, Vec3{123, 456, 30}}) {
        const Vec3 world = cam.screenToWorldPoint(screen);
        const Vec3 back = cam.worldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 0.05f);
        EXPECT_NEAR(back.y, screen.y, 0.05f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);
        const Camera::ScreenRay ray = cam.screenPointToRay({screen.x, screen.y});
        // The direction is compared with the line from the ray's own origin to the world point, so
        // the check holds wherever along that line the ray starts.
        EXPECT_NEAR(math::angle(ray.direction, world - ray.origin), 0.0f, 0.05f);
    }
}

TEST(Camera, MainCameraIsTheTaggedOne) {
    Game game(rendertest::quietOptions());
    // With no camera in the game the lookup gives null, so callers have to check the result.
    EXPECT_EQ(Camera::main(game), nullptr);
    Camera& first = game.createObject("a").addComponent<Camera>();
    // An untagged camera is accepted as long as no active camera carries the tag.
    EXPECT_EQ(Camera::main(game), &first);
    SceneObject& tagged = game.createObject("b");
    tagged.setTag("MainCamera");
    Camera& main = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(game), &main);
    // An inactive object no longer counts, tag or not, so the lookup falls back to the untagged
    // camera.
    tagged.setActive(false);
    EXPECT_EQ(Camera::main(game), &first);
}

// The level's rig: cameraExtra1 shows the level until the player's character starts, then
// its object is switched off and cameraExtra2 follows the first-person camera point.
class CameraRig : public ::testing::Test {
protected:
    CameraRig() : game(rendertest::quietOptions()) {
        SceneObject& c = game.createObject("Main Camera");
        c.setTag("MainCamera");
        camera = &c.addComponent<Camera>();
        // Priority 11 beats 10, so cameraExtra1 is live at the start of each rig test.
        extra1 = &rig("cameraExtra1", {0, 10, -10}, 11);
        extra2 = &rig("cameraExtra2", {5, 3, 0}, 10);
        SceneObject& player = game.createObject("player");
        player.transform().setPosition({2, 0, 3});
        player.transform().setEulerAngles({0, 90, 0});
        eyes = &game.createObject("posCameraFirstPersion", &player);
        // The offset is local to the player, who is turned by yaw 90, so local +z points along
        // world +x and the eye point starts at about (2.1, 1.6, 3).
        eyes->transform().setLocalPosition({0, 1.6f, 0.1f});
    }
    VirtualCamera& rig(const char* name, Vec3 at, int priority) {
        SceneObject& o = game.createObject(name);
        o.transform().setPosition(at);
        auto& v = o.addComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    Vec3 cameraAt() const { return camera->transform().position(); }

    // The game owns the objects. The pointers below only borrow them and are filled in the
    // constructor body, once game exists.
    Game game;
    Camera* camera = nullptr;
    VirtualCamera* extra1 = nullptr;
    VirtualCamera* extra2 = nullptr;
    SceneObject* eyes = nullptr;
};

TEST_F(CameraRig, HighestPriorityWinsAndSwitchingItsObjectOffHandsOver) {
    game.step(rendertest::kDt);
    EXPECT_EQ(camera->liveVirtualCamera(), extra1);
    EXPECT_TRUE(math::approximately(cameraAt(), {0, 10, -10}));

    extra1->object().setActive(false);
    // The follow target is a child of the player, so its world pose is what the camera has to
    // match, not its local offset.
    extra2->setFollow(&eyes->transform());
    game.step(rendertest::kDt);
    EXPECT_EQ(camera->liveVirtualCamera(), extra2);
    EXPECT_TRUE(math::approximately(cameraAt(), eyes->transform().position()));
    EXPECT_LT(math::angle(camera->transform().rotation(), eyes->transform().rotation()), 0.01f);

    // Following goes on as the character moves, and the rig's own object moves along.
    eyes->parent()->transform().translate({0, 0, 4});
    // Only the parent moved, so this step shows that the target is read again each step and not
    // just when it was set.
    game.step(rendertest::kDt);
    EXPECT_TRUE(math::approximately(cameraAt(), eyes->transform().position()));
    EXPECT_TRUE(math::approximately(extra2->transform().position(), eyes->transform().position()));

    // cameraExtra1 takes over again because its priority is still the higher one. Having been
    // switched off costs it nothing.
    extra1->object().setActive(true);
    game.step(rendertest::kDt);
    EXPECT_EQ(camera->liveVirtualCamera(), extra1);
}

TEST_F(CameraRig, EqualPrioritiesGoToTheOneEnabledLastAndLookAtTurnsTheCamera) {
    // Both now have priority 11. cameraExtra2 was created second, so it counts as the one enabled
    // last.
    extra2->priority = extra1->priority;
    game.step(rendertest::kDt);
    EXPECT_EQ(camera->liveVirtualCamera(), extra2);
    // Switching the component off and on again makes cameraExtra1 the most recently enabled and so
    // reverses the tie.
    extra1->setEnabled(false);
    extra1->setEnabled(true);
    extra1->setLookAt(&eyes->transform());
    game.step(rendertest::kDt);
    EXPECT_EQ(camera->liveVirtualCamera(), extra1);
    // The direction is taken from where the camera stands after the step, since looking at a
    // target turns the camera but does not move it.
    const Vec3 toTarget = eyes->transform().position() - cameraAt();
    EXPECT_LT(math::angle(camera->transform().forward(), toTarget), 0.01f);
}

TEST_F(CameraRig, BlendEasesFromTheOldShotToTheNew) {
    // With a blend time set, a change of live camera is spread over that many seconds instead of
    // happening in one step.
    camera->blendTime = 1.0f;
    game.step(rendertest::kDt);
    const Vec3 from = cameraAt();
    extra1->object().setActive(false);
    for (int i = 0; i < 30; ++i)
        game.step(rendertest::kDt);  // half way
    const Vec3 mid = cameraAt();
    // Half way, the camera must have left (0, 10, -10) and not yet reached (5, 3, 0). The easing
    // curve itself is not pinned, so it can change without breaking this.
    EXPECT_GT(math::distance(mid, from), 0.1f);
    EXPECT_GT(math::distance(mid, Vec3{5, 3, 0}), 0.1f);
    // Together with the first 30 this makes 70 steps, past the 60 that the one-second blend takes.
    for (int i = 0; i < 40; ++i)
        game.step(rendertest::kDt);
    EXPECT_TRUE(math::approximately(cameraAt(), {5, 3, 0}));
}

TEST_F(CameraRig, WithoutAnyVirtualCameraTheCameraKeepsItsPose) {
    extra1->object().setActive(false);
    extra2->object().setActive(false);
    // The pose is set by hand while no virtual camera is active, so the step must leave it alone.
    camera->transform().setPosition({7, 7, 7});
    game.step(rendertest::kDt);
    EXPECT_EQ(camera->liveVirtualCamera(), nullptr);
    EXPECT_TRUE(math::approximately(cameraAt(), {7, 7, 7}));
}

}  // namespace
