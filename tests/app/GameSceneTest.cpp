/*
 * Builds the real GameScene in a quiet game and checks which managers survive a reload and where
 * the tuning values come from. The tuning tests share one path: tuningOfScene starts a game on a
 * given assets directory and returns the values in use as JSON under the keys of game.json, and
 * expectSameValues compares them with the expected file. Running it on a directory without assets
 * yields the built-in values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelLoader.h"
#include "screens/MatchHud.h"
#include "services/Ads.h"
#include "services/Sounds.h"
#include "shop/SkinCatalogue.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

using testsupport::quiet;

TEST(GameScene, BuildsTheManagersAndKeepsOneSetAcrossLoads) {
    Game game(quiet());
    app::registerScenes(game);
    game.scenes().load("GameScene");
    game.step(1.0f / 60);
    game.step(1.0f / 60);
    MatchManager* gm = MatchManager::instance(game);
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(ScreenSwitcher::instance(game), nullptr);
    EXPECT_NE(LevelLoader::instance(game), nullptr);
    EXPECT_NE(Ads::instance(game), nullptr);
    Sounds* sounds = Sounds::instance(game);
    ASSERT_NE(sounds, nullptr);
    EXPECT_FLOAT_EQ(gm->tuning().hidingTime, 10.0f) << "tuning from config/game.json";
    EXPECT_TRUE(game.findObject("LobbyScreen")->activeSelf());
    EXPECT_FALSE(game.findObject("MatchHud"));

    // A Ref turns false once its object is destroyed, which the check at the end relies on. The
    // raw gm must not be used after the reload.
    Ref<MatchManager> oldManager(gm);
    // If a kept manager were created a second time by the reload, the number of root objects would
    // grow.
    const std::size_t roots = game.roots().size();
    game.scenes().load("GameScene");  // back from the shop
    game.step(1.0f / 60);
    game.step(1.0f / 60);
    // Comparing addresses is enough here, because the kept object stays alive through the load.
    EXPECT_EQ(Sounds::instance(game), sounds) << "the kept managers are not made again";
    EXPECT_EQ(game.roots().size(), roots);
    EXPECT_NE(MatchManager::instance(game), nullptr);
    EXPECT_FALSE(oldManager) << "the scene's own managers are made anew";
}

/// Every value of game.json, as the match manager of a scene built on `assets` holds it.
nlohmann::json tuningOfScene(const std::filesystem::path& assets) {
    // Only the assets directory differs from the usual quiet options, so differences between two
    // results come from that directory.
    GameOptions options = quiet();
    options.assetsDir = assets;
    Game game(options);
    app::registerScenes(game);
    game.scenes().load("GameScene");
    game.step(1.0f / 60);
    // A reference into the manager, which dies with the local game; the JSON returned below holds
    // copies of the values.
    const MatchTuning& t = MatchManager::instance(game)->tuning();
    return {{MatchTuning::kGoldPerRescueKey, t.goldPerRescue},
            {MatchTuning::kHidingTimeKey, t.hidingTime},
            {MatchTuning::kFootprintTimeKey, t.footprintTime},
            {MatchTuning::kInvisibleTimeKey, t.invisibleTime},
            {MatchTuning::kSpeedUpTimeKey, t.speedUpTime},
            {MatchTuning::kBaseMoveSpeedKey, t.baseMoveSpeed},
            {MatchTuning::kDefaultLookSensitivityKey, t.defaultLookSensitivity},
            {MatchTuning::kPlayerGravityKey, t.playerGravity},
            {MatchTuning::kIdleTimeBeforeSeekerSentKey, t.idleTimeBeforeSeekerSent},
            {MatchTuning::kArrowScaleDistanceKey, t.arrowScaleDistance}};
}

// The fatal assertions need a function returning void, and they leave only this function, not the
// test that called it.
void expectSameValues(const nlohmann::json& scene, const nlohmann::json& file) {
    // Equal sizes together with the contains check below mean that both sides have the same keys,
    // so a value added to the file but not to tuningOfScene fails here.
    ASSERT_EQ(scene.size(), file.size()) << "every value of the file is one the game reads";
    for (const auto& [key, value] : file.items()) {
        ASSERT_TRUE(scene.contains(key)) << key;
        // Compared as float, since JSON keeps fractions as double and an exact comparison could
        // fail on rounding alone.
        EXPECT_FLOAT_EQ(scene[key].get<float>(), value.get<float>()) << key;
    }
}

TEST(GameScene, PlaysWithTheShippedGameJson) {
    std::ifstream in(std::filesystem::path(GRUBBLE_TEST_ASSETS) / "config" / "game.json");
    ASSERT_TRUE(in);
    expectSameValues(tuningOfScene(GRUBBLE_TEST_ASSETS), nlohmann::json::parse(in));
}

TEST(GameScene, PlaysWithTheGameJsonOfItsAssetsNotTheBuiltInValues) {
    // Every value differs from its built-in one: a file read and then dropped shows.
    const nlohmann::json unusual = {{"goldGiveRevival", 23},
                                    {"timeHide", 7.5},
                                    {"timeStopStep", 4.5},
                                    {"timeInvisible", 13},
                                    {"timeSpeedUp", 6.5},
                                    {"speedMovePlayer", 3.5},
                                    {"speedRotatePlayer", 2.5},
                                    {"gravityPlayer", 31},
                                    {"countDownGrubbleFollowPlayer", 2.5},
                                    {"distancePlayerWithGrubble", 17}};
    // The test never creates this directory, so no game.json is found there and the manager keeps
    // its defaults.
    const nlohmann::json builtIn = tuningOfScene(std::filesystem::temp_directory_path() / "grubble-no-assets");
    // Guards the test itself: if a default were changed to one of the unusual values, that key
    // could no longer show whether the file was used.
    for (const auto& [key, value] : unusual.items())
        ASSERT_NE(builtIn[key].get<float>(), value.get<float>()) << key << " is its built-in value";

    const auto dir = std::filesystem::temp_directory_path() / ("grubble-tuned-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, as the copy reports an
    // error on files that already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(GRUBBLE_TEST_ASSETS, dir, std::filesystem::copy_options::recursive);
    // The unnamed stream is destroyed at the end of this statement, so the file is written out and
    // closed before the scene reads it.
    std::ofstream(dir / "config" / "game.json") << unusual.dump();
    expectSameValues(tuningOfScene(dir), unusual);
    std::filesystem::remove_all(dir);
}

}  // namespace
