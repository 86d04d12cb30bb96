#pragma once
// What a level hands to the navmesh builder: plain shapes in world space, so the level loader
// can feed it straight from its template data, with no physics world in between.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// What a shape means for walking.
enum class NavSurface : std::uint8_t {
    Walkable,  ///< floors, ramps, stairs: their upward faces (up to the slope limit) can be walked on
    Obstacle,  ///< boxes, crates, trees: never walkable, carved out of the floor with the agent radius
};

/// A box in world space, e.g. a floor tile or a crate.
struct NavBox {
    Vec3 center{0};             ///< world position of the box centre [m]
    Quat rotation{1, 0, 0, 0};  ///< world rotation
    Vec3 size{1};               ///< full extents along the box's own axes [m] [Limit: > 0]
    NavSurface surface = NavSurface::Walkable;
};

/// An upright cylinder in world space (also stands in for capsules), e.g. a pillar or a tree.
struct NavCylinder {
    Vec3 center{0};       ///< world position of the middle of the axis [m]
    float radius = 0.5f;  ///< [m] [Limit: > 0]
    float height = 1.0f;  ///< [m] [Limit: > 0]
    NavSurface surface = NavSurface::Obstacle;
};

/// A triangle soup in world space. Either winding is accepted: walkability is decided by
/// the slope of each triangle, not by which side faces up.
struct NavTriangleMesh {
    std::vector<Vec3> vertices;          ///< world positions [m]
    std::vector<std::uint32_t> indices;  ///< three per triangle
    NavSurface surface = NavSurface::Walkable;
};

/// Everything one level contributes to its navmesh.
struct NavBuildInput {
    std::vector<NavBox> boxes;
    std::vector<NavCylinder> cylinders;
    std::vector<NavTriangleMesh> meshes;
};

/// Tuning of the navmesh build and of the crowd. The defaults suit the game's characters on
/// levels of about 40 x 40 m.
struct NavBuildSettings {
    float cellSize = 0.2f;                   ///< horizontal voxel size [m] [Limit: > 0]
    float cellHeight = 0.1f;                 ///< vertical voxel size [m] [Limit: > 0]
    float agentRadius = 0.5f;                ///< walls and obstacles are kept this far from agent centres [m]
    float agentHeight = 2.0f;                ///< minimum clearance under a ceiling [m]
    float agentMaxClimb = 0.4f;              ///< highest step an agent walks up [m]
    float agentMaxSlope = 45.0f;             ///< steepest walkable slope [degrees]
    float regionMinSize = 8.0f;              ///< islands smaller than this square are dropped [cells]
    float regionMergeSize = 20.0f;           ///< regions smaller than this square merge into neighbours [cells]
    float edgeMaxLength = 12.0f;             ///< longest polygon edge along walls [m]
    float edgeMaxError = 1.3f;               ///< how far simplified walls may stray from the voxels [cells]
    float detailSampleDistance = 6.0f;       ///< height detail sampling step [cells]; 0 keeps polygons flat
    float detailSampleMaxError = 1.0f;       ///< height detail tolerance [cell heights]
    Vec3 snapHalfExtents{2.0f, 4.0f, 2.0f};  ///< search box of agents and of snap(point) [m]
    int maxAgents = 128;                     ///< crowd slots; agents beyond this wait for a free slot
    float maxAgentRadius = 1.0f;             ///< largest agent radius the crowd plans for [m]
};

}  // namespace platform
