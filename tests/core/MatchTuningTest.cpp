#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/MatchTuning.h"
#include "platform/core/Game.h"
#include "support/QuietOptions.h"

namespace {

TEST(MatchTuning, ReadsValuesAndRejectsBadOnes) {
    std::string error;
    MatchTuning c = MatchTuning::parse(R"({"timeHide": 12.5, "goldGiveRevival": 7})", error);
    EXPECT_TRUE(error.empty());
    EXPECT_FLOAT_EQ(c.hidingTime, 12.5f);
    EXPECT_EQ(c.goldPerRescue, 7);
    EXPECT_FLOAT_EQ(c.baseMoveSpeed, 5.0f) << "missing values keep their built-in value";

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"{\"timeHide\": \"ten\"}", "config/game.json: $.timeHide: must be a number"},
        {"{\"goldGiveRevival\": 2.5}", "config/game.json: $.goldGiveRevival: must be an integer"},
        {"{\"timeHide\": -1}", "config/game.json: $.timeHide: must be between"},
        {"{\"timeHide\": 12, \"speedRotatePlayer\": 0}", "config/game.json: $.speedRotatePlayer: must be between"},
        {"[1, 2]", "config/game.json: not a JSON object"},
        {"{oops", "config/game.json: not a JSON object"},
    };
    for (const Bad& b : bad) {
        MatchTuning d = MatchTuning::parse(b.text, error);
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << b.text << " -> " << error;
        EXPECT_FLOAT_EQ(d.hidingTime, 10.0f) << "a bad file leaves every built-in value";
    }
}

TEST(MatchTuning, TheBuiltInValuesAreTheShippedOnes) {
    // Every key is in the shipped file, so parsing it leaves no built-in value unread.
    platform::GameOptions options = testsupport::quiet();
    options.assetsDir = GRUBBLE_TEST_ASSETS;
    platform::Game game(options);
    const MatchTuning shipped = MatchTuning::load(game);
    const MatchTuning builtIn;
    EXPECT_EQ(shipped.goldPerRescue, builtIn.goldPerRescue);
    EXPECT_FLOAT_EQ(shipped.hidingTime, builtIn.hidingTime);
    EXPECT_FLOAT_EQ(shipped.footprintTime, builtIn.footprintTime);
    EXPECT_FLOAT_EQ(shipped.invisibleTime, builtIn.invisibleTime);
    EXPECT_FLOAT_EQ(shipped.speedUpTime, builtIn.speedUpTime);
    EXPECT_FLOAT_EQ(shipped.baseMoveSpeed, builtIn.baseMoveSpeed);
    EXPECT_FLOAT_EQ(shipped.defaultLookSensitivity, builtIn.defaultLookSensitivity);
    EXPECT_FLOAT_EQ(shipped.playerGravity, builtIn.playerGravity);
    EXPECT_FLOAT_EQ(shipped.idleTimeBeforeSeekerSent, builtIn.idleTimeBeforeSeekerSent);
    EXPECT_FLOAT_EQ(shipped.arrowScaleDistance, builtIn.arrowScaleDistance);
}

TEST(MatchTuning, LoadsTheAssetsFileAndKeepsTheBuiltInValuesWithoutOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("grubble-tuning-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config");
    platform::GameOptions options = testsupport::quiet();
    options.assetsDir = dir;
    {
        platform::Game game(options);
        EXPECT_FLOAT_EQ(MatchTuning::load(game).hidingTime, 10.0f) << "no file: the built-in values";
    }
    std::ofstream(dir / "config" / "game.json") << R"({"timeHide": 4, "distancePlayerWithGrubble": 20})";
    {
        platform::Game game(options);
        const MatchTuning t = MatchTuning::load(game);
        EXPECT_FLOAT_EQ(t.hidingTime, 4.0f);
        EXPECT_FLOAT_EQ(t.arrowScaleDistance, 20.0f);
        EXPECT_EQ(t.goldPerRescue, 10);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
