#include <gtest/gtest.h>

#include "app/GameConfig.h"
#include "app/GameScene.h"
#include "core/ScreenSwitcher.h"
#include "core/MatchManager.h"
#include "levels/LevelLoader.h"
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
    EXPECT_FLOAT_EQ(gm->hidingTime, 10.0f) << "tuning from config/game.json";
    EXPECT_TRUE(game.findObject("PanelLobby")->activeSelf());
    EXPECT_FALSE(game.findObject("PanelPlayGame"));

    Ref<MatchManager> oldManager(gm);
    const std::size_t roots = game.roots().size();
    game.scenes().load("GameScene");  // back from the shop
    game.step(1.0f / 60);
    game.step(1.0f / 60);
    EXPECT_EQ(Sounds::instance(game), sounds) << "the kept managers are not made again";
    EXPECT_EQ(game.roots().size(), roots);
    EXPECT_NE(MatchManager::instance(game), nullptr);
    EXPECT_FALSE(oldManager) << "the scene's own managers are made anew";
}

TEST(GameConfig, ReadsValuesAndRejectsBadOnes) {
    std::string error;
    GameConfig c = GameConfig::parse(R"({"timeHide": 12.5, "goldGiveRevival": 7})", error);
    EXPECT_TRUE(error.empty());
    EXPECT_FLOAT_EQ(c.hidingTime, 12.5f);
    EXPECT_EQ(c.goldPerRescue, 7);
    EXPECT_FLOAT_EQ(c.playerMoveSpeed, 5.0f) << "missing values keep their built-in value";

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"{\"timeHide\": \"ten\"}", "config/game.json: $.timeHide: must be a number"},
        {"{\"goldGiveRevival\": 2.5}", "config/game.json: $.goldGiveRevival: must be an integer"},
        {"{\"timeHide\": -1}", "config/game.json: $.timeHide: must be between"},
        {"[1, 2]", "config/game.json: not a JSON object"},
        {"{oops", "config/game.json: not a JSON object"},
    };
    for (const Bad& b : bad) {
        GameConfig d = GameConfig::parse(b.text, error);
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << b.text << " -> " << error;
        EXPECT_FLOAT_EQ(d.hidingTime, 10.0f) << "a bad file leaves every built-in value";
    }
}

}  // namespace
