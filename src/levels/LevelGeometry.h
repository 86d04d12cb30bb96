#pragma once
// The walkable and obstacle shapes of a level template, as the navmesh builder takes them.

#include "levels/LevelTemplateData.h"
#include "platform/navigation/NavBuildInput.h"

/// Floors are walkable; walls, crates, pillars and furniture are carved out.
platform::NavBuildInput navInputOf(const LevelTemplateData& level);

/// True when a character of `radius` standing at `point` overlaps obstacle `box` (in plan).
bool standsInside(const LevelBox& box, platform::Vec3 point, float radius);
