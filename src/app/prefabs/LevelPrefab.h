#pragma once
// A level template built from its file: the geometry with its colliders, the puddles and
// coins, the patrol points, the hiders and the two seekers, the camera rig and the level's
// set-up. Templates load by resource path: game.resources().load<ObjectTemplate>("Level/Level3").

#include <memory>

#include "levels/LevelTemplateData.h"
#include "platform/core/Game.h"

namespace app::prefabs {

/// The template of `level` (outside the scene; place it with instantiate).
std::unique_ptr<platform::SceneObject> levelTemplate(platform::Game& game, const LevelTemplateData& level);

/// Makes "Level/Level<N>" load assets/Level/Level<N>.json. A missing or malformed file logs one
/// line naming the file and the JSON path of the bad value, and loads nothing.
void registerLevelLoader(platform::Game& game);

}  // namespace app::prefabs
