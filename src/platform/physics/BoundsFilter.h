#pragma once
// The first cut before an exact test: whether a collider's bounds meet a box. Private to the
// physics module.

#include <btBulletCollisionCommon.h>

#include "platform/physics/ColliderEntry.h"

namespace platform::detail {

/// Inclusive, and grown a little so that rounding never cuts a touching pair.
struct BoundsFilter {
    btVector3 lo, hi;
    BoundsFilter(const btVector3& min, const btVector3& max) {
        constexpr btScalar kSlack = 1e-3f;
        lo = min - btVector3(kSlack, kSlack, kSlack);
        hi = max + btVector3(kSlack, kSlack, kSlack);
    }
    bool meet(const ColliderEntry& e) const {
        return e.aabbMin.x() <= hi.x() && e.aabbMax.x() >= lo.x() && e.aabbMin.y() <= hi.y() &&
               e.aabbMax.y() >= lo.y() && e.aabbMin.z() <= hi.z() && e.aabbMax.z() >= lo.z();
    }
};

}  // namespace platform::detail
