// What a player meets around the match, scripted through the input a person uses: the
// rewarded invisible starts and the time they buy, the seeker's touch on a cage, and the
// seeker's first-person view with the paws of the monster played.

#include <cmath>

#include "e2e/ScriptedGame.h"
#include "perception/VisionCone.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/AdOverlay.h"
#include "player/FirstPersonHands.h"
#include "player/HandSkin.h"
#include "player/LookCamera.h"
#include "screens/WinScreen.h"
#include "shop/SkinCatalogue.h"

namespace {

struct PlayerSide : ScriptedGame {
    /// Rewarded videos of `seconds` that wait for the player to close them.
    void videosWaitForClose(float seconds) {
        auto& ads = game->slot<platform::AdNetwork>();
        platform::AdNetworkConfig c = ads.config();
        c.rewardedSeconds = seconds;
        c.autoClose = false;
        ads.setConfig(c);
    }
    /// Presses the video's close button, as a person does, and lets ads close themselves again.
    void closeVideo() {
        const platform::ScreenRect close = platform::AdOverlay::closeButtonRect(input().screenSize());
        input().injectOverlayPress(close.center());
        step();
        step();
        auto& ads = game->slot<platform::AdNetwork>();
        platform::AdNetworkConfig c = ads.config();
        c.autoClose = true;
        ads.setConfig(c);
    }
    std::string hidingCountdown() { return MatchHud::instance(*game)->hidingCountdownLabel->text; }
    /// Picks the seeker side in the lobby, `pink` or blue, confirming the tutorial.
    void seek(bool pink) {
        click(pink ? "btnSeekPink" : "btnSeek");
        if (screen() == "Tutorial") click("btnOK");
        ASSERT_EQ(screen(), "GamePlay");
    }
    HandSkin& seekerHands() { return *FirstPersonHands::instance(*game)->seekerHands->getComponent<HandSkin>(); }
    platform::Camera& mainCamera() { return *game->findObject("Main Camera")->getComponent<platform::Camera>(); }
};

struct InvisibleStart {
    const char* name;
    const char* button;  // pressed on the screen the script reaches first
    bool fromLoseScreen;
};

TEST_F(PlayerSide, AnInvisibleStartWaitsForTheVideoToCloseAndLastsItsTimeIntoTheHunt) {
    const float hide = 3, invisible = 4, video = 2;  // [s]
    for (const InvisibleStart& c : {InvisibleStart{"the lobby's invisible start", "btnStartInvisible", false},
                                    InvisibleStart{"the lose screen's invisible restart", "btnItem", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start());
        profile().set(&PlayerProfile::Profile::hiderTutorialSeen, 1);
        if (c.fromLoseScreen) {
            ASSERT_NO_FATAL_FAILURE(play("btnHide"));
            ASSERT_TRUE(stepUntil([&] { return onResult(); }, 12, [&] { intoCone(player(), *anAiSeeker()); }));
            ASSERT_EQ(screen(), "Lose");
        }
        testsupport::tune(*gm(), [&](MatchTuning& t) {
            t.hidingTime = hide;
            t.invisibleTime = invisible;
        });
        // A video has loaded and the lose screen's interstitial has closed itself.
        ASSERT_TRUE(stepUntil([&] { return !platform::sdkOverlayShowing(*game); }, 5));
        run(1);
        videosWaitForClose(video);
        click(c.button);
        ASSERT_TRUE(stepUntil([&] { return platform::sdkOverlayShowing(*game); }, 0.5)) << "the video plays";
        const double heldAt = game->time().time;

        // The video runs its course and the player takes 8 s to close it; the reward has
        // started the level underneath, but nothing of it has run.
        run(video + 8);
        ASSERT_TRUE(platform::sdkOverlayShowing(*game));
        EXPECT_EQ(screen(), "GamePlay");
        EXPECT_TRUE(gm()->matchRunning());
        EXPECT_TRUE(gm()->playerInvisible());
        EXPECT_EQ(hidingCountdown(), "3") << "the hiding countdown waits";
        EXPECT_NEAR(game->time().time, heldAt, 1e-6) << "game time stood still";
        EXPECT_EQ(count(c.fromLoseScreen ? "REWARD_AD_SHOW_RELOAD_INVISIBLE_LEVEL_001"
                                         : "REWARD_AD_SHOW_START_INVISIBLE_LEVEL_001"),
                  1);
        EXPECT_EQ(count("VIDEO_REWARD_AD"), 1);

        closeVideo();
        const double closedAt = game->time().time;
        ASSERT_TRUE(stepUntil([&] { return gm()->seekersHunting(); }, hide + 1));
        const double huntAt = game->time().time;
        EXPECT_NEAR(huntAt - closedAt, hide, 3 * kDt) << "the whole hiding time after the video";

        // Invisible for its whole time of the hunt, counted from the seekers' release.
        run(invisible - 0.3);
        EXPECT_TRUE(gm()->playerInvisible());
        EXPECT_TRUE(player().isFree);
        run(0.6);
        EXPECT_FALSE(gm()->playerInvisible()) << "then visible again";
        EXPECT_EQ(screens.back(), "GamePlay");
    }
}

TEST_F(PlayerSide, ASeekerPlayersTouchFreesNobodyAndPaysNothingWhileAnAiSeekerStillFrees) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(play("btnSeek", 2, 20));
    const int perCatch = gm()->tuning().goldPerRescue;
    // The player's seeker catches one hider; the AI seekers' cones stay dark.
    for (auto& s : gm()->seekers())
        if (s && !s->isPlayer) coneOf(*s).setEnabled(false);
    Character* caught = hiders().front();
    ASSERT_TRUE(stepUntil([&] { return !caught->isFree; }, 3, [&] { intoCone(*caught, player()); }));
    ASSERT_FALSE(caught->isFree);
    EXPECT_EQ(gm()->matchGold(), perCatch * gm()->paidCaptureCount()) << "a capture pays";

    // The seeker stands with its back to the cage, its cone looking away, and backs into it
    // on the keyboard.
    const platform::Vec3 cage = caught->transform().position();
    platform::Vec3 ahead = player().transform().forward();
    ahead.y = 0;
    ahead = glm::normalize(ahead);
    player().transform().setPosition(cage + ahead * 2.5f +
                                     platform::Vec3{0, player().transform().position().y - cage.y, 0});
    run(0.3);
    ASSERT_FALSE(caught->inCaptureCone) << "out of the cone: only the touch rule keeps it caged";
    const int gold = gm()->matchGold();
    const int caged = gm()->caughtCount();
    input().injectKey(platform::Key::S, true);
    run(1.5);
    input().injectKey(platform::Key::S, false);
    EXPECT_LT(glm::length(platform::Vec3{player().transform().position().x - cage.x, 0,
                                         player().transform().position().z - cage.z}),
              1.5f)
        << "the seeker reached the cage";
    EXPECT_FALSE(caught->isFree) << "the player's seeker frees nobody";
    EXPECT_GE(gm()->caughtCount(), caged);
    EXPECT_EQ(gm()->rescueCount(), 0);
    EXPECT_EQ(gm()->matchGold(), gold + perCatch * (gm()->caughtCount() - caged))
        << "and is paid nothing for its touch, only for any new catch";
    const int cagedNow = gm()->caughtCount();
    coneOf(player()).setEnabled(false);

    // An AI seeker that walks into the cage frees the hider, as it always did.
    Character* ai = anAiSeeker();
    ASSERT_NE(ai, nullptr);
    ai->transform().setPosition(cage);
    run(0.5);
    EXPECT_TRUE(caught->isFree) << "an AI seeker frees the cage it walks into";
    EXPECT_EQ(gm()->caughtCount(), cagedNow - 1);
    EXPECT_EQ(gm()->rescueCount(), 0) << "nobody is paid for an AI's rescue";

    // The result screen shows the seeker its captures' gold, and no rescue of its own.
    MatchHud::instance(*game)->matchTimeLeft = 0.5f;
    ASSERT_TRUE(stepUntil([&] { return onResult(); }, 7));
    platform::SceneObject* shown = game->findObject(screen() == "Win" ? "WinScreen" : "LoseScreen");
    ASSERT_NE(shown, nullptr);
    auto text = [&](const char* path) { return shown->find(path)->getComponent<platform::TextLabel>()->text; };
    EXPECT_EQ(text("figures/rescued/caption"), "CAUGHT");
    EXPECT_EQ(text("figures/rescueGold/caption"), "CAPTURE GOLD");
    EXPECT_EQ(text("figures/rescueGold/gold/amount"), std::to_string(gm()->paidCaptureCount() * perCatch));
    EXPECT_EQ(text("figures/rescued/count"), std::to_string(gm()->caughtAtDecision()));
    EXPECT_EQ(saved("GoldPlayer"), gm()->paidCaptureCount() * perCatch + gm()->pickedUpGold());
    EXPECT_EQ(events().back(), screen() == "Win" ? "WIN_GRUBBLE_LEVEL_001" : "FAIL_GRUBBLE_LEVEL_001");
}

TEST_F(PlayerSide, TheSeekersViewShowsItsConeAndThePawsOfTheMonsterPlayed) {
    struct Case {
        bool pink;
        int skin;  // the seeker skin selected in the shop
    };
    for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 3}, Case{true, 3}}) {
        SCOPED_TRACE(std::string(c.pink ? "pink" : "blue") + " skin " + std::to_string(c.skin));
        ASSERT_NO_FATAL_FAILURE(start());
        profile().set(&PlayerProfile::Profile::seekerSkin, c.skin);
        testsupport::tune(*gm(), [](MatchTuning& t) { t.hidingTime = 3; });
        ASSERT_NO_FATAL_FAILURE(seek(c.pink));

        // The view cuts to the seeker's eyes, and in that frame its own figure is gone: no
        // part of it, untextured from inside, covers the view.
        ASSERT_TRUE(stepUntil([&] { return gm()->playerCharacter() != nullptr; }, 1));
        Character& me = player();
        EXPECT_EQ(me.isBlueSeeker, !c.pink);
        std::vector<platform::MeshRenderer*> parts;
        me.visibleModel->getComponentsInChildren(parts);
        ASSERT_FALSE(parts.empty());
        for (platform::MeshRenderer* r : parts)
            EXPECT_FALSE(r->enabled() && r->object().activeInHierarchy()) << r->object().name() << " is drawn";

        // The paws come up in the fur of the monster played: the skin picked, or the pink
        // one's own with the default skin.
        ASSERT_TRUE(stepUntil([&] { return seekerHands().object().activeInHierarchy(); }, 1));
        const SkinCatalogue& shop = *SkinCatalogue::instance(*game);
        const auto& fur = me.seekerBody->material;
        if (c.pink && c.skin == 0) {
            EXPECT_NE(fur, shop.seekerSkins[0].bodyMaterial) << "the pink monster keeps its own fur";
        } else {
            EXPECT_EQ(fur, shop.seekerSkins[static_cast<std::size_t>(c.skin)].bodyMaterial);
        }
        EXPECT_EQ(seekerHands().mainRenderer->material, fur);
        for (const auto& part : seekerHands().skinParts)
            EXPECT_EQ(part->material, fur);
        for (auto& s : gm()->seekers())
            if (s && !s->isPlayer && c.skin != 0) {
                EXPECT_NE(s->seekerBody->material, shop.seekerSkins[static_cast<std::size_t>(c.skin)].bodyMaterial)
                    << "the other monster does not wear the player's pick";
            }

        // At the starting pitch the far edge of its own cone is well inside the view, above
        // the paws in the lower third.
        const VisionCone& cone = coneOf(me);
        platform::Vec3 ahead = me.transform().forward();
        ahead.y = 0;
        const platform::Vec3 edge = cone.transform().position() + glm::normalize(ahead) * cone.visionRange;
        const platform::Vec3 onScreen = mainCamera().worldToScreenPoint(edge);
        const float height = mainCamera().pixelSize().y;
        EXPECT_GT(onScreen.z, 0) << "in front";
        EXPECT_GT(onScreen.y, height / 3) << "above the paws";
        EXPECT_LT(onScreen.y, height / 2) << "below the middle";

        // A short drag down the screen (a sixth of its height) tilts the view a little, far
        // from the floor.
        ASSERT_TRUE(stepUntil([&] { return gm()->seekersHunting(); }, 4));
        LookCamera& look = *LookCamera::instance(*game);
        const float before = look.pitch;
        const platform::Vec2 from{input().screenSize().x * 0.6f, input().screenSize().y * 0.6f};
        const float drag = input().screenSize().y / 6;
        input().injectMouseMove(from);
        input().injectMouseButton(platform::MouseButton::Left, true, from);
        step();
        for (int i = 1; i <= 4; ++i) {
            input().injectMouseMove(from - platform::Vec2{0, drag * static_cast<float>(i) / 4});
            step();
        }
        input().injectMouseButton(platform::MouseButton::Left, false, from - platform::Vec2{0, drag});
        step();
        EXPECT_GT(look.pitch, before + 2) << "the drag tilts the view down";
        EXPECT_LT(look.pitch, before + 20) << "a short drag does not swing the view to the floor";
    }
}

}  // namespace
