/*
 * Reads and parses the level template the player will meet next and hands its navmesh input to
 * NavigationWorld::buildAhead on a worker thread. Everything that needs the game is worked out
 * before the thread starts, which then holds its own copies of the path and name.
 */
#include "app/FirstLevelAhead.h"

#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "levels/LevelCheck.h"
#include "levels/LevelGeometry.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNavMesh.h"
#include "levels/LevelTemplateData.h"
#include "platform/navigation/NavigationWorld.h"
#include "profile/PlayerProfile.h"

namespace app {

std::future<void> buildFirstLevelAhead(platform::Game& game) {
    // As the level loader chooses it and the game scene places it, at the origin.
    const int next = LevelLoader::templateInRange(PlayerProfile::profile(game).nextTemplate, countLevelTemplates(game));
    // Templates are indexed from 0 but named from 1, so index 0 asks for path 1.
    const std::string name = LevelLoader::templatePath(next + 1) + ".json";
    const std::filesystem::path file = game.resources().assetPath(name);
    // launch::async forces a real thread. The returned future waits in its destructor, so a caller
    // that drops it blocks until the build ends.
    return std::async(std::launch::async, [file, name] {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto parsed = parseLevelTemplate(text, name);
        if (const auto* level = std::get_if<LevelTemplateData>(&parsed))
            platform::NavigationWorld::buildAhead(LevelNavMesh::placed(navInputOf(*level), platform::Vec3{0}));
    });
}

}  // namespace app
