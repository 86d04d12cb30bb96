#include "levels/LevelCheck.h"

#include <chrono>
#include <filesystem>

#include "levels/LevelGeometry.h"
#include "platform/core/Game.h"
#include "platform/navigation/NavigationWorld.h"

using platform::Vec3;

namespace {

constexpr float kCharacterRadius = 0.45f;  // a hider's body [world units]
constexpr float kOnMesh = 0.35f;           // how far a point may sit from the mesh in plan
constexpr float kDistinct = 0.5f;          // patrol points closer than this are one point

std::string at(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", double(p.x), double(p.y), double(p.z));
    return buf;
}

}  // namespace

LevelCheckReport checkLevel(platform::Game& game, const LevelTemplateData& level) {
    LevelCheckReport report;
    auto& nav = game.slot<platform::NavigationWorld>();
    const auto start = std::chrono::steady_clock::now();
    const platform::NavBuildResult built = nav.build(navInputOf(level));
    report.buildMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    report.polygons = built.polygonCount;
    if (!built.ok) {
        report.problems.push_back("the navmesh does not build");
        return report;
    }

    struct Spot {
        std::string what;
        Vec3 point;
        bool character;
    };
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < level.hiders.size(); ++i)
        spots.push_back({"hider " + std::to_string(i), level.hiders[i].position, true});
    spots.push_back({"the blue seeker", level.blueSeeker.position, true});
    spots.push_back({"the pink seeker", level.pinkSeeker.position, true});
    for (std::size_t i = 0; i < level.patrolPoints.size(); ++i)
        spots.push_back({"patrol point " + std::to_string(i), level.patrolPoints[i], false});
    for (std::size_t i = 0; i < level.gold.size(); ++i)
        spots.push_back({"gold " + std::to_string(i), level.gold[i].position, false});

    const Vec3 anchor = nav.snap(level.hiders.front().position).point;
    for (const Spot& s : spots) {
        const platform::NavPoint onMesh = nav.snap(s.point);
        const Vec3 d = onMesh.point - s.point;
        if (!onMesh.found || d.x * d.x + d.z * d.z > kOnMesh * kOnMesh) {
            report.problems.push_back(s.what + " at " + at(s.point) + " is off the navmesh");
            continue;
        }
        if (!nav.connected(anchor, onMesh.point))
            report.problems.push_back(s.what + " at " + at(s.point) + " cannot be reached from hider 0");
        if (!s.character) continue;
        for (const LevelBox& box : level.obstacles)
            if (standsInside(box, s.point, kCharacterRadius)) {
                report.problems.push_back(s.what + " at " + at(s.point) + " starts inside an obstacle at " +
                                          at(box.center));
                break;
            }
    }

    int distinct = 0;
    for (std::size_t i = 0; i < level.patrolPoints.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = glm::length(level.patrolPoints[i] - level.patrolPoints[j]) < kDistinct;
        distinct += seen ? 0 : 1;
    }
    if (distinct < 2) report.problems.push_back("fewer than two distinct patrol points");
    return report;
}

int countLevelTemplates(const platform::Game& game) {
    int n = 0;
    std::error_code ec;
    const auto dir = game.resources().assetPath("Level");
    while (std::filesystem::is_regular_file(dir / ("Level" + std::to_string(n + 1) + ".json"), ec))
        ++n;
    return n;
}
