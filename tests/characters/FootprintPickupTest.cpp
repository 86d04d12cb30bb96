// Footprints after puddles, the object pool they come from, gold pickups and the bite sound.

#include "CharacterFixture.h"

#include "characters/BiteSound.h"
#include "characters/Footprints.h"
#include "characters/GoldPickup.h"
#include "characters/ObjectPool.h"
#include "characters/Puddle.h"
#include "support/Tuning.h"

using platform::Color32;
using platform::Vec3;

namespace {

// Adds a pool of footprints to the level. Every print is a child of container, active while it
// lies on the ground, and the pool's idle list holds those ready for use; the tests compare the
// two. Most of them call onFootfall() and onTriggerExit() by hand, so that prints and timers start
// at known moments.
struct FootprintPickup : CharacterFixture {
    platform::SceneObject* container = nullptr;
    ObjectPool* pool = nullptr;

    // The pool entry has to be added before the frame is stepped, since the pool makes its amount
    // of idle prints in that frame.
    void buildWithPool(int amount) {
        buildLevel();
        container = &game->createObject("Prints");
        pool = &game->createObject("ObjectPool").addComponent<ObjectPool>();
        pool->pools.push_back(app::prefabs::footprintPool(*game, container, amount));
        game->step(kDt);
    }
    // Returns the puddle's collider so that a test can report an exit through onTriggerExit()
    // without walking the character there.
    platform::Collider& placePuddle(Color32 colour, Vec3 where) {
        platform::SceneObject& p = game->instantiate(*app::prefabs::puddle(*game, colour, 1.0f));
        p.transform().setPosition(where);
        return *p.getComponent<platform::Collider>();
    }
    static Footprints& steps(Character& c) { return *c.visibleModel->getComponent<Footprints>(); }
    PoolConfig& prints() { return *pool->poolOf(PooledKind::Footprint); }
    // Counts the active children of the container, so prints made after the pool ran dry are
    // included.
    int shownPrints() const {
        int n = 0;
        for (int i = 0; i < container->childCount(); ++i)
            n += container->child(i).activeSelf() ? 1 : 0;
        return n;
    }
};

const Color32 kBlue{40, 90, 255, 255};
const Color32 kRed{255, 30, 30, 255};

// The second exit must restart the full 4.5 s. The first exit's time would run out about 3.5 s
// after the second, so prints that are still on at 4.4 s and off at 4.6 s can only follow the
// second.
TEST_F(FootprintPickup, LeavingASecondPuddleTakesItsColourAndRestartsTheTime) {
    buildWithPool(4);
    // Not the built-in 3 s: the time comes from the tuning.
    testsupport::tune(*gm, [](MatchTuning& t) { t.footprintTime = 4.5f; });
    Character& h = *hiders[1];
    placePuddle(kBlue, {-8, 0, 8});  // the hider stands in it
    // This puddle lies away from the hider, so its exit happens only when the test calls it.
    platform::Collider& red = placePuddle(kRed, {-14, 0, 14});
    // The overlap has to be noticed in a frame before the hider is moved, or there would be no
    // exit to react to.
    run(0.1f);
    h.transform().setPosition({-8, 0, 12});  // walks out of the blue one
    run(0.1f);
    ASSERT_TRUE(h.leavesFootprints);
    EXPECT_EQ(h.footprintColor, kBlue);

    run(1.0f);
    h.onTriggerExit(red);
    EXPECT_EQ(h.footprintColor, kRed);
    steps(h).onFootfall();
    // With all four prints idle, the first one handed out is the container's last child.
    EXPECT_EQ(container->child(container->childCount() - 1).getComponent<platform::ParticleEffect>()->startColor,
              platform::Color::from(kRed));
    run(4.4f);
    EXPECT_TRUE(h.leavesFootprints) << "4.5 s from the second exit, not the first";
    run(0.2f);
    EXPECT_FALSE(h.leavesFootprints);
    const int shown = shownPrints();
    steps(h).onFootfall();
    EXPECT_EQ(shownPrints(), shown) << "no prints once the time is up";
}

TEST_F(FootprintPickup, PrintsLieAtTheFootTurnedWithTheCharacterAndGoBackAfterThreeSeconds) {
    buildWithPool(2);
    Character& h = *hiders[1];
    h.transform().setEulerAngles({0, 90, 0});
    // The flag is set directly and no puddle is left, so no timer runs that could end the prints
    // during the test.
    h.leavesFootprints = true;
    ASSERT_EQ(prints().idle.size(), 2u);
    // Three steps on a pool of two use up both idle prints and force the pool to make a third.
    for (int i = 0; i < 3; ++i)
        steps(h).onFootfall();
    EXPECT_TRUE(prints().idle.empty());
    EXPECT_EQ(container->childCount(), 3) << "a third print was made when the pool ran dry";
    EXPECT_EQ(shownPrints(), 3);
    platform::Transform& print = container->child(0).transform();
    EXPECT_LT(platform::math::distance(print.position(), steps(h).printPoint->position()), 1e-4f);
    // The character's yaw of 90 degrees appears as -90 about the print's z axis. The angle is
    // wrapped because it may be read back as 270.
    EXPECT_NEAR(platform::math::wrapAngle(print.eulerAngles().z), -90.0f, 0.5f);

    run(2.9f);
    EXPECT_EQ(shownPrints(), 3) << "a print lies 3 s";
    run(0.2f);
    EXPECT_EQ(shownPrints(), 0);
    EXPECT_EQ(prints().idle.size(), 3u) << "the pool keeps what it grew to";
    // A returned print has its rotation set back to identity, so its next use does not start from
    // the old turn.
    EXPECT_NEAR(platform::math::angle(print.rotation(), platform::Quat{1, 0, 0, 0}), 0.0f, 0.5f);
    // A second return must be ignored. If the print were listed twice, the pool could hand out the
    // same object for two steps at once.
    pool->giveBack(&container->child(0), PooledKind::Footprint);
    EXPECT_EQ(prints().idle.size(), 3u) << "a print handed back twice is held once";
}

TEST_F(FootprintPickup, HidingAModelHandsItsPrintsBackAtOnce) {
    buildWithPool(4);
    Character& h = *hiders[1];
    h.leavesFootprints = true;
    steps(h).onFootfall();
    steps(h).onFootfall();
    ASSERT_EQ(shownPrints(), 2);
    // No frame runs after this call, so the prints must go back within hideModel() itself and not
    // when their 3 s are over.
    h.hideModel();
    EXPECT_EQ(shownPrints(), 0);
    EXPECT_EQ(prints().idle.size(), 4u);
}

// One second of the 3 s passes before the capture, which stops the timer with 2 s left. The 5 s in
// the cage do not count, and after the rescue the prints are still on at 1.9 s and off at 2.1 s.
TEST_F(FootprintPickup, ACaughtHiderKeepsItsPrintsOnAndFreedTheyRunOutFromTheTimeLeft) {
    buildWithPool(4);
    testsupport::tune(*gm, [](MatchTuning& t) { t.footprintTime = 3; });
    Character& h = *hiders[1];
    platform::Collider& blue = placePuddle(kBlue, {14, 0, -14});
    h.onTriggerExit(blue);
    run(1.0f);
    seen(h, *seekers[0]);
    run(5.0f);
    EXPECT_TRUE(h.leavesFootprints) << "the capture ended the timer";
    h.free(hiders[2]);
    run(1.9f);
    EXPECT_TRUE(h.leavesFootprints);
    run(0.2f);
    EXPECT_FALSE(h.leavesFootprints) << "the two seconds that were left";
}

// A pickup is spent by whoever touches it first, but gold and sound come only when that is the
// player. The sound setting silences the pickup without changing the pay.
TEST_F(FootprintPickup, AnyoneUsesUpAPickupOnlyThePlayerIsPaid) {
    struct Case {
        const char* what;
        bool aiFirst;
        int sound;  // settingSound
        int gold;
        bool heard;
        bool levelReplaced = false;  // a level load came before the AI hider's touch
    };
    const Case cases[] = {
        {"an AI hider takes it first", true, 0, 0, false},
        {"the player takes it", false, 0, 25, true},
        {"the player takes it, sounds off", false, 1, 25, false},
        // The replaced level's hider lives to the end of the load's frame; the new coin stays.
        {"a hider of the level just replaced leaves it be", true, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        buildLevel();
        PlayerProfile::profile(*game).set(&PlayerProfile::Profile::soundOff, c.sound);
        play();
        platform::SceneObject& coin = game->instantiate(*app::prefabs::goldPickup(*game, 25));
        coin.transform().setPosition({6, 0, 0});
        GoldPickup& pickup = *coin.getComponent<GoldPickup>();
        if (c.aiFirst) {
            // With its agent running, the hider would be steered on along its walk and might leave
            // the coin.
            hiders[1]->navAgent->setEnabled(false);  // stands where it is put
            if (c.levelReplaced) gm->resetForLevel();
            hiders[1]->transform().setPosition({6, 0, 0});
            game->step(kDt);
            // The coin must still be there exactly when the level was replaced, so both checks
            // compare with that flag.
            EXPECT_EQ(pickup.coinModel->activeSelf(), c.levelReplaced);
            EXPECT_EQ(coin.getComponent<platform::Collider>()->enabled(), c.levelReplaced);
            // The coin is still unused in this case, so going on would let the player collect it
            // and break the gold check.
            if (c.levelReplaced) continue;
        }
        // In the AI hider's case the player now walks onto a coin that is already spent and must
        // get neither gold nor sound.
        player->transform().setPosition({6, 0, 0});
        game->step(kDt);
        game->step(kDt);
        EXPECT_FALSE(pickup.coinModel->activeSelf());
        EXPECT_FALSE(coin.getComponent<platform::Collider>()->enabled());
        EXPECT_EQ(gm->matchGold(), c.gold);
        EXPECT_EQ(gm->pickedUpGold(), c.gold);
        EXPECT_EQ(pickup.audio->isPlaying(), c.heard);
    }
}

TEST_F(FootprintPickup, TheBiteIsHeardOnlyWithSoundsOn) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(setting);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        buildLevel();
        PlayerProfile::profile(*game).set(&PlayerProfile::Profile::soundOff, setting);
        // The sound component sits on the seeker's visible model. onBite() is called directly, so
        // no capture or animation is needed to reach it.
        BiteSound& bite = *seekers[0]->visibleModel->getComponent<BiteSound>();
        bite.onBite();
        EXPECT_EQ(bite.biteAudio->isPlaying(), setting == 0);
    }
}

}  // namespace
