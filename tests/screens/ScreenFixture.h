#pragma once
// The game scene's screens as the app builds them, around a match manager, the switcher, the
// level loader, the shared sounds, the look camera and the ads wrapper. Rewarded videos are
// never ready (so a request is refused at once), unless a test lets them fill; a granted
// reward is what the wrapper does with it: the stored callback called with true.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/ScreenBuilders.h"
#include "characters/Character.h"
#include "core/MatchFixture.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelLoader.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/ui/Button.h"
#include "player/LookCamera.h"
#include "profile/PlayerProfile.h"
#include "screens/LobbyScreen.h"
#include "screens/LoseScreen.h"
#include "screens/MatchHud.h"
#include "screens/MultiplierNeedle.h"
#include "screens/SettingsPopup.h"
#include "screens/TutorialScreen.h"
#include "screens/WinScreen.h"
#include "services/Ads.h"
#include "services/Sounds.h"
#include "support/Tuning.h"

struct ScreenFixture : ::testing::Test {
    static constexpr float kDt = 0.125f;  // exact in binary: frame times add up without rounding

    std::unique_ptr<platform::Game> game = std::make_unique<platform::Game>(MatchFixture::quiet());
    MatchManager* gm = nullptr;
    ScreenSwitcher* panel = nullptr;
    LevelLoader* loader = nullptr;
    Sounds* sounds = nullptr;
    Ads* ads = nullptr;
    LookCamera* look = nullptr;
    app::ui::GameScreens ui;

    void SetUp() override {}

    /// Builds the scene; `rewardedFill` lets rewarded videos load. Runs the first frame.
    void build(float rewardedFill = 0) {
        platform::Game& g = *game;
        platform::AdNetworkConfig ads_{};
        ads_.banner = {0.25f, 1, 0};
        ads_.interstitial = {0.25f, 0, 0};
        ads_.rewarded = {0.25f, rewardedFill, 0};
        ads_.rewardedSeconds = 1;
        g.slot<platform::AdNetwork>().setConfig(ads_);
        g.slot<platform::NetworkReachability>().setSource([] {
            return std::vector<platform::NetworkInterface>{{"eth0", true, true, false}};
        });
        g.slot<platform::Analytics>().setAnalyticsCollectionEnabled(true);
        g.createObject("PlayerProfile").addComponent<PlayerProfile>();
        sounds = &MatchFixture::makeSounds(g);
        ads = &g.createObject("AdMediationManager").addComponent<Ads>();
        platform::SceneObject& managers = g.createObject("GameManager");
        gm = &managers.addComponent<MatchManager>();
        testsupport::tune(*gm, [](MatchTuning& t) {
            t.hidingTime = 10;
            t.matchTime = 60;
            t.speedUpTime = 10;
            t.baseMoveSpeed = 5;
        });
        panel = &managers.addComponent<ScreenSwitcher>();
        platform::SceneObject& level = g.createObject("LoadLevel");
        loader = &level.addComponent<LevelLoader>();
        loader->levelCount = 20;
        platform::SceneObject& body = g.createObject("playerBody");
        body.transform().setPosition({3, 0, 4});
        platform::SceneObject& eye = g.createObject("posCameraFirstPersion", &body);
        eye.transform().setLocalPosition({0, 1.6f, 0});
        look = &g.createObject("Look").addComponent<LookCamera>();
        look->cameraPoint = &eye.transform();
        look->character = &body.transform();

        platform::SceneObject& canvas = g.createObject("Canvas");
        ui = app::ui::buildGameScreens(g, canvas, *gm, loader);
        app::ui::registerScreens(*panel, ui);
        g.step(kDt);
        clearEvents();
    }

    /// The hiders of the level in the match manager's list, as they register themselves. They
    /// stay asleep (their objects inactive): these tests are about the screens, not the AI.
    void addHiders(int count) {
        platform::SceneObject& asleep = game->createObject("hiders");
        asleep.setActive(false);
        for (int i = 0; i < count; ++i) {
            auto& c = game->createObject("hider", &asleep).addComponent<Character>();
            c.isHider = true;
            gm->addHider(&c);
        }
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            game->step(kDt);
    }
    void run(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f)); }

    PlayerProfile::Profile& profile() { return PlayerProfile::profile(*game); }
    /// Analytics events sent since the last clearEvents().
    std::vector<std::string> events() {
        const auto all = game->slot<platform::Analytics>().eventNames();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end()};
    }
    void clearEvents() { seen_ = game->slot<platform::Analytics>().eventNames().size(); }
    int count(const std::string& name) {
        const auto e = events();
        return static_cast<int>(std::count(e.begin(), e.end(), name));
    }

    ScreenId shownScreen() const {
        const auto roots = ui.switcherScreens();
        for (int i = 0; i < 4; ++i)
            if (roots[static_cast<std::size_t>(i)]->activeSelf()) return static_cast<ScreenId>(i);
        return static_cast<ScreenId>(-1);
    }
    /// The button on the face of the button `path` under `root`.
    static platform::Button& buttonAt(platform::SceneObject& root, const std::string& path) {
        platform::SceneObject* o = root.find(path + "/face");
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<platform::Button>();
    }
    /// True when `source` started playing in the frame just run.
    static bool playedNow(const platform::AudioSource* source) {
        return source && source->isPlaying() && source->time() < 1e-6f;
    }
    /// A granted rewarded video: the wrapper calls the stored callback with true.
    void grantReward() {
        ASSERT_TRUE(ads->rewardCallback) << "nothing asked for a video";
        ads->rewardCallback(true);
    }

private:
    std::size_t seen_ = 0;
};
