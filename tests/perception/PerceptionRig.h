#pragma once
// What the character templates carry for perception, put on them the way the templates will:
// a seeker's "FieldOfView" holder gets its capture cone (VisionCone) and its forward cone
// (RadaGrubbleForward); a hider gets a look-out (FieldOfViewAIMan) on an eye-height child.
// Shared by the perception tests and the end-to-end matches.

#include <memory>

#include "app/prefabs/CharacterPrefabs.h"
#include "characters/CharaterManager2.h"
#include "perception/FieldOfViewAIMan.h"
#include "perception/RadaGrubbleForward.h"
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

inline const platform::Color kBlue{0.2f, 0.55f, 1.0f, 1};
inline const platform::Color kPink{1.0f, 0.42f, 0.75f, 1};

struct SeekerCones {
    float visionRange = 6;   ///< [world units]
    float visionAngle = 30;  ///< [degrees]
    float forwardAngle = 30; ///< [degrees]
};

/// Puts both cones on the seeker template's field-of-view holder.
inline void equipSeeker(platform::SceneObject& seekerTemplate, bool blue, const SeekerCones& cones = {}) {
    auto* seeker = seekerTemplate.getComponent<CharaterManager2>();
    platform::SceneObject& holder = *seeker->fieldOfViewGrubble;
    auto& cone = holder.addComponent<VisionCone>();
    cone.vision_range = cones.visionRange;
    cone.vision_angle = cones.visionAngle;
    cone.obstacle_mask = kSightObstacles;
    cone.visionMask = kHiders;
    cone.cone_material = VisionCone::MakeConeMaterial(blue ? kBlue : kPink);
    cone.charater = seeker;
    auto& forward = holder.addComponent<RadaGrubbleForward>();
    forward.vision_angle = cones.forwardAngle;
    forward.obstacle_mask = kSightObstacles;
    forward.visionMask = layerBit(layers::Player);
    forward.charater = seeker;
}

/// A seeker template with its cones.
inline std::unique_ptr<platform::SceneObject> seeker(platform::Game& game, bool blue, const SeekerCones& cones = {}) {
    auto t = app::prefabs::grubble(game, blue);
    equipSeeker(*t, blue, cones);
    return t;
}

struct LookOut {
    float viewRadius = 5;   ///< [world units]
    float viewAngle = 120;  ///< [degrees]
    float eyeHeight = 1.5f; ///< the look-out's height on the hider [world units]
    float offset = 1.5f;    ///< aim at a seeker's chest [world units]
};

/// Puts a look-out on the hider template: it flees from the seekers it sees.
inline FieldOfViewAIMan& equipHider(platform::SceneObject& hiderTemplate, const LookOut& look = {}) {
    platform::SceneObject& eyes = hiderTemplate.game().createObject("FieldOfView", &hiderTemplate);
    eyes.transform().setLocalPosition({0, look.eyeHeight, 0});
    auto& view = eyes.addComponent<FieldOfViewAIMan>();
    view.viewRadius = look.viewRadius;
    view.viewAngle = look.viewAngle;
    view.targetMask = layerBit(layers::Seeker);
    view.obstacleMask = kSightObstacles;
    view.offset = look.offset;
    view.charater = hiderTemplate.getComponent<CharaterManager2>();
    return view;
}

/// A hider template with its look-out.
inline std::unique_ptr<platform::SceneObject> hider(platform::Game& game, const LookOut& look = {}) {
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
