#pragma once
// The procedural meshes the game is built from. Every mesh is centred on its local origin
// (the fan's apex is the origin), has unit normals, texture coordinates in [0, 1], bounds,
// and outward-facing triangles. Sizes are in world units. The round ones (rounded box, sphere,
// cylinder, capsule) with steps to spare carry a coarse twin for the renderer to draw where it
// is small on screen (Mesh::setCoarse).

#include <memory>

#include "platform/render/Mesh.h"

namespace platform::meshes {

/// A box of `size`, flat-shaded faces, each face's uv spanning [0, 1].
std::shared_ptr<Mesh> box(Vec3 size = Vec3{1});
/// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
std::shared_ptr<Mesh> roundedBox(Vec3 size, float radius, int cornerSteps = 3);
/// A UV sphere.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// An upright cylinder (axis y) with caps.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// An upright capsule; `height` is the whole length, caps included (at least 2 * radius).
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 6);
/// A flat plane in the x-z plane facing +y, split into `divisions` squares per side.
std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f, int divisions = 1);
/// A flat fan in the x-z plane facing +y with its apex at the origin, opening along +z over
/// `angleDegrees` (the vision cone's shape): vertex 0 is the apex, 1..n the rim from the
/// +x side to the -x side; triangles (0, s + 1, s).
std::shared_ptr<Mesh> fan(float radius, float angleDegrees, int segments);
/// A full disc in the x-z plane facing +y (a fan of 360 degrees).
std::shared_ptr<Mesh> disc(float radius = 0.5f, int segments = 32);

}  // namespace platform::meshes
