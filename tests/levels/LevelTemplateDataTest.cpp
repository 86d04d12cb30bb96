/*
 * Feeds JSON text to parseLevelTemplate and checks both alternatives of the variant it returns:
 * the filled data for a good level, a LevelError for a bad one. One complete level serves as the
 * base. The first test reads it back, and the rejection table spoils a new copy of it for each
 * case, so that every error comes from a single fault. The last test skips the base and passes raw
 * text, since a serialised JSON value could not carry a syntax error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "levels/LevelTemplateData.h"

namespace {

// Several numbers here sit next to a limit that the rejection cases step over: two hiders with
// offsetWin 1, so raising it to 2 fails, and two patrol points, so erasing one fails. Change them
// only together with those cases.
nlohmann::json validLevel() {
    return nlohmann::json::parse(R"({
      "name": "Yard",
      "timeGamePlayOfLevel": 60, "offsetWin": 1, "colorLightMap": [1, 0.9, 0.8],
      "rangeFoward": 5, "radiusRadaFollowPlayerOfGrubble": 8,
      "floors": [{"center": [0, -0.1, 0], "size": [20, 0.2, 20]}],
      "obstacles": [{"kind": "crate", "center": [2, 0.5, 2], "size": [1, 1, 1], "yaw": 30}],
      "puddles": [{"center": [-3, 0, 3], "radius": 1.5, "color": [0.2, 0.4, 1, 1]}],
      "gold": [{"position": [4, 0.5, -4], "goldPlus": 25}],
      "patrolPoints": [[5, 0, 5], [-5, 0, -5]],
      "hiders": [{"position": [0, 0, -6]}, {"position": [1, 0, -6], "yaw": 90}],
      "seekers": {
        "blue": {"position": [0, 0, 6], "radiusGrubble": 6, "timeGrubbleFollowPlayer": 5, "visionRange": 6, "visionAngle": 30},
        "pink": {"position": [2, 0, 6], "radiusGrubble": 6, "timeGrubbleFollowPlayer": 5, "visionRange": 6, "visionAngle": 45}
      }
    })");
}

TEST(LevelTemplate, AValidFileReadsEveryValue) {
    auto parsed = parseLevelTemplate(validLevel().dump(), "Level/Level1.json");
    // The message after << is evaluated only when the assertion fails. On success the variant
    // holds no LevelError, and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<LevelTemplateData>(parsed)) << std::get<LevelError>(parsed).message;
    const auto& d = std::get<LevelTemplateData>(parsed);
    EXPECT_EQ(d.name, "Yard");
    EXPECT_FLOAT_EQ(d.matchTime, 60);
    EXPECT_EQ(d.hidersSpared, 1);
    EXPECT_FLOAT_EQ(d.lightColor.b, 0.8f);
    EXPECT_FLOAT_EQ(d.lightColor.a, 1.0f) << "alpha defaults to 1";
    ASSERT_EQ(d.obstacles.size(), 1u);
    EXPECT_EQ(d.obstacles[0].kind, LevelBox::Kind::Crate);
    EXPECT_FLOAT_EQ(d.obstacles[0].yaw, 30);
    // The file gives colour channels from 0 to 1, while the footprint colour holds bytes, so the
    // blue 1 reads back as 255.
    EXPECT_EQ(d.puddles[0].footprintColor.b, 255);
    EXPECT_EQ(d.gold[0].goldValue, 25);
    EXPECT_EQ(d.patrolPoints.size(), 2u);
    EXPECT_EQ(d.hiders.size(), 2u);
    // The blue seeker has 30 here, so a mix-up of the two seekers would show.
    EXPECT_FLOAT_EQ(d.pinkSeeker.visionAngle, 45);
}

TEST(LevelTemplate, BadFilesAreRejectedWithTheirPath) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* message;  // expected after "Level/Level7.json: "
    };
    const Case cases[] = {
        {"missing field", [](auto& j) { j.erase("offsetWin"); }, "$.offsetWin: is missing"},
        {"wrong type", [](auto& j) { j["timeGamePlayOfLevel"] = "sixty"; }, "$.timeGamePlayOfLevel: must be a number"},
        {"not an integer", [](auto& j) { j["offsetWin"] = 1.5; }, "$.offsetWin: must be an integer"},
        {"one patrol point", [](auto& j) { j["patrolPoints"].erase(1); },
         "$.patrolPoints: must hold at least two points"},
        {"nested bad value", [](auto& j) { j["seekers"]["pink"]["radiusGrubble"] = -1; },
         "$.seekers.pink.radiusGrubble: must be between 0.5 and 100"},
        {"bad vector",
         [](auto& j) {
             // A braced list of plain numbers becomes a JSON array, here one element short of a
             // position.
             j["hiders"][1]["position"] = {1, 2};
         },
         "$.hiders[1].position: must be an array of 3 numbers"},
        {"bad vector element", [](auto& j) { j["obstacles"][0]["center"][2] = nullptr; },
         "$.obstacles[0].center[2]: must be a number"},
        {"unknown obstacle kind", [](auto& j) { j["obstacles"][0]["kind"] = "sofa"; },
         "$.obstacles[0].kind: must be one of wall, crate, pillar, furniture, shelf, tree, bush, table"},
        {"flat box", [](auto& j) { j["obstacles"][0]["size"][1] = 0; }, "$.obstacles[0].size: must be positive"},
        {"goal out of reach", [](auto& j) { j["offsetWin"] = 2; },
         "$.offsetWin: must be smaller than the number of hiders"},
        {"no hiders", [](auto& j) { j["hiders"] = nlohmann::json::array(); }, "$.hiders: must hold at least one hider"},
        {"not an object", [](auto& j) { j["seekers"] = 3; }, "$.seekers: must be an object"},
        {"colour out of range", [](auto& j) { j["colorLightMap"][0] = 2; },
         "$.colorLightMap[0]: must be between 0 and 1"},
        {"ten thousand hiders",
         [](auto& j) {
             // The list is emptied first, so it ends with exactly 10000 well-formed hiders and
             // only their count is wrong.
             j["hiders"] = nlohmann::json::array();
             for (int i = 0; i < 10000; ++i)
                 j["hiders"].push_back({{"position", {0, 0, 0}}});
         },
         "$.hiders: must hold at most 32 items"},
        {"a list too long to place",
         [](auto& j) { j["obstacles"] = std::vector<nlohmann::json>(1001, j["obstacles"][0]); },
         "$.obstacles: must hold at most 1000 items"},
    };
    for (const Case& c : cases) {
        // Each case starts from an undamaged level, otherwise an earlier fault could be reported
        // in place of the one under test.
        nlohmann::json j = validLevel();
        c.damage(j);
        auto parsed = parseLevelTemplate(j.dump(), "Level/Level7.json");
        ASSERT_TRUE(std::holds_alternative<LevelError>(parsed)) << c.what;
        // The whole text is compared, so a change to the wording, the JSON path or the file prefix
        // fails here.
        EXPECT_EQ(std::get<LevelError>(parsed).message, std::string("Level/Level7.json: ") + c.message) << c.what;
    }
}

TEST(LevelTemplate, BrokenJsonNamesTheFileAndThePlace) {
    // The stray word stands on the third line of the text, which is the line the message has to
    // name.
    auto parsed = parseLevelTemplate("{\n  \"offsetWin\": 1,\n  oops\n}", "Level/Level2.json");
    ASSERT_TRUE(std::holds_alternative<LevelError>(parsed));
    const std::string& m = std::get<LevelError>(parsed).message;
    // rfind with position 0 tests for a prefix, which leaves the rest of the parser's message
    // free.
    EXPECT_EQ(m.rfind("Level/Level2.json: not valid JSON: line 3", 0), 0u) << m;
    EXPECT_TRUE(std::holds_alternative<LevelError>(parseLevelTemplate("", "Level/Level2.json")));
    // An empty array is valid JSON, so this is refused for its shape and not for its syntax.
    EXPECT_TRUE(std::holds_alternative<LevelError>(parseLevelTemplate("[]", "Level/Level2.json")));
}

}  // namespace
