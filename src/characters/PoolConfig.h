#pragma once
// One pool of the object pool: what it serves, how many copies it starts with, what every
// copy is made from and where the copies live.

#include <memory>
#include <vector>

#include "characters/PooledKind.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

struct PoolConfig {
    PooledKind kind = PooledKind::Footprint;
    int initialCount = 10;                                   ///< copies made when the pool is filled
    std::shared_ptr<platform::ObjectTemplate> blueprint;     ///< every copy is made from it
    platform::Ref<platform::SceneObject> container;          ///< parent of every copy (a scene root when empty)
    std::vector<platform::Ref<platform::SceneObject>> idle;  ///< the idle copies, the last handed out first
};
