/*
 * Hands a level's floors and obstacles to the navmesh builder as boxes turned by yaw alone, and
 * tests in that same yaw frame whether a round character overlaps one.
 */
#include "levels/LevelGeometry.h"

#include <algorithm>
#include <cmath>

using platform::Vec3;

platform::NavBuildInput navInputOf(const LevelTemplateData& level) {
    platform::NavBuildInput input;
    auto add = [&](const LevelBox& b, platform::NavSurface surface) {
        input.boxes.push_back({b.center, platform::math::euler({0, b.yaw, 0}), b.size, surface});
    };
    for (const LevelBox& f : level.floors)
        add(f, platform::NavSurface::Walkable);
    for (const LevelBox& o : level.obstacles)
        add(o, platform::NavSurface::Obstacle);
    return input;
}

bool standsInside(const LevelBox& box, Vec3 point, float radius) {
    // Into the box's own frame, in plan; then the distance to the footprint rectangle.
    const Vec3 local = glm::inverse(platform::math::euler({0, box.yaw, 0})) * (point - box.center);
    const float hx = box.size.x * 0.5f, hz = box.size.z * 0.5f;
    // Past a corner both distances count: with radius 0.5, gaps of 0.4 and 0.4 give 0.32 against
    // 0.25, so the point is clear, though either gap alone would overlap.
    const float dx = std::max(std::abs(local.x) - hx, 0.0f);
    const float dz = std::max(std::abs(local.z) - hz, 0.0f);
    const bool below = point.y < box.center.y - box.size.y * 0.5f - 0.05f;
    const bool above = point.y > box.center.y + box.size.y * 0.5f;
    return !below && !above && dx * dx + dz * dz < radius * radius;
}
