#pragma once
// The walkable and obstacle geometry of a placed level. Its navmesh is built when the level's
// copy is created, before any character of the level looks for a path.

#include "platform/core/Game.h"
#include "platform/navigation/NavBuildInput.h"

class LevelNavMesh : public platform::Behaviour<LevelNavMesh> {
public:
    static constexpr const char* kClassName = "LevelNavMesh";

    platform::NavBuildInput geometry;  ///< in the level's own frame (levels are placed unturned)

    /// `geometry` where a level placed at `offset` has it: what its navmesh is built from.
    static platform::NavBuildInput placed(platform::NavBuildInput geometry, platform::Vec3 offset);

    void onCreate() override;
};
