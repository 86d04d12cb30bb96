/*
 * Checks how match settings are read from JSON, first from text handed straight to parse, then
 * from config/game.json through a running Game. A parse gives back a full set of values, where a
 * missing or refused key leaves the built-in one standing, and puts one line per refused value in
 * the caller's list. One list is reused from call to call, so the tests depend on parse starting
 * it afresh. The loading tests use the shipped assets and a scratch folder they fill themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/MatchTuning.h"
#include "platform/core/Game.h"
#include "support/QuietOptions.h"

namespace {

TEST(MatchTuning, ReadsValuesAndRejectsEachBadOneAlone) {
    std::vector<std::string> errors;
    MatchTuning c = MatchTuning::parse(R"({"timeHide": 12.5, "goldGiveRevival": 7})", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(c.hidingTime, 12.5f);
    EXPECT_EQ(c.goldPerRescue, 7);
    EXPECT_FLOAT_EQ(c.baseMoveSpeed, 5.0f) << "missing values keep their built-in value";

    struct Bad {
        const char* value;    // the bad value of timeHide or goldGiveRevival, beside good ones
        const char* message;  // the line logged for it
    };
    // 4294967306 is 2^32 + 10, which cut to 32 bits would read as 10, the same as the built-in
    // value. Only the logged range message shows that it was refused and not wrapped. Likewise
    // 1e300 is a valid double but far beyond what a float can hold.
    const Bad bad[] = {
        {R"("timeHide": "ten")", "config/game.json: $.timeHide: must be a number"},
        {R"("goldGiveRevival": 2.5)", "config/game.json: $.goldGiveRevival: must be an integer"},
        {R"("goldGiveRevival": 4294967306)", "config/game.json: $.goldGiveRevival: must be between 0 and 100000"},
        {R"("timeHide": -1)", "config/game.json: $.timeHide: must be between"},
        {R"("timeHide": 1e300)", "config/game.json: $.timeHide: must be between"},
    };
    for (const Bad& b : bad) {
        // The good keys come after the bad one, so the parser has to carry on past the fault to
        // reach them. The first case becomes {"timeHide": "ten", "speedMovePlayer": 7,
        // "gravityPlayer": 30}.
        const std::string text = std::string("{") + b.value + R"(, "speedMovePlayer": 7, "gravityPlayer": 30})";
        MatchTuning d = MatchTuning::parse(text, errors);
        // Still one on the second and later rounds, which holds only if parse clears the lines of
        // the call before. It is an ASSERT because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << text;
        // rfind with position 0 can match only at the start, so this tests a prefix and the limits
        // after "must be between" may be left out of the table.
        EXPECT_EQ(errors[0].rfind(b.message, 0), 0u) << text << " -> " << errors[0];
        EXPECT_FLOAT_EQ(d.hidingTime, 10.0f) << "the bad value keeps its built-in value";
        EXPECT_EQ(d.goldPerRescue, 10);
        EXPECT_FLOAT_EQ(d.baseMoveSpeed, 7.0f) << "and the rest of the file applies";
        EXPECT_FLOAT_EQ(d.playerGravity, 30.0f);
    }
    // A null is a bad value, not a missing one: it and the zero speed make the two lines, while
    // timeSpeedUp beside them still applies.
    MatchTuning two = MatchTuning::parse(R"({"timeHide": null, "speedRotatePlayer": 0, "timeSpeedUp": 3})", errors);
    EXPECT_EQ(errors.size(), 2u) << "one line per bad value";
    EXPECT_FLOAT_EQ(two.speedUpTime, 3.0f);
    // The first text is valid JSON of the wrong kind and the second does not parse at all; both
    // end in the same single message.
    for (const char* text : {"[1, 2]", "{oops"}) {
        MatchTuning d = MatchTuning::parse(text, errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("config/game.json: not a JSON object", 0), 0u) << errors[0];
        EXPECT_FLOAT_EQ(d.hidingTime, 10.0f);
    }
}

TEST(MatchTuning, GravityPullsDownWrittenWithEitherSign) {
    std::vector<std::string> errors;
    EXPECT_FLOAT_EQ(MatchTuning::parse(R"({"gravityPlayer": -9.81})", errors).playerGravity, 9.81f);
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(MatchTuning::parse(R"({"gravityPlayer": 9.81})", errors).playerGravity, 9.81f);
}

TEST(MatchTuning, TheBuiltInValuesAreTheShippedOnes) {
    // Every key is in the shipped file, so parsing it leaves no built-in value unread.
    platform::GameOptions options = testsupport::quiet();
    options.assetsDir = GRUBBLE_TEST_ASSETS;
    platform::Game game(options);
    const MatchTuning shipped = MatchTuning::load(game);
    // Default construction gives the built-in values, so a number changed here or in the shipped
    // file has to be changed in the other too.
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
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("grubble-tuning-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config");
    platform::GameOptions options = testsupport::quiet();
    options.assetsDir = dir;
    {
        platform::Game game(options);
        EXPECT_FLOAT_EQ(MatchTuning::load(game).hidingTime, 10.0f) << "no file: the built-in values";
    }
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next Game reads it.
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
