/*
 * Runs the level checker on templates and looks at the problems it lists and the share of floor it
 * counts as cover. The damage and cover tests start from one small yard held as JSON, change a
 * copy, pass it through the real parser and check it in a game of its own. The remaining two work
 * on files: one on the numbering of a made-up folder, the other on every template that ships. No
 * test leaves state for the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "levels/LevelCheck.h"
#include "platform/core/Game.h"
#include "support/QuietOptions.h"

namespace {

// The shipped assets replace the default folder, so that the same options serve the yard and the
// run over the shipped levels.
platform::GameOptions quiet() {
    platform::GameOptions o = testsupport::quiet();
    o.assetsDir = GRUBBLE_TEST_ASSETS;
    return o;
}

// The floor's top is at y 0 (centre -0.1, half height 0.1), which is why characters stand at y 0
// and the crate, 1.3 high, is centred at 0.65. Cases refer to entries by index, so reordering a
// list here changes the problem texts they expect.
nlohmann::json yard() {
    return nlohmann::json::parse(R"({
      "timeGamePlayOfLevel": 60, "offsetWin": 1, "colorLightMap": [1, 1, 1],
      "rangeFoward": 8, "radiusRadaFollowPlayerOfGrubble": 8,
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

// The JSON goes through text and the parser, so a damaged template must still parse to reach the
// check. If it does not, the expectation fails and std::get then throws, which ends the test.
LevelCheckReport check(const nlohmann::json& j) {
    platform::Game game(quiet());
    auto parsed = parseLevelTemplate(j.dump(), "test.json");
    EXPECT_TRUE(std::holds_alternative<LevelTemplateData>(parsed));
    return checkLevel(game, std::get<LevelTemplateData>(parsed));
}

// The untouched yard has to pass first; otherwise a problem found later could come from the yard
// and not from the damage.
TEST(LevelCheck, FindsWhatWouldSpoilAMatch) {
    EXPECT_TRUE(check(yard()).ok());
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* problem;
    };
    // Each text is only a part of the expected message, long enough to pin down the entry and the
    // values that the damage put there.
    const Case cases[] = {
        {"a hider in a crate",
         [](auto& j) {
             // The crate covers 2 to 4 in both x and z, so (3.2, 3) is inside it.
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
             // The new floor spans x 36 to 44 while the yard ends at 10. The point therefore has
             // ground under it but no way across the gap, unlike the seeker that is off the floor
             // altogether.
             j["floors"].push_back({{"center", {40, -0.1, 0}}, {"size", {8, 0.2, 8}}});
             j["patrolPoints"].push_back({40, 0, 0});
         },
         "patrol point 2 at (40.0, 0.0, 0.0) cannot be reached from hider 0"},
        {"one place to patrol",
         [](auto& j) {
             // Only 0.1 from the first point, so the two count as one place although the list
             // still has two entries.
             j["patrolPoints"][1] = {5.1, 0, -5};
         },
         "fewer than two distinct patrol points"},
        {"a coin where a seeker starts",
         [](auto& j) {
             // About 0.94 from the blue seeker on the ground: 0.5 in x and 0.8 in z.
             j["gold"] = {{{"position", {-2.5, 0.5, 6.8}}, {"goldPlus", 10}}};
         },
         "gold 0 at (-2.5, 0.5, 6.8) lies inside the starting touch volume of the blue seeker"},
        {"a coin where a hider starts",
         [](auto& j) {
             j["gold"] = {{{"position", {1.5, 0.5, -5}}, {"goldPlus", 10}}};
         },
         "inside the starting touch volume of hider 1"},
        {"cover too low to stop the sight ray",
         [](auto& j) {
             // Centre and height change together to keep the crate's base on the floor; its top
             // drops from 1.3 to 0.8.
             j["obstacles"][0]["center"] = {3, 0.4, 3};
             j["obstacles"][0]["size"] = {2, 0.8, 2};
         },
         "obstacle 0 at (3.0, 0.4, 3.0) cuts the cones' drawing but is 0.8 high"},
        {"a misspelt key", [](auto& j) { j["seekers"]["blue"]["forwardAngel"] = 40; },
         "$.seekers.blue.forwardAngel is not a key of a level template"},
        {"an unknown list", [](auto& j) { j["coins"] = nlohmann::json::array(); }, "$.coins is not a key"},
        {"a forward cone inside the capture cone", [](auto& j) { j["rangeFoward"] = 6; },
         "the blue seeker's forward cone (6.0) reaches no further than its capture cone (6.0)"},
        {"a hider high above the floor",
         [](auto& j) {
             j["hiders"][1]["position"] = {1.5, 3, -6};
         },
         "hider 1 at (1.5, 3.0, -6.0) stands 3.0 above its floor"},
        {"a seeker sunk below the floor",
         [](auto& j) {
             j["seekers"]["pink"]["position"] = {2, -2, 6};
         },
         "the pink seeker at (2.0, -2.0, 6.0) stands 2.0 below its floor"},
        {"patrol points that see the whole floor",
         [](auto& j) {
             // A 5 by 5 grid with points 4 apart leaves no spot of the floor more than about 2.9
             // from a point, well within the sight range of 6. Only the crate can still hide
             // anything, too little for the required share.
             j["patrolPoints"] = nlohmann::json::array();
             for (int x = -8; x <= 8; x += 4)
                 for (int z = -8; z <= 8; z += 4)
                     j["patrolPoints"].push_back({x, 0, z});
         },
         "of the floor is cover, out of sight of every patrol point (at least 20.0%)"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = yard();
        c.damage(j);
        const LevelCheckReport r = check(j);
        // Stops here when nothing was reported, because the message below takes the front of the
        // problem list.
        ASSERT_FALSE(r.ok()) << c.what;
        bool found = false;
        // One damage may raise several problems; the expected one can be anywhere among them.
        for (const auto& p : r.problems)
            found |= p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << r.problems.front();
    }
}

TEST(LevelCheck, CoverIsTheFloorNoPatrolPointSees) {
    // Two patrol points 6 sight units apart see two discs of the 20 x 20 yard; a wall beside
    // one of them hides the floor behind it.
    nlohmann::json j = yard();
    j["obstacles"] = nlohmann::json::array();
    const float open = check(j).cover;
    // Each disc has an area of about 113 and loses about 9 over the yard's edges. The two do not
    // overlap, so about 208 of 400 is seen and cover comes to roughly 0.48.
    EXPECT_GT(open, 0.3f);
    EXPECT_LT(open, 0.6f);
    // The wall stands 2 in front of the point at (5, -5). The part of that disc beyond it is about
    // 30 of 400, or 0.075, so a rise of 0.03 is a cautious demand.
    j["obstacles"].push_back({{"kind", "wall"}, {"center", {5, 1.3, -3}}, {"size", {6, 2.6, 0.5}}});
    EXPECT_GT(check(j).cover, open + 0.03f);
}

// Counting stops at the first missing number, giving 2, while the gaps run up to the highest
// number present, 7. Level05.json must not pass for level 5.
TEST(LevelCheck, AGapInTheNumberingIsFound) {
    const auto dir = std::filesystem::temp_directory_path() / ("grubble-gaps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Level");
    for (const char* f : {"Level1.json", "Level2.json", "Level4.json", "Level7.json", "Level05.json"})
        std::ofstream(dir / "Level" / f) << "{}";
    platform::GameOptions o = testsupport::quiet();
    o.assetsDir = dir.string();
    platform::Game game(o);
    EXPECT_EQ(countLevelTemplates(game), 2);
    EXPECT_EQ(levelTemplateGaps(game), (std::vector<int>{3, 5, 6}));
    std::filesystem::remove_all(dir);
}

TEST(LevelCheck, EveryShippedLevelPasses) {
    platform::Game game(quiet());
    const int count = countLevelTemplates(game);
    // Without a floor on the count, an assets folder that was not found would let the loop check
    // nothing and pass.
    ASSERT_GE(count, 12);
    EXPECT_TRUE(levelTemplateGaps(game).empty());
    for (int n = 1; n <= count; ++n) {
        const std::string file = "Level/Level" + std::to_string(n) + ".json";
        auto parsed = parseLevelTemplate(game.resources().readText(file).value_or(""), file);
        ASSERT_TRUE(std::holds_alternative<LevelTemplateData>(parsed)) << std::get<LevelError>(parsed).message;
        const auto& level = std::get<LevelTemplateData>(parsed);
        const LevelCheckReport r = checkLevel(game, level);
        EXPECT_TRUE(r.ok()) << file << ": " << (r.ok() ? "" : r.problems.front());
        EXPECT_GE(r.cover, kLeastCover) << file;
        EXPECT_GE(level.hiders.size(), 5u) << file;
        EXPECT_LE(level.hiders.size(), 9u) << file;
    }
}

}  // namespace
