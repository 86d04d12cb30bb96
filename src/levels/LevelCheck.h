#pragma once
// The level designer's check of a template: its navmesh builds, and every patrol point,
// character and pickup stands on one connected mesh, clear of the obstacles.

#include <string>
#include <vector>

#include "levels/LevelTemplateData.h"

namespace platform {
class Game;
}

struct LevelCheckReport {
    std::vector<std::string> problems;  ///< empty when the level is sound
    int polygons = 0;
    float buildMilliseconds = 0;
    bool ok() const { return problems.empty(); }
};

/// Checks `level` with the navigation of `game` (its navmesh is replaced).
LevelCheckReport checkLevel(platform::Game& game, const LevelTemplateData& level);

/// The number of level templates shipped: Level1.json, Level2.json, ... without a gap.
int countLevelTemplates(const platform::Game& game);
