/*
 * Checks level templates in bulk and shows a single one from above, both from the same JSON files
 * through parseLevelTemplate. The check prints its findings to stdout and sums them up as 0 or 1,
 * going on past a bad level so that one run lists them all. The preview registers a scene whose
 * builder runs later, so its failures go to the game's log instead of to the caller.
 */
#include "devtools/LevelTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "app/prefabs/LevelPrefab.h"
#include "levels/LevelCheck.h"
#include "levels/LevelLoader.h"
#include "platform/core/Game.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"

namespace app {

int checkLevels(platform::Game& game) {
    const int count = countLevelTemplates(game);
    // Finding no templates counts as a failure, so a wrong assets folder cannot pass as zero
    // faults.
    if (count == 0) {
        std::printf("no level templates under %s\n", game.resources().assetPath("Level").c_str());
        return 1;
    }
    int failed = 0;
    const std::vector<int> gaps = levelTemplateGaps(game);
    for (int n : gaps)
        std::printf("Level/Level%d.json: FAIL: missing, so no level after it is ever played\n", n);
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
            std::printf(
                "%s: ok \"%s\": %zu hiders, %zu patrol points, %.0f s, cover %.0f%%, navmesh %d polygons in %.1f ms\n",
                file.c_str(), level.name.c_str(), level.hiders.size(), level.patrolPoints.size(),
                double(level.matchTime), double(report.cover * 100), report.polygons, double(report.buildMilliseconds));
            continue;
        }
        ++failed;
        for (const std::string& p : report.problems)
            std::printf("%s: FAIL: %s\n", file.c_str(), p.c_str());
        std::printf("%s: cover %.0f%%\n", file.c_str(), double(report.cover * 100));
    }
    std::printf("%d of %d levels pass\n", count - failed, count);
    // Gaps are not added to failed, so they are tested here on their own: a gap alone is enough
    // for 1.
    return failed == 0 && gaps.empty() ? 0 : 1;
}

namespace {

/// Half the largest extent of the level's floors [world units].
float halfExtent(const LevelTemplateData& level) {
    // Starting at 1 keeps the camera off the ground when there are no floors. Extents are measured
    // from the origin, above which the camera hangs, so a floor centred at x = -5 and 20 wide
    // gives 5 + 10 = 15.
    float r = 1;
    for (const LevelBox& f : level.floors)
        r = std::max({r, std::abs(f.center.x) + f.size.x * 0.5f, std::abs(f.center.z) + f.size.z * 0.5f});
    return r;
}

}  // namespace

const char* registerLevelPreview(platform::Game& game, int number) {
    using namespace platform;
    // The number is captured by value because the builder outlives this call.
    game.scenes().add("LevelPreview", [number](Game& g) {
        // Light and camera are made before the template is read, so a failed read still leaves a
        // lit scene with a camera.
        SceneObject& light = g.createObject("Directional Light");
        light.transform().setEulerAngles({60, -30, 0});
        light.addComponent<Light>();
        g.createObject("Main Camera").addComponent<Camera>().fieldOfView = 40;
        g.slot<Renderer>().settings().fog = false;  // seen from this high, fog would wash it out

        const std::string path = LevelLoader::templatePath(number);
        const auto text = g.resources().readText(path + ".json");
        if (!text) {
            g.log().error("{}.json: no such level template", path);
            return;
        }
        auto parsed = parseLevelTemplate(*text, path + ".json");
        if (auto* error = std::get_if<LevelError>(&parsed)) {
            g.log().error("{}", error->message);
            return;
        }
        const auto& level = std::get<LevelTemplateData>(parsed);
        auto made = prefabs::levelTemplate(g, level);
        g.instantiate(*made);
        // Straight down from high enough that the whole floor fits the 40 degree view.
        SceneObject& above = g.createObject("Preview camera");
        // Half the view angle is 20 degrees, so the height is the extent / tan 20, with 12% added
        // as a margin: an extent of 10 gives 11.2 / 0.364, about 30.8.
        const float height = halfExtent(level) * 1.12f / std::tan(math::radians(20));
        above.transform().setPosition({0, height, 0});
        above.transform().setEulerAngles({90, 0, 0});
        above.addComponent<VirtualCamera>().priority = 100;
    });
    return "LevelPreview";
}

}  // namespace app
