#include "levels/LevelNavMesh.h"

#include "platform/navigation/NavigationWorld.h"

platform::NavBuildInput LevelNavMesh::placed(platform::NavBuildInput geometry, platform::Vec3 offset) {
    for (auto& b : geometry.boxes)
        b.center += offset;
    for (auto& c : geometry.cylinders)
        c.center += offset;
    for (auto& m : geometry.meshes)
        for (auto& v : m.vertices)
            v += offset;
    return geometry;
}

void LevelNavMesh::onCreate() {
    // Levels are placed at their parent's origin; the geometry is offset by the copy's place.
    game().slot<platform::NavigationWorld>().build(placed(geometry, transform().position()));
}
