// The AI hider's look-out: five searches a second, a run away from the seekers it sees,
// nothing at all for the player's character.

#include "PerceptionFixture.h"

using platform::Vec3;

namespace {

struct HiderLookoutTest : PerceptionFixture {
    platform::SceneObject* points = nullptr;

    /// Patrol points far from everyone, so no hider arrives at one during a test.
    void patrolPoints() {
        platform::SceneObject& levelRoot = game->createObject("Level");
        auto& level = levelRoot.addComponent<LevelSetup>();
        points = &game->createObject("pointAi", &levelRoot);
        for (int i = 0; i < 8; ++i)
            game->createObject("point", points)
                .transform()
                .setPosition({-20.0f + 5.0f * static_cast<float>(i), 0, -20});
        level.patrolPointRoot = points;
    }
    /// A hider in play facing two seekers 3 units ahead; it stands still (its agent is off),
    /// so every destination it is given reads straight back from walkTarget.
    Character& watchingHider(bool player) {
        patrolPoints();
        Character& hider = placeHider({0, 0, 0}, player);
        placeSeeker({-1, 0, 3}, 180).seekerCones->setActive(false);
        placeSeeker({1, 0, 3}, 180, false).seekerCones->setActive(false);
        hider.navAgent->setEnabled(false);
        hider.inMatch = true;
        return hider;
    }
    Vec3 point(int i) const { return points->child(i).transform().position(); }
};

// Standing (its agent off, every walk reads as arrived), the hider draws again at every
// search that sees a seeker: one draw however many it sees.
TEST_F(HiderLookoutTest, EverySearchThatSeesSeekersStartsOneDestinationChange) {
    Character& hider = watchingHider(false);
    const HiderLookout& look = lookOutOf(hider);
    EXPECT_EQ(look.hider.get(), &hider);
    EXPECT_EQ(HiderLookout::instance(*game), &look);
    platform::Random expected = game->random();

    // The first search comes 0.2 s after the first frame.
    run(0.15f);
    EXPECT_TRUE(look.visibleTargets.empty());
    EXPECT_FALSE(hider.walkPending);
    while (look.visibleTargets.empty())
        step();
    EXPECT_EQ(look.visibleTargets.size(), 2u);
    step();  // the change runs on the next frame: every patrol point lies away from both
    EXPECT_EQ(hider.walkTarget, point(expected.range(0, 8)));
    EXPECT_TRUE(hider.walkPending);
    EXPECT_TRUE(hider.isRunning);

    // Four more searches in the next 0.9 s, one draw each, and nothing else drawn.
    run(0.9f);
    for (int i = 0; i < 4; ++i)
        (void)expected.range(0, 8);
    auto sameStream = [&] {
        platform::Random now = game->random();
        platform::Random then = expected;
        return now.next() == then.next();
    };
    EXPECT_TRUE(sameStream());

    // Switched off, it forgets what it saw and draws no more.
    lookOutOf(hider).setSearching(false);
    EXPECT_TRUE(look.visibleTargets.empty());
    run(1.0f);
    EXPECT_TRUE(sameStream());
}

// On the ground, with points on either side: the hider runs away from the seekers it sees
// and keeps running the same way, though they stay in sight for the next searches.
TEST_F(HiderLookoutTest, AHiderInSightOfSeekersRunsAwayAndKeepsItsWay) {
    platform::NavBuildInput ground;
    platform::NavBox box;
    box.center = {0, -0.25f, 0};
    box.size = {60, 0.5f, 60};
    ground.boxes.push_back(box);
    ASSERT_TRUE(game->slot<platform::NavigationWorld>().build(ground).ok);
    patrolPoints();
    for (int i = 0; i < 8; ++i)
        points->child(i).transform().setPosition(
            {-15.0f + 10.0f * static_cast<float>(i % 4), 0, i < 4 ? 15.0f : -15.0f});
    Character& hider = placeHider({0, 0, 0});
    placeSeeker({-1, 0, 3}, 180).seekerCones->setActive(false);
    placeSeeker({1, 0, 3}, 180, false).seekerCones->setActive(false);
    hider.inMatch = true;
    const HiderLookout& look = lookOutOf(hider);
    while (look.visibleTargets.empty())
        step();
    step();
    ASSERT_TRUE(hider.walkPending);
    const Vec3 target = hider.walkTarget;
    EXPECT_LT(target.z, 0) << "ran towards the seekers";
    for (int frame = 0; frame < 60; ++frame) {
        step();
        ASSERT_EQ(hider.walkTarget, target) << "turned about on frame " << frame;
    }
    EXPECT_LT(hider.transform().position().z, -1.0f);
}

TEST_F(HiderLookoutTest, ThePlayersCharacterNeverSearches) {
    Character& player = watchingHider(true);
    platform::Random expected = game->random();
    const Vec3 before = player.walkTarget;
    run(1.0f);
    EXPECT_TRUE(lookOutOf(player).visibleTargets.empty());
    EXPECT_EQ(player.walkTarget, before);
    EXPECT_FALSE(player.walkPending);
    EXPECT_EQ(game->random().next(), expected.next());
}

}  // namespace
