// The window's events as the game hears them through the presentation wiring: focus loss,
// hiding and showing, and keys while an ad or the purchase dialog covers the game. The events
// are SDL's own, handed to the display as its pump would.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/GameScene.h"
#include "app/Presentation.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/Purchases.h"
#include "profile/PlayerProfile.h"
#include "screens/LobbyScreen.h"
#include "screens/MatchHud.h"
#include "screens/SettingsPopup.h"
#include "services/Ads.h"

using namespace platform;

namespace {

// Drives a headless game through its window events and checks how pauses, the settings popup, ads
// and the purchase dialog combine. SetUp builds a fresh game, wires the presentation and loads the
// scene. The helpers then hand SDL events straight to the display, and step() runs the frames in
// which the game reacts. Checks mostly read the time scale, 0 for paused and 1 for running, and
// whether the popup is open. Several causes can hold the pause at once, so the tests remove them
// one at a time.
class Presentation : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptions o;
        o.logToConsole = false;
        game = std::make_unique<Game>(o);
        AdNetworkConfig ads;
        ads.banner = {0.1f, 1, 0};
        ads.interstitial = {0.1f, 0, 0};
        ads.rewarded = {0.1f, 1, 0};
        ads.rewardedSeconds = 1;
        game->slot<AdNetwork>().setConfig(ads);
        // A fixed interface list keeps the ads independent of the network of the machine running
        // the tests.
        game->slot<NetworkReachability>().setSource([] {
            return std::vector<NetworkInterface>{{"eth0", true, true, false}};
        });
        display = &game->slot<Display>();
        app::registerScenes(*game);
        app::connectPresentation(*game);
        game->scenes().load("GameScene");
        // The scene's objects must exist before the profile and popup are looked up below.
        step(3);
        // With the tutorial marked as seen, choosing the hiding side starts a match directly; the
        // tutorial case further down clears this again.
        PlayerProfile::profile(*game).set(&PlayerProfile::Profile::hiderTutorialSeen, 1);
        settings = SettingsPopup::instance(*game);
        ASSERT_NE(settings, nullptr);
    }

    // Time advances by a fixed 1/60 s per frame, so 20 frames are about 0.33 s and 70 about 1.17
    // s, whatever the speed of the machine.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            game->step(1.0f / 60);
    }
    // Only delivers the event; tests call step() afterwards before checking what the game made of
    // it.
    void window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        display->deliver(e);
    }
    void key(SDL_Scancode code, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        display->deliver(e);
    }
    // Press and release both arrive before the next frame, so the key is already up when that
    // frame runs.
    void tap(SDL_Scancode code) {
        key(code, true);
        key(code, false);
    }
    // Needs the tutorial flag from SetUp. A failed assertion here leaves only this helper, not the
    // calling test.
    void startHiding() {
        LobbyScreen::instance(*game)->chooseSide(true);
        step(2);
        ASSERT_TRUE(MatchManager::instance(*game)->matchRunning());
    }
    float timeScale() const { return game->time().timeScale; }
    // Asks for both the popup's own flag and its visible window, so a flag set without a window
    // does not count as open.
    bool popupOpen() const { return settings->isOpen && settings->popupWindow->activeSelf(); }
    /// A rewarded video on screen, asked for by the boost button of the match.
    void showVideo() {
        step(20);  // a video loads
        MatchHud::instance(*game)->onBoostPressed();
        ASSERT_TRUE(game->slot<AdNetwork>().overlayShowing());
    }

    std::unique_ptr<Game> game;
    // Both raw pointers lead into the current game, so SetUp has to fetch them again whenever it
    // replaces that game.
    Display* display = nullptr;
    SettingsPopup* settings = nullptr;
};

