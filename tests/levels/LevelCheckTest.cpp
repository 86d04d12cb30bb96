#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "levels/LevelCheck.h"
#include "platform/core/Game.h"
#include "support/QuietOptions.h"

namespace {

platform::GameOptions quiet() {
    platform::GameOptions o = testsupport::quiet();
    o.assetsDir = GRUBBLE_TEST_ASSETS;
    return o;
}

nlohmann::json yard() {
    return nlohmann::json::parse(R"({
      "timeGamePlayOfLevel": 60, "offsetWin": 1, "colorLightMap": [1, 1, 1],
      "rangeFoward": 5, "radiusRadaFollowPlayerOfGrubble": 8,
      "floors": [{"center": [0, -0.1, 0], "size": [20, 0.2, 20]}],
      "obstacles": [{"kind": "crate", "center": [3, 0.65, 3], "size": [2, 1.3, 2]}],
      "patrolPoints": [[5, 0, -5], [-5, 0, 5]],
      "hiders": [{"position": [0, 0, -6]}, {"position": [1.5, 0, -6]}],
      "seekers": {
        "blue": {"position": [-2, 0, 6], "radiusGrubble": 6, "timeGrubbleFollowPlayer": 5, "visionRange": 6, "visionAngle": 30},
        "pink": {"position": [2, 0, 6], "radiusGrubble": 6, "timeGrubbleFollowPlayer": 5, "visionRange": 6, "visionAngle": 30}
      }
    })");
}

LevelCheckReport check(const nlohmann::json& j) {
    platform::Game game(quiet());
    auto parsed = parseLevelTemplate(j.dump(), "test.json");
    EXPECT_TRUE(std::holds_alternative<LevelTemplateData>(parsed));
    return checkLevel(game, std::get<LevelTemplateData>(parsed));
}

TEST(LevelCheck, FindsWhatWouldSpoilAMatch) {
    EXPECT_TRUE(check(yard()).ok());
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"a hider in a crate",
         [](auto& j) {
             j["hiders"][1]["position"] = {3.2, 0, 3};
         },
         "hider 1 at (3.2, 0.0, 3.0)"},
        {"a seeker off the floor",
         [](auto& j) {
             j["seekers"]["pink"]["position"] = {30, 0, 0};
         },
         "the pink seeker at (30.0, 0.0, 0.0) is off the navmesh"},
        {"a patrol point on an island",
         [](auto& j) {
             j["floors"].push_back({{"center", {40, -0.1, 0}}, {"size", {8, 0.2, 8}}});
             j["patrolPoints"].push_back({40, 0, 0});
         },
         "patrol point 2 at (40.0, 0.0, 0.0) cannot be reached from hider 0"},
        {"one place to patrol",
         [](auto& j) {
             j["patrolPoints"][1] = {5.1, 0, -5};
         },
         "fewer than two distinct patrol points"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = yard();
        c.damage(j);
        const LevelCheckReport r = check(j);
        ASSERT_FALSE(r.ok()) << c.what;
        bool found = false;
        for (const auto& p : r.problems)
            found |= p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << r.problems.front();
    }
}

TEST(LevelCheck, EveryShippedLevelPasses) {
    platform::Game game(quiet());
    const int count = countLevelTemplates(game);
    ASSERT_GE(count, 12);
    for (int n = 1; n <= count; ++n) {
        const std::string file = "Level/Level" + std::to_string(n) + ".json";
        auto parsed = parseLevelTemplate(game.resources().readText(file).value_or(""), file);
        ASSERT_TRUE(std::holds_alternative<LevelTemplateData>(parsed)) << std::get<LevelError>(parsed).message;
        const auto& level = std::get<LevelTemplateData>(parsed);
        const LevelCheckReport r = checkLevel(game, level);
        EXPECT_TRUE(r.ok()) << file << ": " << (r.ok() ? "" : r.problems.front());
        EXPECT_GE(level.hiders.size(), 5u) << file;
        EXPECT_LE(level.hiders.size(), 9u) << file;
    }
}

}  // namespace
