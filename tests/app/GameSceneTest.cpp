#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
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
    EXPECT_FLOAT_EQ(gm->tuning().hidingTime, 10.0f) << "tuning from config/game.json";
    EXPECT_TRUE(game.findObject("LobbyScreen")->activeSelf());
    EXPECT_FALSE(game.findObject("MatchHud"));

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

}  // namespace