TEST_F(Presentation, FocusLostInAMatchOpensTheSettingsAndOnlyThePlayerResumes) {
    startHiding();
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    step();
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(timeScale(), 0);

    // Minimised and brought back: still paused, the popup waits for the player.
    window(SDL_WINDOWEVENT_MINIMIZED);
    step(2);
    EXPECT_TRUE(Ads::instance(*game)->isGameHidden);
    // Hiding and the open popup each hold the pause: coming back clears isGameHidden, yet the time
    // scale stays 0 until Escape closes the popup.
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    step(2);
    EXPECT_FALSE(Ads::instance(*game)->isGameHidden);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(timeScale(), 0) << "showing the window again does not resume the match";

    tap(SDL_SCANCODE_ESCAPE);  // the player closes the popup
    step();
    EXPECT_FALSE(settings->isOpen);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(Presentation, FocusLostOutsideAMatchOpensNothing) {
    struct Case {
        const char* where;
        void (*reach)(Game&);
    };
    const Case cases[] = {
        {"lobby", [](Game&) {}},
        {"tutorial",
         [](Game& g) {
             // Undoes the flag set in SetUp, so the same choice of side leads to the tutorial
             // instead of a match.
             PlayerProfile::profile(g).set(&PlayerProfile::Profile::hiderTutorialSeen, 0);
             LobbyScreen::instance(g)->chooseSide(true);
         }},
        {"win screen",
         [](Game& g) {
             LobbyScreen::instance(g)->chooseSide(true);
             ScreenSwitcher::instance(g)->show(ScreenId::Win);
         }},
        {"lose screen",
         [](Game& g) {
             LobbyScreen::instance(g)->chooseSide(true);
             ScreenSwitcher::instance(g)->show(ScreenId::Lose);
         }},
    };
    for (const Case& c : cases) {
        // GoogleTest has already run SetUp once for this test; calling it again gives each case a
        // new game, so no screen or profile change carries over.
        SetUp();
        c.reach(*game);
        step(2);
        window(SDL_WINDOWEVENT_FOCUS_LOST);
        step(2);
        EXPECT_FALSE(settings->isOpen) << c.where;
        EXPECT_EQ(timeScale(), 1) << c.where;
    }
}

TEST_F(Presentation, AHiddenWindowPausesTheGameThroughTheSocialSdkOncePerChange) {
    int hidden = 0, shown = 0;
    display->hidden.add([&] { ++hidden; });
    display->shown.add([&] { ++shown; });
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_HIDDEN);  // a window manager may send both
    step(2);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(display->visible());
    EXPECT_EQ(timeScale(), 0);
    // Two events again, but one change: the shown count must end at 1, just as the hidden count
    // did.
    window(SDL_WINDOWEVENT_SHOWN);
    window(SDL_WINDOWEVENT_RESTORED);
    step(2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(Presentation, FocusLostUnderAVideoPausesTheMatchOnceTheVideoCloses) {
    startHiding();
    // No release is ever sent for this key, so the later check that it is up proves the video
    // itself let go of it.
    key(SDL_SCANCODE_W);  // walking when the video opens
    step();
    ASSERT_TRUE(game->slot<Input>().isDown(Key::W));
    showVideo();
    step();
    EXPECT_FALSE(game->slot<Input>().isDown(Key::W)) << "what was held is let go under the video";
    EXPECT_EQ(timeScale(), 0);

    window(SDL_WINDOWEVENT_FOCUS_LOST);
    step(2);
    EXPECT_FALSE(settings->isOpen) << "the popup never opens under the video";

    // Closing the video removes its own pause, but the focus loss noted meanwhile now opens the
    // popup, so the time scale stays at 0.
    tap(SDL_SCANCODE_ESCAPE);  // closes the video early, without its reward
    step(3);
    EXPECT_FALSE(game->slot<AdNetwork>().overlayShowing());
    EXPECT_TRUE(popupOpen()) << "the match waits for the player who left during the video";
    EXPECT_EQ(timeScale(), 0);
    EXPECT_FALSE(MatchManager::instance(*game)->speedBoostActive());
}

TEST_F(Presentation, TheWindowShownAgainUnderAVideoStaysPausedUntilItCloses) {
    startHiding();
    Input& input = game->slot<Input>();
    const int pad = input.connectVirtualGamepad();
    input.injectPadAxis(pad, PadAxis::LeftY, 1);  // walking with the stick when the video opens
    step();
    showVideo();
    step();
    EXPECT_EQ(input.leftStick(), Vec2(0)) << "the stick is let go under the video";
    // Only minimising and restoring are sent, with no focus loss, so no popup takes over the pause
    // and closing the video brings the time scale back to 1.
    window(SDL_WINDOWEVENT_MINIMIZED);
    step(2);
    window(SDL_WINDOWEVENT_RESTORED);
    step(2);
    EXPECT_EQ(timeScale(), 0) << "the video still covers the match";
    ASSERT_TRUE(game->slot<AdNetwork>().pressClose());
    step(2);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(Presentation, KeysAnswerTheVideoAndThePurchaseDialog) {
    startHiding();
    showVideo();
    tap(SDL_SCANCODE_RETURN);
    step();
    EXPECT_TRUE(game->slot<AdNetwork>().overlayShowing()) << "Enter never throws a reward away";
    // The rewarded video is set to 1 s and 70 frames last about 1.17 s, so the same Enter that was
    // ignored before now closes it and the boost starts.
    step(70);  // the video's second runs out: its reward
    tap(SDL_SCANCODE_RETURN);
    step(3);
    EXPECT_FALSE(game->slot<AdNetwork>().overlayShowing());
    EXPECT_TRUE(MatchManager::instance(*game)->speedBoostActive());
    EXPECT_EQ(timeScale(), 1);

    tap(SDL_SCANCODE_ESCAPE);  // the settings
    step();
    ASSERT_TRUE(popupOpen());
    Purchases& store = game->slot<Purchases>();
    // The dialog opens on top of the popup, and a key must reach only the topmost of them: Escape
    // cancels the purchase and leaves the popup open.
    settings->buyAdRemoval();
    ASSERT_TRUE(store.dialogShowing());
    tap(SDL_SCANCODE_ESCAPE);
    step(2);
    EXPECT_FALSE(store.dialogShowing());
    EXPECT_TRUE(popupOpen()) << "Esc answered the dialog, not the popup under it";
    EXPECT_EQ(Ads::instance(*game)->adsRemoved, 0);
    settings->buyAdRemoval();
    // The dialog is up as soon as buyAdRemoval returns, so Space can confirm it without a frame in
    // between.
    tap(SDL_SCANCODE_SPACE);
    step(2);
    EXPECT_FALSE(store.dialogShowing());
    EXPECT_EQ(Ads::instance(*game)->adsRemoved, 1);
    EXPECT_EQ(timeScale(), 0) << "the popup still holds the pause";
}

}  // namespace
