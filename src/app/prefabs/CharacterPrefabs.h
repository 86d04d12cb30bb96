#pragma once
// The character templates of the game: the hider (a small worker figure), the blue and the pink
// Grubble (a big furry monster with a wide mouth), their cages and effects, the footprint print
// of the object pool, a gold pickup and a puddle. The figures themselves come from
// CharacterFigures.h, which the shop's previews build too.
// Each function returns a template (outside the scene); place copies with
//
//     auto hider = app::prefabs::hider(game);                  // once per level build
//     SceneObject& h = game.instantiate(*hider, parentCharacterAI);
//     h.transform().setPosition(at);
//
// A character template carries, on its root (tag "Character"): Character, a NavAgent,
// a CharacterMover (the body other queries and the player's movement use), a slightly wider
// trigger capsule (touching cages, puddles and pickups), its AudioSource and a BlobShadow; and
// under it the model with its AnimationController, Footprints and Outline, the cages, the run
// dust, the rescue sparkles, the gold burst and the camera and footprint points. Hiders stand
// on the player's layer 8 in the template (the AI ones move to 9 on their first frame); seekers
// on layer 10.

#include <memory>

#include "characters/PoolConfig.h"
#include "platform/core/Game.h"

namespace app::prefabs {

/// Sizes of the figures [world units].
inline constexpr float kHiderHeight = 1.8f;
inline constexpr float kSeekerHeight = 3.0f;

/// A hider: the worker figure, on layer 8, with its cages.
std::unique_ptr<platform::SceneObject> hider(platform::Game& game);
/// A seeker: the blue Grubble (which wears the selected seeker skin) or the pink one, on
/// layer 10, with its face point for the caught camera and an inactive "FieldOfView" holder
/// that the seeker's cones go on.
std::unique_ptr<platform::SceneObject> seeker(platform::Game& game, bool blue);
/// A cage of upright bars between two rings, `radius` wide and `height` tall, around the origin.
std::unique_ptr<platform::SceneObject> cage(platform::Game& game, float radius, float height);
/// One footprint: a print that shows for 3 s in the colour it is given.
std::unique_ptr<platform::SceneObject> footprint(platform::Game& game);
/// The footprint pool entry for ObjectPool::pools: `amount` prints under `container`.
PoolConfig footprintPool(platform::Game& game, platform::SceneObject* container, int amount = 24);
/// A gold coin on a trigger (layer 13) worth `goldPlus`.
std::unique_ptr<platform::SceneObject> goldPickup(platform::Game& game, int goldPlus);
/// A flat water puddle of `radius` on a square trigger (layer 13), tagged "VungNuoc".
std::unique_ptr<platform::SceneObject> puddle(platform::Game& game, platform::Color32 colour, float radius);

}  // namespace app::prefabs
