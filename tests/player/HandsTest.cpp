// The first-person hands: which pair comes up for each side, the skins they wear, the
// see-through look while the player is invisible and its end.

#include "player/PlayerFixture.h"

namespace {

/// True when every renderer of the pair wears `material`.
bool wearsAll(const HandSkin& hands, const std::shared_ptr<platform::Material>& material) {
    // The main renderer is kept apart from skinParts, so it is compared on its own before the loop
    // over the parts.
    if (hands.mainRenderer->material != material) return false;
    for (const auto& part : hands.skinParts)
        if (part->material != material) return false;
    // A pair with no skin parts fails here. Without this the loop above would have nothing to
    // compare and a rig with an empty list would pass.
    return !hands.skinParts.empty();
}

}  // namespace

TEST_F(PlayerFixture, EachSideGetsItsOwnPairOfHandsInTheSelectedSkin) {
    struct Case {
        bool hides;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.hides ? "hider" : "seeker");
        // Each side needs a level of its own. Replacing the game ends the old one and leaves the
        // pointers in hiders and seekers dangling. buildLevel only appends to those lists and
        // takes the player from their front, so they are emptied before it runs again.
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        PlayerLayout layout;
        layout.playerHides = c.hides;
        buildLevel(layout);
        FirstPersonHands* hands = FirstPersonHands::instance(*game);
        ASSERT_EQ(hands, rig.hands);
        // The level's first frame hid both.
        EXPECT_FALSE(rig.hiderHands->object().activeSelf());
        EXPECT_FALSE(rig.seekerHands->object().activeSelf());

        hands->showPlayerHands();
        HandSkin& shown = c.hides ? *rig.hiderHands : *rig.seekerHands;
        const HandSkin& hidden = c.hides ? *rig.seekerHands : *rig.hiderHands;
        EXPECT_TRUE(shown.object().activeInHierarchy());
        EXPECT_FALSE(hidden.object().activeSelf());
        EXPECT_EQ(gm->handsAnimation(), shown.animation.get());
        // The indexes 2 and 3 are PlayerLayout's default hiderSkin and seekerSkin. A hider's hands
        // take the skin's handMaterial, a seeker's take its bodyMaterial.
        const auto skin = c.hides ? shop->hiderSkins[2].handMaterial : shop->seekerSkins[3].bodyMaterial;
        EXPECT_TRUE(wearsAll(shown, skin));
    }
}

TEST_F(PlayerFixture, ANewSkinChosenBetweenMatchesShowsAtTheNextSwitchOn) {
    buildLevel();
    FirstPersonHands& hands = *FirstPersonHands::instance(*game);
    hands.showPlayerHands();
    PlayerProfile::profile(*game).set(&PlayerProfile::Profile::hiderSkin, 4);
    // Changing the profile leaves the worn material as it was. The new skin is picked up when the
    // pair is shown again, as the hide and show below prove.
    EXPECT_TRUE(wearsAll(*rig.hiderHands, shop->hiderSkins[2].handMaterial));
    hands.hideBothPairs();
    hands.showPlayerHands();
    EXPECT_TRUE(wearsAll(*rig.hiderHands, shop->hiderSkins[4].handMaterial));
}

TEST_F(PlayerFixture, InvisibleHandsAreSeeThroughUntilTimeInvisibleThenTheSkinAndCapturesReturn) {
    buildLevel();
    gm->startInvisibility();
    FirstPersonHands::instance(*game)->showPlayerHands();
    EXPECT_TRUE(gm->invisibleHandsMaterial()->seeThrough);
    EXPECT_TRUE(wearsAll(*rig.hiderHands, gm->invisibleHandsMaterial()));
    // The fixture sets invisibleTime to 2, so this stops at 1.9 s, just before the end, and the
    // next run carries on to 2.1 s, just after it.
    run(gm->tuning().invisibleTime - 0.1f);
    EXPECT_TRUE(gm->playerInvisible());
    EXPECT_TRUE(wearsAll(*rig.hiderHands, gm->invisibleHandsMaterial()));
    run(0.2f);
    EXPECT_FALSE(gm->playerInvisible());
    EXPECT_TRUE(wearsAll(*rig.hiderHands, shop->hiderSkins[2].handMaterial));
}

TEST_F(PlayerFixture, AnInvisibilityGrantedOnTheNextLevelLastsItsFullTime) {
    buildLevel();
    FirstPersonHands& hands = *FirstPersonHands::instance(*game);
    gm->startInvisibility();
    hands.showPlayerHands();
    run(gm->tuning().invisibleTime * 0.5f);
    // A reload for an invisible retry: the hands go down and come up invisible again.
    hands.hideBothPairs();
    hands.showPlayerHands();
    // By now 1.0 + 1.5 = 2.5 s have passed since the first showing, more than the 2 s allowed.
    // Still being invisible proves that the second showing restarted the count and that the first
    // one's end did not cut it short.
    run(gm->tuning().invisibleTime * 0.75f);
    EXPECT_TRUE(gm->playerInvisible());
    // 1.5 + 0.6 = 2.1 s after the second showing, the restarted time is over too.
    run(gm->tuning().invisibleTime * 0.3f);
    EXPECT_FALSE(gm->playerInvisible());
}

TEST_F(PlayerFixture, ASeekerPlayersHandsLeaveTheInvisibilityAlone) {
    PlayerLayout layout;
    layout.playerHides = false;
    buildLevel(layout);
    gm->startInvisibility();
    FirstPersonHands::instance(*game)->showPlayerHands();
    EXPECT_TRUE(wearsAll(*rig.seekerHands, shop->seekerSkins[3].bodyMaterial));
    // After 2.5 s a hider's invisibility would have ended. Here it stays on, so showing a seeker's
    // hands must not start the countdown.
    run(gm->tuning().invisibleTime + 0.5f);
    EXPECT_TRUE(gm->playerInvisible());
}

TEST_F(PlayerFixture, TheHandsReachOutOnTheRescueTrigger) {
    buildLevel();
    play();
    FirstPersonHands::instance(*game)->showPlayerHands();
    run(0.1f);
    player->playAnimation(CharacterAnimation::HandRescue);
    run(2 * kDt);
    EXPECT_EQ(rig.hiderHands->animation->currentState(), "Revival");
}
