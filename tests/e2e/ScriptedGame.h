#pragma once
// The whole game as the binary runs it (start-up scene, game scene, shop), played through
// the platform's input: clicks at the centre of the real screen buttons, movement keys. The
// frame time is fixed and the seed set, so every script plays the same match every time; ads
// load and close quickly (headless, nobody is there to press close). A script may arrange the
// world (blind the seekers, walk a hider into a cone) to reach the ending it is about.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "perception/VisionCone.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SdkOverlays.h"
#include "platform/ui/UiRect.h"
#include "profile/PlayerProfile.h"
#include "screens/MatchHud.h"
#include "support/Tuning.h"

struct ScriptedGame : ::testing::Test {
    static constexpr float kDt = 1.0f / 30;  // [s]

    std::unique_ptr<platform::Game> game;
    /// The screens in the order they came up: Lobby, Tutorial, GamePlay, Win, Lose, Shop.
    std::vector<std::string> screens;

    /// Starts a fresh installation with `gold` in the balance; returns once the lobby shows.
    void start(int gold = 0, std::uint64_t seed = 11) {
        platform::GameOptions o;
        o.logToConsole = false;
        o.assetsDir = GRUBBLE_TEST_ASSETS;
        o.seed = seed;
        game = std::make_unique<platform::Game>(o);
        if (gold) game->prefs().setInt("GoldPlayer", gold);
        auto& ads = game->slot<platform::AdNetwork>();
        platform::AdNetworkConfig c = *platform::AdNetworkConfig::fromFlag("always", ads.config());
        c.banner.latency = c.interstitial.latency = c.rewarded.latency = 0.2f;
        c.interstitialSeconds = c.rewardedSeconds = 0.5f;
        c.autoClose = true;
        ads.setConfig(c);
        game->slot<platform::Analytics>().deliverOnNextFrame(true);
        app::registerScenes(*game);
        game->scenes().load("Startup");
        ASSERT_TRUE(stepUntil([&] { return screen() == "Lobby" && gm() && !gm()->hiders().empty(); }, 30))
            << "the lobby never came up";
        screens = {"Lobby"};
    }

    MatchManager* gm() { return MatchManager::instance(*game); }
    PlayerProfile::Profile& profile() { return PlayerProfile::profile(*game); }
    int saved(const std::string& key) { return game->prefs().getInt(key); }
    std::vector<std::string> events() { return game->slot<platform::Analytics>().eventNames(); }
    platform::Input& input() { return game->slot<platform::Input>(); }
    bool shows(const char* name) { return game->findObject(name) != nullptr; }

    std::string screen() {
        if (game->scenes().activeScene() == "SceneShop") return "Shop";
        if (shows("TutorialScreen")) return "Tutorial";
        if (shows("WinScreen")) return "Win";
        if (shows("LoseScreen")) return "Lose";
        if (shows("MatchHud")) return "GamePlay";
        if (shows("LobbyScreen")) return "Lobby";
        return "none";
    }

    void step() {
        game->step(kDt);
        const std::string now = screen();
        if (screens.empty() || screens.back() != now) screens.push_back(now);
    }
    /// Steps until `done` holds, at most `seconds` of game time; `each` runs before every frame.
    bool stepUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) + 1; ++i) {
            if (done()) return true;
            if (each) each();
            step();
        }
        return done();
    }
    void run(double seconds) {
        stepUntil([] { return false; }, seconds);
    }

    /// A click at the centre of the button object `name` now on screen, as a person makes it:
    /// once no ad covers the screen.
    void click(const std::string& name, platform::SceneObject* under = nullptr) {
        ASSERT_TRUE(stepUntil([&] { return !platform::sdkOverlayShowing(*game); }, 5)) << "an ad stays up";
        platform::SceneObject* o = under ? under->find(name) : game->findObject(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name << " is not on the screen";
        auto* rect = o->getComponent<platform::UiRect>();
        ASSERT_NE(rect, nullptr) << name;
        input().injectClick(rect->screenRect().center());
        step();  // latched and handled
        step();
    }

    /// From the lobby into a match on `side` ("btnHide", "btnSeek"), confirming the tutorial,
    /// with a hiding countdown and a match timer of these lengths [s].
    void play(const char* side, float hide = 2, float timer = 8) {
        testsupport::tune(*gm(), [hide](MatchTuning& t) { t.hidingTime = hide; });
        click(side);
        if (screen() == "Tutorial") click("btnOK");
        ASSERT_EQ(screen(), "GamePlay");
        ASSERT_TRUE(stepUntil([&] { return gm()->seekersHunting(); }, hide + 2)) << "the hunt never started";
        // The level's own timer is a minute or more; the scripts need less.
        MatchHud::instance(*game)->matchTimeLeft = timer;
    }
    bool decided() { return gm()->resultDecided(); }
    bool onResult() { return screen() == "Win" || screen() == "Lose"; }

    Character& player() { return *gm()->playerCharacter(); }
    std::vector<Character*> hiders() {
        std::vector<Character*> out;
        for (auto& h : gm()->hiders())
            if (h) out.push_back(h.get());
        return out;
    }
    static VisionCone& coneOf(Character& seeker) { return *seeker.seekerCones->getComponent<VisionCone>(); }
    void blindSeekers() {
        for (auto& s : gm()->seekers())
            if (s) coneOf(*s).setEnabled(false);
    }
    /// Puts `hider` in the middle of the seeker's cone, where nothing can hide it.
    static void intoCone(Character& hider, Character& seeker) {
        const VisionCone& cone = coneOf(seeker);
        platform::Vec3 ahead = cone.transform().forward();
        ahead.y = 0;
        const platform::Vec3 at = cone.transform().position() + glm::normalize(ahead) * (cone.visionRange * 0.4f);
        hider.transform().setPosition({at.x, hider.transform().position().y, at.z});
    }
    Character* anAiSeeker() {
        for (auto& s : gm()->seekers())
            if (s && !s->isPlayer && s->object().activeInHierarchy()) return s.get();
        return nullptr;
    }
    int count(const std::string& name) {
        const auto e = events();
        return static_cast<int>(std::count(e.begin(), e.end(), name));
    }
};
