// The look camera: pitch limits, unbounded yaw, the reset at level load, the sensitivity
// default, drags after the player left the match, the wiring to the look area, and the
// caught sequence with a seeker still turning.

#include <cmath>

#include "platform/prefs/PreferenceStore.h"
#include "platform/tween/TweenManager.h"
#include "player/PlayerFixture.h"
#include "support/Tuning.h"

using platform::Vec2;
using platform::Vec3;

namespace {

float yawOf(const platform::Transform& t) { return t.eulerAngles().y; }
/// Degrees between a transform's forward and the direction from it to `point`, on the ground.
float flatAngleTo(const platform::Transform& t, Vec3 point) {
    Vec3 to = point - t.position();
    to.y = 0;
    Vec3 f = t.forward();
    f.y = 0;
    return platform::math::angle(f, to);
}

}  // namespace

struct LookFixture : PlayerFixture {
    LookCamera* look = nullptr;
    void SetUp() override {
        buildLevel();
        play();
        look = LookCamera::instance(*game);
        ASSERT_EQ(look, rig.look);
        PlayerProfile::profile(*game).lookSensitivity = 1.0f;
    }
    /// One drag event of `delta` pixels in a frame of kDt.
    void drag(Vec2 delta) { look->turnBy(delta); }
    float pixelsForDegrees(float degrees) const {
        return degrees / (PlayerProfile::profile(*game).lookSensitivity * kDt);
    }
};

TEST_F(LookFixture, TheLevelSetUpPointsTheLookAtThePlayersCharacter) {
    EXPECT_EQ(look->character.get(), &player->transform());
    EXPECT_EQ(look->cameraPoint.get(), player->firstPersonCameraPose.get());
}

TEST_F(LookFixture, PitchStopsAtNinetyEitherWayAndTurnsBackAtOnce) {
    struct Step {
        float dy;     // pixels, up is positive
        float pitch;  // pitch afterwards [deg]
    };
    const float big = pixelsForDegrees(500);
    const float ten = pixelsForDegrees(10);
    const Step steps[] = {
        {big, -90}, {big, -90}, {-ten, -80},  // dragging up looks up; back down turns at once
        {-big, 90}, {-big, 90}, {ten, 80},
    };
    for (const Step& s : steps) {
        drag({0, s.dy});
        EXPECT_NEAR(look->pitch, s.pitch, 1e-3f);
    }
    // The camera point follows the pitch, blended.
    for (int i = 0; i < 20; ++i)
        drag({0, 0});
    EXPECT_NEAR(platform::math::angle(look->cameraPoint->localRotation(), platform::math::euler({80, 0, 0})), 0, 0.1f);
}

TEST_F(LookFixture, YawGrowsPastAFullTurnWithoutWrappingAndTheCharacterFollowsSmoothly) {
    const float step = pixelsForDegrees(10);
    platform::Quat before = player->transform().rotation();
    for (int i = 0; i < 100; ++i) {
        drag({step, 0});
        const platform::Quat now = player->transform().rotation();
        EXPECT_LT(platform::math::angle(before, now), 12.5f) << "drag " << i;
        before = now;
    }
    EXPECT_NEAR(look->yaw, 1000, 0.1f);
    // The character trails the dragged yaw by a fraction of one step.
    EXPECT_LT(platform::math::angle(player->transform().rotation(), platform::math::euler({0, 1000, 0})), 3.0f);
}

TEST_F(LookFixture, AfterResetAllTheFirstDragContinuesFromTheCurrentFacing) {
    for (int i = 0; i < 50; ++i)
        drag({pixelsForDegrees(9), pixelsForDegrees(1)});  // yaw 450, pitch -50
    player->transform().setEulerAngles({0, 200, 0});       // a new level places the character facing elsewhere
    look->resetForLevel();
    EXPECT_EQ(look->pitch, 0);
    EXPECT_NEAR(look->yaw, 200, 1e-3f);
    drag({pixelsForDegrees(2), 0});
    EXPECT_NEAR(yawOf(player->transform()), 201.6f, 0.05f);  // 0.8 of the 2 degrees
}

TEST_F(LookFixture, AnUnchosenSensitivityTakesTheDefaultInMemoryOnly) {
    struct Case {
        float chosen;    // the profile's value before the drag; 0 is not chosen
        float expected;  // the sensitivity the drag turns with
    };
    testsupport::tune(*gm, [](MatchTuning& t) { t.defaultLookSensitivity = 0.5f; });
    for (const Case c : {Case{0, 0.5f}, Case{0.8f, 0.8f}}) {
        PlayerProfile::profile(*game).lookSensitivity = c.chosen;
        look->resetForLevel();
        const float from = look->yaw;
        drag({100, 0});
        EXPECT_NEAR(look->yaw - from, 100 * c.expected * kDt, 1e-4f);
        EXPECT_EQ(PlayerProfile::profile(*game).lookSensitivity, c.expected);
    }
    EXPECT_EQ(game->prefs().getFloat("sensivitePlayer"), 0.0f);
}

TEST_F(LookFixture, DragsDoNothingOnceThePlayersCharacterLeftTheMatch) {
    gm->decide(false);
    run(0.1f);
    const platform::Quat facing = player->transform().rotation();
    drag({pixelsForDegrees(30), pixelsForDegrees(30)});
    EXPECT_EQ(look->pitch, 0);
    EXPECT_EQ(player->transform().rotation(), facing);
}

TEST_F(LookFixture, AMouseDragOnTheLookAreaTurnsTheCharacter) {
    auto& input = game->slot<platform::Input>();
    const float yaw = yawOf(player->transform());
    input.injectMouseButton(platform::MouseButton::Left, true, {640, 400});
    game->step(kDt);
    for (int i = 1; i <= 10; ++i) {
        input.injectMouseMove({640.0f + 30.0f * i, 400});
        game->step(kDt);
    }
    input.injectMouseButton(platform::MouseButton::Left, false, {940, 400});
    game->step(kDt);
    EXPECT_GT(platform::math::wrapAngle(yawOf(player->transform()) - yaw), 2.0f);
}

TEST_F(LookFixture, TheCaughtSequenceRewindsARunningTurnThenFacesThePlayerAndBites) {
    Character* seeker = seekers.front();
    seeker->transform().setPosition({6, 0, 6});
    seeker->transform().setEulerAngles({0, 0, 0});
    // Half-way through a turn towards a point away from the player.
    game->slot<platform::TweenManager>()
        .lookAt(seeker->transform(), Vec3{30, 0, 6}, 1.0f)
        .axisConstraint(platform::Axis::Y);
    run(0.5f);
    ASSERT_GT(flatAngleTo(seeker->transform(), Vec3{6, 0, 7}), 10.0f);

    look->playCaughtSequence(seeker);
    run(0.25f);
    EXPECT_LT(flatAngleTo(seeker->transform(), at(player)), 0.5f);
    run(0.35f);
    // The turn never resumes, and the camera has swung to the face.
    EXPECT_LT(flatAngleTo(seeker->transform(), at(player)), 0.5f);
    const platform::Transform& camera = *look->cameraPoint;
    EXPECT_LT(platform::math::angle(camera.forward(), seeker->seekerFace->position() - camera.position()), 0.5f);
    EXPECT_EQ(seeker->activeAnimation->currentState(), "Bite");
    run(1.5f);
    EXPECT_LT(flatAngleTo(seeker->transform(), at(player)), 0.5f);
}
