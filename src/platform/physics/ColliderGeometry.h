#pragma once
// A collider entry's shapes, from what was last read of its collider: the collision library's
// shape, and the world-space geometry our own exact tests use. Private to the physics module.

#include "platform/physics/ColliderEntry.h"

namespace platform::detail {

/// The library's shape (and a mesh's triangle arrays) for the entry's shape and scale; the
/// object is not pointed at it.
void makeLibraryShape(ColliderEntry& e);

/// The entry's world-space geometry, bounds and core at its pose, and its object placed there.
void computeWorldGeometry(ColliderEntry& e);

}  // namespace platform::detail
