// The first-person hands: which pair comes up for each side, the skins they wear, the
// see-through look while the player is invisible and its end.

#include "player/PlayerFixture.h"

namespace {

/// True when every renderer of the pair wears `material`.
bool wearsAll(const HandSkin& hands, const std::shared_ptr<platform::Material>& material) {
    if (hands.skinnedMeshRendererHand->material != material) return false;
    for (const auto& part : hands.skinParts)
        if (part->material != material) return false;
    return !hands.skinParts.empty();
}

}  // namespace

TEST_F(PlayerFixture, EachSideGetsItsOwnPairOfHandsInTheSelectedSkin) {
    struct Case {
        bool hides;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.hides ? "hider" : "seeker");
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        PlayerLayout layout;
        layout.playerHides = c.hides;
        buildLevel(layout);
        FirstPersonHands* hands = FirstPersonHands::instance(*game);
        ASSERT_EQ(hands, rig.loadHand);
        // The level's first frame hid both.
        EXPECT_FALSE(rig.handMan->object().activeSelf());
        EXPECT_FALSE(rig.handGrubble->object().activeSelf());

        hands->LoadHandPlayer();
        HandSkin& shown = c.hides ? *rig.handMan : *rig.handGrubble;
        const HandSkin& hidden = c.hides ? *rig.handGrubble : *rig.handMan;
        EXPECT_TRUE(shown.object().activeInHierarchy());
        EXPECT_FALSE(hidden.object().activeSelf());
        EXPECT_EQ(gm->aniHandPlayer.get(), shown.aniHand.get());
        const auto skin =
            c.hides ? shop->productShop[2].materialHandProduct : shop->produProductShopGrubblectShop[3].materialProduct;
        EXPECT_TRUE(wearsAll(shown, skin));
    }
}

TEST_F(PlayerFixture, ANewSkinChosenBetweenMatchesShowsAtTheNextSwitchOn) {
    buildLevel();
    FirstPersonHands& hands = *FirstPersonHands::instance(*game);
    hands.LoadHandPlayer();
    PlayerProfile::profile(*game).set(&PlayerProfile::Profile::idItemShopPlayer, 4);
    EXPECT_TRUE(wearsAll(*rig.handMan, shop->productShop[2].materialHandProduct));
    hands.ResetHandPlayer();
    hands.LoadHandPlayer();
    EXPECT_TRUE(wearsAll(*rig.handMan, shop->productShop[4].materialHandProduct));
}

TEST_F(PlayerFixture, InvisibleHandsAreSeeThroughUntilTimeInvisibleThenTheSkinAndCapturesReturn) {
    buildLevel();
    gm->isPlayerInvisible = true;
    FirstPersonHands::instance(*game)->LoadHandPlayer();
    EXPECT_TRUE(gm->materialPlayerInvisible->seeThrough);
    EXPECT_TRUE(wearsAll(*rig.handMan, gm->materialPlayerInvisible));
    run(gm->timeInvisible - 0.1f);
    EXPECT_TRUE(gm->isPlayerInvisible);
    EXPECT_TRUE(wearsAll(*rig.handMan, gm->materialPlayerInvisible));
    run(0.2f);
    EXPECT_FALSE(gm->isPlayerInvisible);
    EXPECT_TRUE(wearsAll(*rig.handMan, shop->productShop[2].materialHandProduct));
}

TEST_F(PlayerFixture, AnInvisibilityGrantedOnTheNextLevelLastsItsFullTime) {
    buildLevel();
    FirstPersonHands& hands = *FirstPersonHands::instance(*game);
    gm->isPlayerInvisible = true;
    hands.LoadHandPlayer();
    run(gm->timeInvisible * 0.5f);
    // A reload for an invisible retry: the hands go down and come up invisible again.
    hands.ResetHandPlayer();
    hands.LoadHandPlayer();
    run(gm->timeInvisible * 0.75f);
    EXPECT_TRUE(gm->isPlayerInvisible);
    run(gm->timeInvisible * 0.3f);
    EXPECT_FALSE(gm->isPlayerInvisible);
}

TEST_F(PlayerFixture, ASeekerPlayersHandsLeaveTheInvisibilityAlone) {
    PlayerLayout layout;
    layout.playerHides = false;
    buildLevel(layout);
    gm->isPlayerInvisible = true;
    FirstPersonHands::instance(*game)->LoadHandPlayer();
    EXPECT_TRUE(wearsAll(*rig.handGrubble, shop->produProductShopGrubblectShop[3].materialProduct));
    run(gm->timeInvisible + 0.5f);
    EXPECT_TRUE(gm->isPlayerInvisible);
}

TEST_F(PlayerFixture, TheHandsRevivalReachRunsOnTheRevivalTrigger) {
    buildLevel();
    play();
    FirstPersonHands::instance(*game)->LoadHandPlayer();
    run(0.1f);
    player->ControlAni(CharacterAnimation::Revival);
    run(2 * kDt);
    EXPECT_EQ(rig.handMan->aniHand->currentState(), "Revival");
}
