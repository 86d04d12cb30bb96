// The player's movement: the seeker's wait through the hiding countdown, movement along the
// character's facing, the idle penalty for a hider standing still, the footsteps and the
// hands' run, and the fall.

#include <cmath>

#include "player/PlayerFixture.h"
#include "player/TrackedTarget.h"

using platform::Key;
using platform::Vec3;

namespace {

int seekersSentToPlayer(const std::vector<Character*>& seekers) {
    int n = 0;
    for (const Character* s : seekers)
        n += s->goingToPlayer ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(PlayerFixture, MatchStartGivesThePlayersCharacterItsMovementAndMarksTheSeekersForAHider) {
    buildLevel();
    play();
    ASSERT_NE(movement(), nullptr);
    EXPECT_EQ(movement()->character.get(), player);
    EXPECT_NE(movement()->mover.get(), nullptr);
    for (const Character* h : hiders) {
        if (h != player) {
            EXPECT_EQ(h->object().getComponent<PlayerMovement>(), nullptr);
        }
    }
    for (const Character* s : seekers)
        EXPECT_NE(s->object().getComponent<TrackedTarget>(), nullptr);
}

TEST_F(PlayerFixture, ASeekerPlayerGetsNoMarkersOnTheSeekers) {
    PlayerLayout layout;
    layout.playerHides = false;
    buildLevel(layout);
    play();
    ASSERT_NE(movement(), nullptr);
    EXPECT_EQ(movement()->character.get(), seekers.front());
    for (const Character* s : seekers)
        EXPECT_EQ(s->object().getComponent<TrackedTarget>(), nullptr);
}

TEST_F(PlayerFixture, ASeekerPlayerCannotMoveFallOrRunDuringTheHidingCountdown) {
    PlayerLayout layout;
    layout.playerHides = false;
    buildLevel(layout);
    play();
    player->transform().setPosition({0, 2, 0});  // above the floor: a fall would show
    hold(Key::W, true);
    run(1.0f);
    EXPECT_EQ(at(player), (Vec3{0, 2, 0}));
    EXPECT_FALSE(gm->handsAnimation()->getBool("Run"));
    EXPECT_FALSE(gm->footstepAudio()->isPlaying());

    hunt();
    run(0.5f);
    EXPECT_GT(at(player).z, 1.0f);
    EXPECT_LT(at(player).y, 0.05f);
    EXPECT_TRUE(gm->handsAnimation()->getBool("Run"));
}

TEST_F(PlayerFixture, TheStickMovesAlongTheCharactersFacingAtTheMatchSpeed) {
    struct Case {
        float yaw;
        Key key;
        Vec3 direction;
    };
    const Case cases[] = {
        {0, Key::W, {0, 0, 1}},   {90, Key::W, {1, 0, 0}},  // yaw +90 turns +z into +x
        {90, Key::D, {0, 0, -1}}, {180, Key::A, {1, 0, 0}}, {0, Key::S, {0, 0, -1}},
    };
    buildLevel();
    play();
    for (const Case& c : cases) {
        player->transform().setEulerAngles({0, c.yaw, 0});
        const Vec3 from = at(player);
        hold(c.key, true);
        run(0.5f);
        hold(c.key, false);
        run(2 * kDt);  // the release lands
        const Vec3 moved = at(player) - from;
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        // The stick reads the key from the frame after the press, until the frame of the release.
        EXPECT_NEAR(glm::length(moved), gm->moveSpeed() * 0.5f, gm->moveSpeed() * 3 * kDt);
        EXPECT_GT(glm::dot(platform::math::normalize(moved), c.direction), 0.999f);
    }
}

TEST_F(PlayerFixture, AHiderStandingStillWhileTheSeekersHuntGetsExactlyOneSeekerSent) {
    buildLevel();
    play();
    // Standing through the hiding countdown sends nobody.
    run(gm->tuning().idleTimeBeforeSeekerSent + 0.5f);
    EXPECT_EQ(seekersSentToPlayer(seekers), 0);

    hunt();
    run(gm->tuning().idleTimeBeforeSeekerSent - 0.1f);
    EXPECT_EQ(seekersSentToPlayer(seekers), 0);
    run(0.3f);
    EXPECT_EQ(seekersSentToPlayer(seekers), 1);
    // Standing on: the timer ran once.
    run(2 * gm->tuning().idleTimeBeforeSeekerSent);
    EXPECT_EQ(seekersSentToPlayer(seekers), 1);
}

TEST_F(PlayerFixture, MovingBeforeTheIdleTimeIsUpCancelsTheSeekerAndStoppingAgainRestartsIt) {
    buildLevel();
    play();
    hunt();
    run(0.6f);
    hold(Key::W, true);
    run(0.1f);
    hold(Key::W, false);
    run(2 * kDt);
    // 1.3 s after the first stop: the first timer would have fired.
    run(0.5f);
    EXPECT_EQ(seekersSentToPlayer(seekers), 0);
    // 1 s after the second stop it does.
    run(0.5f);
    EXPECT_EQ(seekersSentToPlayer(seekers), 1);
}

TEST_F(PlayerFixture, ReleasingTheStickStopsTheFootstepsAndTheHandsRunEvenWithSoundsOff) {
    buildLevel();
    play();
    PlayerProfile::Profile& profile = PlayerProfile::profile(*game);
    hold(Key::W, true);
    run(0.2f);
    EXPECT_TRUE(gm->footstepAudio()->isPlaying());
    EXPECT_TRUE(gm->handsAnimation()->getBool("Run"));

    profile.set(&PlayerProfile::Profile::soundOff, 1);
    hold(Key::W, false);
    run(0.1f);
    EXPECT_FALSE(gm->footstepAudio()->isPlaying());
    EXPECT_FALSE(gm->handsAnimation()->getBool("Run"));

    // With sounds off a new run is silent, but the hands still run.
    hold(Key::W, true);
    run(0.2f);
    EXPECT_FALSE(gm->footstepAudio()->isPlaying());
    EXPECT_TRUE(gm->handsAnimation()->getBool("Run"));
}

TEST_F(PlayerFixture, StandingLongOnTheFloorDoesNotSpeedUpTheNextFall) {
    buildLevel();
    // A ledge: a raised block the player stands on, with the floor 1.5 below beyond it.
    platform::SceneObject& block = game->createObject("Block");
    block.transform().setPosition({0, 0.75f, 0});
    block.addComponent<platform::BoxCollider>().size = {2, 1.5f, 2};
    // A pull of 45, not the built-in 20: the fall comes from the tuning.
    testsupport::tune(*gm, [](MatchTuning& t) { t.playerGravity = 45; });
    play();
    player->transform().setPosition({0, 1.5f, 0.6f});
    run(20.0f);
    EXPECT_NEAR(at(player).y, 1.5f, 0.05f);
    hold(Key::W, true);
    // Walking off the edge (0.4 away) takes a tenth of a second; a free fall of 1.5 at a pull
    // of 45 takes about 0.26 s more (at 20 it would take 0.39 s).
    run(0.2f);
    EXPECT_GT(at(player).y, 0.3f);
    run(0.25f);
    EXPECT_LT(at(player).y, 0.05f);
}
