#include "levels/LevelNavMesh.h"

#include "platform/navigation/NavigationWorld.h"

void LevelNavMesh::onCreate() {
    // Levels are placed at their parent's origin; the geometry is offset by the copy's place.
    platform::NavBuildInput placed = geometry;
    const platform::Vec3 offset = transform().position();
    for (auto& b : placed.boxes)
        b.center += offset;
    for (auto& c : placed.cylinders)
        c.center += offset;
    for (auto& m : placed.meshes)
        for (auto& v : m.vertices)
            v += offset;
    game().slot<platform::NavigationWorld>().build(placed);
}
