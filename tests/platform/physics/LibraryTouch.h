#pragma once
// The collision library's own answer to "do these two touch?", for tests that hold our exact
// shape tests against it: a contact counts at distance 0 or less, as the game's triggers count it.

#include <btBulletCollisionCommon.h>

namespace physics_test {

inline bool libraryTouches(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b) {
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touching = touching || cp.getDistance() <= 0;
            return 0;
        }
    } touch;
    world.contactPairTest(a, b, touch);
    return touch.touching;
}

}  // namespace physics_test
