#pragma once
// Shared helpers for the navigation tests: a quiet game, level shapes and frame stepping.

#include <algorithm>
#include <cmath>

#include "platform/core/Game.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/QuietOptions.h"

namespace navtest {

using namespace platform;

constexpr float kDt = 1.0f / 60.0f;

inline platform::GameOptions quietOptions(std::uint64_t seed = 1) { return testsupport::quiet(seed); }

/// A floor slab whose top is at y = 0, spanning [x0, x1] x [z0, z1].
inline NavBox floorBox(float x0, float z0, float x1, float z1) {
    NavBox b;
    b.center = {(x0 + x1) * 0.5f, -0.25f, (z0 + z1) * 0.5f};
    b.size = {x1 - x0, 0.5f, z1 - z0};
    b.surface = NavSurface::Walkable;
    return b;
}

/// An obstacle standing on the floor, spanning [x0, x1] x [z0, z1], `height` tall.
inline NavBox obstacleBox(float x0, float z0, float x1, float z1, float height = 2.0f) {
    NavBox b;
    b.center = {(x0 + x1) * 0.5f, height * 0.5f, (z0 + z1) * 0.5f};
    b.size = {x1 - x0, height, z1 - z0};
    b.surface = NavSurface::Obstacle;
    return b;
}

/// A 20 x 20 floor centred on the origin with a wall across the middle, from x = -6 to 6 at
/// z in [-0.5, 0.5]: walking from z = -5 to z = 5 means going round one of its ends.
inline NavBuildInput walledFloor() {
    NavBuildInput in;
    in.boxes.push_back(floorBox(-10, -10, 10, 10));
    in.boxes.push_back(obstacleBox(-6, -0.5f, 6, 0.5f));
    return in;
}

/// Horizontal distance from p to the wall of walledFloor().
inline float wallClearance(Vec3 p) {
    const float dx = std::max(std::abs(p.x) - 6.0f, 0.0f), dz = std::max(std::abs(p.z) - 0.5f, 0.0f);
    return std::hypot(dx, dz);
}

/// Recast's erosion measures distances on the voxel grid and may cut an obstacle's corner by
/// about half a cell; straight edges keep the full radius.
constexpr float kCornerCut = 0.1f;

inline NavAgent& spawnAgent(Game& game, Vec3 at, const char* name = "walker") {
    SceneObject& o = game.createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<NavAgent>();
}

inline void run(Game& game, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i)
        game.step(kDt);
}

inline float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace navtest
