#pragma once
// The visible figures of the characters, built from the mesh library's shapes: the hider's
// small worker and the seeker's big furry monster with a wide mouth. The match's character
// templates and the shop's turning previews both build them here, so the shop shows exactly
// the figure a match puts on the level, in the skin it sells.
//
//     SceneObject& model = game.createObject("Model", &root);
//     CharacterFigure figure = buildHiderFigure(game, model);
//     figure.body->material = skin.bodyMaterial;  // what wearing a skin swaps
//
// The figure stands on its feet at the model's origin, its face towards +z, in the pose the
// animation graph starts from.

#include <memory>

#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Game.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace app::prefabs {

/// The parts of a built figure that the match and the shop reach for.
struct CharacterFigure {
    platform::MeshRenderer* body = nullptr;  ///< wears the skin: the hider's torso, the seeker's belly
    platform::SceneObject* head = nullptr;
    platform::CharacterParts parts;  ///< the names of the joints the animation graph moves
};

/// The worker figure of the hiders under `model`: legs with boots, the torso, the head with its
/// helmet, the arms.
CharacterFigure buildHiderFigure(platform::Game& game, platform::SceneObject& model);

/// The monster under `model`, blue (the one that wears the seeker skin) or pink: legs, the
/// tufted belly, the head with eyes, horns and the toothed mouth and jaw, the arms.
CharacterFigure buildSeekerFigure(platform::Game& game, platform::SceneObject& model, bool blue);

/// A new copy of the hider's torso mesh, in the torso's own space (origin at its middle, the
/// head's centre 0.5 above it): a hider skin's body mesh is built on it.
std::shared_ptr<platform::Mesh> hiderTorsoMesh();

}  // namespace app::prefabs
