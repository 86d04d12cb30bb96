// The game scene as the game starts it: what a restart brings back from the saves from the
// first frame on, and what the result sequence does while the player holds the match, driven
// by the keys a player presses.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/GameScene.h"
#include "core/MatchManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/AdNetwork.h"
#include "profile/PlayerProfile.h"
#include "screens/SettingsPopup.h"
#include "services/Ads.h"
#include "services/Sounds.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// A data dir of its own, removed at the end.
struct DataDir {
    DataDir() : path(std::filesystem::temp_directory_path() / ("grubble-startup-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~DataDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

/// The game on `data`, its main scene built (in the load's frame) and its first frame run.
std::unique_ptr<Game> startGame(const std::filesystem::path& data) {
    GameOptions o = testsupport::quiet();
    o.dataDir = data;
    auto game = std::make_unique<Game>(o);
    app::registerScenes(*game);
    game->scenes().load("GameScene");
    game->step(kDt);
    game->step(kDt);
    return game;
}

void run(Game& game, float seconds) {
    for (float t = 0; t < seconds; t += kDt)
        game.step(kDt);
}

void press(Game& game, Key key) {
    game.slot<Input>().injectKey(key, true);
    game.step(kDt);
    game.slot<Input>().injectKey(key, false);
    game.step(kDt);
}

bool shown(Game& game, const char* screen) {
    const SceneObject* o = game.findObject(screen);
    return o && o->activeInHierarchy();
}

TEST(StartUp, MusicSavedOffStaysPausedFromTheFirstFrame) {
    for (int musicOff : {0, 1}) {
        SCOPED_TRACE(musicOff ? "saved off" : "saved on");
        DataDir data;
        {
            auto first = startGame(data.path);
            PlayerProfile::profile(*first).set(&PlayerProfile::Profile::musicOff, musicOff);
        }
        auto game = startGame(data.path);
        const AudioSource& music = *Sounds::instance(*game)->musicSource;
        EXPECT_EQ(music.isPlaying(), musicOff == 0) << "first frame";
        run(*game, 1);
        EXPECT_EQ(music.isPlaying(), musicOff == 0) << "a second later";
    }
}

TEST(StartUp, AdsRemovedBeforeARestartStayRemovedFromTheFirstFrame) {
    for (int removed : {0, 1}) {
        SCOPED_TRACE(removed ? "removed" : "not removed");
        DataDir data;
        {
            auto first = startGame(data.path);
            first->prefs().setInt(PlayerProfile::kAdsRemovedKey, removed);
        }
        auto game = startGame(data.path);
        const Ads& ads = *Ads::instance(*game);
        EXPECT_EQ(ads.adsRemoved, removed) << "read as the wrapper is made";
        const SettingsPopup& settings = *SettingsPopup::instance(*game);
        ASSERT_TRUE(settings.removeAdsButton);
        EXPECT_EQ(settings.removeAdsButton->activeSelf(), removed == 0) << "the popup's button, first frame";
        run(*game, 2);
        if (removed) {
            EXPECT_FALSE(game->slot<AdNetwork>().bannerShowing(ads.bannerAdUnitId));
        }
    }
}

TEST(ResultSequence, TheStagedResultWaitsWhileTheSettingsPopupIsOpen) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        DataDir data;
        auto game = startGame(data.path);
        run(*game, 0.2f);
        MatchManager& gm = *MatchManager::instance(*game);
        gm.startMatch();
        run(*game, 0.5f);
        gm.decide(win);
        run(*game, 0.5f);
        press(*game, Key::Escape);  // the settings open
        ASSERT_TRUE(SettingsPopup::instance(*game)->isOpen);
        run(*game, 6);
        EXPECT_FALSE(shown(*game, "WinScreen"));
        EXPECT_FALSE(shown(*game, "LoseScreen"));
        press(*game, Key::Escape);  // and close
        ASSERT_FALSE(SettingsPopup::instance(*game)->isOpen);
        // The 2 s (win) or 4 s (loss) of the sequence go on from where they stood.
        run(*game, win ? 1.2f : 3.2f);
        EXPECT_FALSE(shown(*game, win ? "WinScreen" : "LoseScreen")) << "not before its time";
        run(*game, 0.6f);
        EXPECT_TRUE(shown(*game, win ? "WinScreen" : "LoseScreen"));
    }
}

TEST(ResultSequence, FootstepsStopWhenTheResultIsDecided) {
    DataDir data;
    auto game = startGame(data.path);
    run(*game, 0.2f);
    MatchManager& gm = *MatchManager::instance(*game);
    gm.startMatch();
    run(*game, 0.5f);
    Input& input = game->slot<Input>();
    input.injectKey(Key::W, true);  // walking, and held on
    run(*game, 0.3f);
    AudioSource* steps = gm.footstepAudio();
    ASSERT_TRUE(steps);
    ASSERT_TRUE(steps->isPlaying()) << "walking is heard";
    gm.decide(false);
    game->step(kDt);
    EXPECT_FALSE(steps->isPlaying()) << "the decision ends the steps";
    run(*game, 1);
    EXPECT_FALSE(steps->isPlaying()) << "and the key still held starts none";
    input.injectKey(Key::W, false);
}

}  // namespace
