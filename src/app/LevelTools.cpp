/*
 * Loads, parses and checks each level template in turn, printing results as it goes. A failure
 * does not stop the loop, so one run shows the problems of all levels; the exit status sums them
 * up.
 */
#include "app/LevelTools.h"

#include <cstdio>
#include <variant>

#include "levels/LevelCheck.h"
#include "platform/core/Game.h"

namespace app {

int checkLevels(platform::Game& game) {
    const int count = countLevelTemplates(game);
    // Without this, an empty directory would count no failures and pass.
    if (count == 0) {
        std::printf("no level templates under %s\n", game.resources().assetPath("Level").c_str());
        return 1;
    }
    int failed = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string file = "Level/Level" + std::to_string(n) + ".json";
        const auto text = game.resources().readText(file);
        if (!text) {
            std::printf("%s: FAIL: cannot be read\n", file.c_str());
            ++failed;
            continue;
        }
        auto parsed = parseLevelTemplate(*text, file);
        if (auto* error = std::get_if<LevelError>(&parsed)) {
            std::printf("FAIL %s\n", error->message.c_str());
            ++failed;
            continue;
        }
        const auto& level = std::get<LevelTemplateData>(parsed);
        const LevelCheckReport report = checkLevel(game, level);
        if (report.ok()) {
            std::printf("%s: ok \"%s\": %zu hiders, %zu patrol points, %.0f s, navmesh %d polygons in %.1f ms\n",
                        file.c_str(), level.name.c_str(), level.hiders.size(), level.patrolPoints.size(),
                        double(level.timeGamePlayOfLevel), report.polygons, double(report.buildMilliseconds));
            continue;
        }
        // Counted once per level, however many problems it has: three problems print three lines
        // but add one. With 12 levels and 2 failed, the last line reads "10 of 12 levels pass" and
        // the result is 1.
        ++failed;
        for (const std::string& p : report.problems) std::printf("%s: FAIL: %s\n", file.c_str(), p.c_str());
    }
    std::printf("%d of %d levels pass\n", count - failed, count);
    return failed == 0 ? 0 : 1;
}

}  // namespace app
