#pragma once
// The level designer's check of a template: its navmesh builds, and every patrol point,
// character and pickup stands on one connected mesh, clear of the obstacles; every character
// stands on its floor; no pickup lies where a character starts; every key is one the game
// knows; every obstacle that cuts the cones' drawing also stops their sight; each forward cone
// reaches past its capture cone; and enough of the floor is cover, out of sight of every
// patrol point.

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
    float cover = 0;  ///< share of the walkable floor no patrol point's capture cone can see
    bool ok() const { return problems.empty(); }
};

/// Which rules a check applies: all of them for a level that is played, or only those that
/// make it work (not the cover or the cones' reach) for a scene built for a test.
enum class LevelRules { Fair, Sound };

/// Checks `level` with the navigation of `game` (its navmesh is replaced). The cover is
/// measured either way.
LevelCheckReport checkLevel(platform::Game& game, const LevelTemplateData& level, LevelRules rules = LevelRules::Fair);

/// The least share of cover a level must have.
inline constexpr float kLeastCover = 0.2f;

/// The number of level templates shipped: Level1.json, Level2.json, ... without a gap.
int countLevelTemplates(const platform::Game& game);

/// The numbers missing below the highest LevelN.json there is (the game plays only up to the
/// first gap), in order.
std::vector<int> levelTemplateGaps(const platform::Game& game);
