// The AI hider's look-out: five searches a second, a destination change for every seeker it
// sees, nothing at all for the player's character.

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

TEST_F(HiderLookoutTest, EverySeekerSeenStartsOneDestinationChangeAndTheLaterDecides) {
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
    step();  // the changes run on the next frame, one patrol point drawn each
    const int first = expected.range(0, 8);
    const int second = expected.range(0, 8);
    ASSERT_NE(first, second) << "pick another seed: both draws give the same point";
    EXPECT_EQ(hider.walkTarget, point(second));
    EXPECT_TRUE(hider.walkPending);
    EXPECT_TRUE(hider.isRunning);

    // Four more searches in the next 0.9 s, two draws each, and nothing else drawn.
    run(0.9f);
    for (int i = 0; i < 8; ++i)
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
