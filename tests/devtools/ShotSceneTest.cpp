// Each moment the README pictures is reached, headless, by the shot helper the same way the
// screenshot runs reach it.

#include <gtest/gtest.h>

#include <functional>

#include "app/GameScene.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "devtools/shot/ShotScene.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/Purchases.h"
#include "screens/SettingsPopup.h"

using namespace platform;

namespace {

// A missing object counts as not shown, and so does an active one under an inactive parent.
bool shown(Game& game, const char* name) {
    const SceneObject* o = game.findObject(name);
    return o && o->activeInHierarchy();
}

TEST(ShotScene, EveryMomentIsReachedAndShowsWhatItsNameSays) {
    struct Case {
        const char* name;
        std::function<bool(Game&)> onScreen;
    };
    const Case cases[] = {
        {"lobby", [](Game& g) { return shown(g, "LobbyScreen"); }},
        {"tutorial", [](Game& g) { return shown(g, "TutorialScreen"); }},
        {"hiding", [](Game& g) { return shown(g, "MatchHud") && !MatchManager::instance(g)->seekersHunting(); }},
        {"cone",
         [](Game& g) {
             return MatchManager::instance(g)->seekersHunting() && MatchManager::instance(g)->matchRunning();
         }},
        {"seek",
         [](Game& g) {
             // Differs from "cone" only in asking that the player is on the seekers' side.
             const MatchManager* gm = MatchManager::instance(g);
             return gm->playerIsSeeker() && gm->seekersHunting() && gm->matchRunning();
         }},
        {"caught",
         [](Game& g) {
             // Holds only in the gap between the decision and the result screen, while the match
             // display is still up.
             const MatchManager* gm = MatchManager::instance(g);
             return gm->resultDecided() && !gm->playerCharacter()->inMatch && shown(g, "MatchHud");
         }},
        {"win", [](Game& g) { return shown(g, "WinScreen"); }},
        {"lose", [](Game& g) { return shown(g, "LoseScreen"); }},
        {"shop", [](Game& g) { return g.scenes().activeScene() == "SceneShop"; }},
        {"settings", [](Game& g) { return SettingsPopup::instance(g)->isOpen && g.time().timeScale == 0; }},
        {"video", [](Game& g) { return g.slot<AdNetwork>().overlayShowing(); }},
        {"purchase", [](Game& g) { return g.slot<Purchases>().dialogShowing(); }},
    };
    // A moment added to ShotScene without a row here fails at once. Only the counts are compared;
    // a wrong name shows up later, in the loop.
    ASSERT_EQ(std::size(cases), app::ShotScene::names().size());
    for (const Case& c : cases) {
        GameOptions o;
        o.logToConsole = false;
        o.seed = 7;
        // Each moment gets its own Game with the same seed, so no paused clock, open dialog or
        // finished match carries over to the next.
        Game game(o);
        // Works on a copy of the current settings and hands it back, so everything but the fill
        // rate stays as it was.
        AdNetworkConfig ads = game.slot<AdNetwork>().config();
        ads.rewarded.fillRate = 1;  // as --ads always
        game.slot<AdNetwork>().setConfig(ads);
        // A fixed interface list replaces the machine's own, so the outcome does not hang on the
        // network where the test runs.
        game.slot<NetworkReachability>().setSource([] {
            return std::vector<NetworkInterface>{{"eth0", true, true, false}};
        });
        auto& shot = game.createObject("ShotScene").addComponent<app::ShotScene>();
        // Chosen before the first step, so the moment is already set when frames begin to run.
        shot.choose(c.name);
        app::registerScenes(game);
        game.scenes().load("Startup");
        // The cap keeps a moment that is never reached from hanging the test: 2000 steps of 1/30 s
        // are about 67 s of stepped time.
        for (int i = 0; i < 2000 && !shot.ready; ++i)
            game.step(1.0f / 30);
        // Has to stop here on failure, since several conditions use MatchManager::instance without
        // a null check.
        ASSERT_TRUE(shot.ready) << c.name;
        EXPECT_TRUE(c.onScreen(game)) << c.name;
    }
}

}  // namespace
