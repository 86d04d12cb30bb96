#pragma once
// The two building blocks of the prefabs: an empty child placed under its parent, and a shape
// (a mesh with its material) placed and turned under its parent.

#include <memory>

#include "platform/core/Game.h"
#include "platform/render/MeshRenderer.h"

namespace app::prefabs {

/// An empty object `name` under `parent`, at `at` in the parent's space.
platform::SceneObject& child(platform::Game& game, platform::SceneObject& parent, const char* name,
                             platform::Vec3 at = platform::Vec3{0});

/// A shape drawn at `at` under `parent`, turned by `eulerDegrees`.
platform::MeshRenderer& shape(platform::Game& game, platform::SceneObject& parent, const char* name,
                              std::shared_ptr<platform::Mesh> mesh, std::shared_ptr<platform::Material> material,
                              platform::Vec3 at, platform::Vec3 eulerDegrees = platform::Vec3{0});

}  // namespace app::prefabs
