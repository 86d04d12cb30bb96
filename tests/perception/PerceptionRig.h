#pragma once
// What the character templates carry for perception, put on them the way the templates will:
// a seeker's "FieldOfView" holder gets its capture cone (VisionCone) and its forward cone
// (PursuitCone); a hider gets a look-out (HiderLookout) on an eye-height child.
// Shared by the perception tests and the end-to-end matches.

#include <memory>

#include "app/prefabs/CharacterPrefabs.h"
#include "app/prefabs/PerceptionPrefabs.h"
#include "characters/Character.h"
#include "perception/HiderLookout.h"
#include "perception/PursuitCone.h"
#include "perception/VisionCone.h"
#include "platform/core/Game.h"
#include "platform/physics/BoxCollider.h"

namespace rig {

using platform::layerBit;
namespace layers = platform::layers;

/// Walls and crates that block sight.
inline constexpr platform::LayerMask kSightObstacles = layerBit(layers::SightObstacle);
/// Every hider a capture cone looks at: the player's, the free AI ones and the caged ones (so
/// that a caged hider in sight is marked and cannot be freed under the seeker's eyes).
inline constexpr platform::LayerMask kHiders =
    layerBit(layers::Player) | layerBit(layers::FreeHider) | layerBit(layers::CaughtHider);

using SeekerCones = app::prefabs::SeekerCones;
using LookoutSettings = app::prefabs::LookoutSettings;
using app::prefabs::equipHider;
using app::prefabs::equipSeeker;

/// A seeker template with its cones.
inline std::unique_ptr<platform::SceneObject> seeker(platform::Game& game, bool blue, const SeekerCones& cones = {}) {
    auto t = app::prefabs::seeker(game, blue);
    equipSeeker(*t, blue, cones);
    return t;
}

/// A hider template with its look-out.
inline std::unique_ptr<platform::SceneObject> hider(platform::Game& game, const LookoutSettings& look = {}) {
    auto t = app::prefabs::hider(game);
    equipHider(*t, look);
    return t;
}

/// A box of level geometry: layer 0 for floors, layer 11 for what blocks sight.
inline platform::SceneObject& box(platform::Game& game, platform::Vec3 centre, platform::Vec3 size,
                                  int layer = layers::SightObstacle, float yaw = 0) {
    platform::SceneObject& o = game.createObject(layer == layers::Default ? "Floor" : "Wall");
    o.setLayer(layer);
    o.transform().setPosition(centre);
    o.transform().setEulerAngles({0, yaw, 0});
    o.addComponent<platform::BoxCollider>().size = size;
    return o;
}

}  // namespace rig
