#include "platform/physics/CharacterSweep.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterMover.h"

namespace platform::detail {

namespace {

/// Which colliders block a mover: those its layer meets, not triggers, not on its own object.
bool blocks(const ColliderEntry& self, const btBroadphaseProxy* proxy) {
    if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & collisionMask(self.layer)) == 0) return false;
    const ColliderEntry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e) return true;
    return e != &self && !e->trigger && &e->collider->object() != &self.collider->object();
}

/// A capsule swept through a merged level mesh, triangle by triangle as the library sweeps it,
/// except that a triangle the capsule stays clear of all the way is passed by: the library's
/// costly time-of-impact search could only find nothing there, as it reports a hit once the gap
/// is down to a millimetre, and the clearance is a few. Clear means on the far side, by the
/// clearance, of the triangle's plane or of the plane through one of its edges square to it.
struct MeshSweep : btTriangleConvexcastCallback {
    static constexpr btScalar kClearance = 0.004f;
    btCollisionWorld::ConvexResultCallback* result;
    const btCollisionObject* object;
    btVector3 corners[4];  // the capsule's segment at the start and at the end, in mesh space
    btScalar clearance;

    MeshSweep(const btCapsuleShape& capsule, const btTransform& from, const btTransform& to,
              btCollisionWorld::ConvexResultCallback& r, const btCollisionObject& o, const btTransform& meshToWorld,
              btScalar meshMargin, const btVector3& fromLocal, const btVector3& toLocal, const btMatrix3x3& localBasis)
        : btTriangleConvexcastCallback(&capsule, from, to, meshToWorld, meshMargin), result(&r), object(&o) {
        const btVector3 half = localBasis.getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        corners[0] = fromLocal - half;
        corners[1] = fromLocal + half;
        corners[2] = toLocal - half;
        corners[3] = toLocal + half;
        clearance = capsule.getRadius() + meshMargin + kClearance;
    }

    /// Whether every corner lies beyond `clearance` on the side of the plane through p that n
    /// (unit) faces.
    bool beyond(const btVector3& p, const btVector3& n) const {
        for (const btVector3& c : corners)
            if (n.dot(c - p) <= clearance) return false;
        return true;
    }

    void processTriangle(btVector3* t, int partId, int triangleIndex) override {
        btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
        const btScalar len = n.length();
        if (len > 1e-12f) {
            n /= len;
            if (beyond(t[0], n) || beyond(t[0], -n)) return;
            for (int i = 0; i < 3; ++i) {
                const btVector3& a = t[i];
                const btVector3& b = t[(i + 1) % 3];
                btVector3 out = (b - a).cross(n);  // in the plane, square to the edge
                const btScalar outLen = out.length();
                if (outLen <= 1e-12f) continue;
                out /= outLen;
                if (out.dot(t[(i + 2) % 3] - a) > 0) out = -out;  // away from the third corner
                if (beyond(a, out)) return;
            }
        }
        btTriangleConvexcastCallback::processTriangle(t, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        // As the library reports a mesh's hits.
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        if (fraction > result->m_closestHitFraction) return fraction;
        btCollisionWorld::LocalConvexResult hit(object, &info, normal, point, fraction);
        return result->addSingleResult(hit, true);
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const ColliderEntry* self;
    Vec3 from, delta, halfAxis;
    Vec3 normal{0};
    const btConvexShape* shape;
    btTransform fromT, toT;
    SweepCallback(const ColliderEntry& s, const btConvexShape& cast, const btTransform& a, const btTransform& b,
                  Vec3 start, Vec3 move)
        : ClosestConvexResultCallback(bt(start), bt(start + move)), self(&s), from(start), delta(move),
          halfAxis((s.capB - s.capA) * 0.5f), shape(&cast), fromT(a), toT(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!blocks(*self, proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kStaticMeshObject || shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return true;
        const_cast<SweepCallback*>(this)->sweepMesh(*o);
        return false;
    }
    /// What the library does for a mesh in the sweep, with MeshSweep's triangles.
    void sweepMesh(const btCollisionObject& o) {
        auto* mesh = static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(o.getCollisionShape()));
        const btTransform& meshToWorld = o.getWorldTransform();
        const btTransform toMesh = meshToWorld.inverse();
        const btVector3 fromLocal = toMesh * fromT.getOrigin(), toLocal = toMesh * toT.getOrigin();
        const btTransform rotation(toMesh.getBasis() * toT.getBasis());
        MeshSweep cast(static_cast<const btCapsuleShape&>(*shape), fromT, toT, *this, o, meshToWorld, mesh->getMargin(),
                       fromLocal, toLocal, rotation.getBasis());
        cast.m_hitFraction = m_closestHitFraction;
        cast.m_allowedPenetration = 0;  // as convexSweepTest is called
        btVector3 lo, hi;
        shape->getAabb(rotation, lo, hi);
        mesh->performConvexcast(&cast, fromLocal, toLocal, lo, hi);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The contact normal is the capsule's own surface normal at the touching point: the
        // library's normal for a hit on a triangle's edge is often the face's, which would let a
        // capsule walk up the side of a tall step.
        const Vec3 at = from + delta * r.m_hitFraction;
        const Vec3 point = vec(r.m_hitPointLocal);
        Vec3 n = math::normalize(closestPointOnSegment(point, at - halfAxis, at + halfAxis) - point);
        if (glm::dot(n, n) == 0) {
            n = math::normalize(vec(normalInWorldSpace
                                        ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal));
        }
        // A surface we are moving away from (or along) does not stop us: it is one we touch.
        if (glm::dot(n, delta) > -1e-6f * glm::length(delta)) return m_closestHitFraction;
        normal = n;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PushOutCallback : btCollisionWorld::ContactResultCallback {
    const ColliderEntry* self;
    btVector3 push{0, 0, 0};
    float depth = 0;
    explicit PushOutCallback(const ColliderEntry& s) : self(&s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!blocks(*self, proxy)) return false;
        // Level geometry only: characters that overlap are left to walk apart, so that nothing
        // is ever pushed into a wall.
        const ColliderEntry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return !e || !e->isMover;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= -1e-4f || -d <= depth) return 0;
        depth = -d;
        // The normal points from the second object to the first.
        const bool selfFirst = a->getCollisionObject() == self->object.get();
        push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        return 0;
    }
};

}  // namespace

CharacterSweep::Result CharacterSweep::move(ColliderEntry& e, const CharacterMover& mover, Vec3 displacement,
                                            bool wasGrounded) {
    const auto& shape = static_cast<const btConvexShape&>(*e.btShape);
    const float skin = std::max(mover.skinWidth, 1e-4f);
    {
        // Every sweep below stays well inside this: the rise, the slide, the probe down (twice
        // when a step is too tall), each a skin longer.
        const float reach = 2 * (glm::length(displacement) + 2 * std::max(mover.stepOffset, 0.0f) + 3 * skin) + 0.1f;
        scene_.flushBroadphase(e.aabbMin - btVector3(reach, reach, reach), e.aabbMax + btVector3(reach, reach, reach));
    }
    const float floorY = std::cos(math::radians(std::clamp(mover.slopeLimit, 0.0f, 90.0f)));
    const Vec3 start = e.centre;
    Vec3 c = start;
    bool grounded = false;

    // Moves the capsule along delta up to the first surface in the way, keeping the skin gap.
    // The sweep looks a skin further than the move: one that started touching a surface would
    // not see it.
    auto advance = [&](Vec3 delta) -> Sweep {
        const float len = glm::length(delta);
        if (len < 1e-7f) return {};
        const Vec3 dir = delta / len;
        Sweep s = sweep(e, shape, c, dir * (len + skin));
        if (!s.hit) {
            c += delta;
            return s;
        }
        const float travel = std::clamp((len + skin) * s.fraction - skin, 0.0f, len);
        c += dir * travel;
        s.fraction = travel / len;
        return s;
    };

    // Across: rise by `rise`, slide, then come back down onto whatever is there. True when the
    // capsule came down on an edge or a steep face rather than a floor.
    const Vec3 across{displacement.x, 0, displacement.z};
    const float halfHeight = glm::length(e.capB - e.capA) * 0.5f + e.radius;
    const float feet = start.y - halfHeight;
    auto stepAcross = [&](float rise) -> bool {
        float up = 0;
        if (rise > 0) {
            const float before = c.y;
            advance({0, rise, 0});
            up = c.y - before;
        }
        Vec3 remaining = across;
        for (int i = 0; i < 4 && glm::dot(remaining, remaining) > 1e-12f; ++i) {
            const Vec3 before = c;
            const Sweep s = advance(remaining);
            if (!s.hit) break;
            remaining -= c - before;
            Vec3 n = s.normal;
            if (n.y < floorY) {  // a wall: slide along it, never up it
                n.y = 0;
                if (glm::dot(n, n) < 1e-12f) break;
                n = glm::normalize(n);
            }
            remaining -= n * glm::dot(remaining, n);
        }
        // Down by what we rose and, walking on a floor, by one step more to follow it down.
        const float probe = up + (wasGrounded ? mover.stepOffset : 0.0f);
        const float top = c.y;
        const Sweep s = advance({0, -probe - skin, 0});
        if (!s.hit) {
            c.y = top - up;  // nothing below within reach: only undo the rise
            grounded = false;
            return false;
        }
        // A floor, or the edge of a step no higher than the step height: stand on it.
        grounded = s.normal.y >= floorY || s.point.y <= feet + mover.stepOffset + skin;
        return !grounded && up > 0;
    };
    if (glm::dot(across, across) > 1e-14f) {
        const Vec3 before = c;
        if (stepAcross(mover.stepOffset)) {
            c = before;  // too tall to step onto: walk as if there were no step height
            stepAcross(0);
        }
    }
    if (displacement.y != 0) {
        const Sweep s = advance({0, displacement.y, 0});
        if (displacement.y < 0) grounded = s.hit && s.normal.y >= floorY;
    }

    pushOut(e, c, skin);
    return {c - start, grounded};
}

CharacterSweep::Sweep CharacterSweep::sweep(const ColliderEntry& self, const btConvexShape& shape, Vec3 from,
                                            Vec3 delta) {
    Sweep out;
    if (glm::dot(delta, delta) < 1e-14f) return out;
    const btQuaternion rot = bt(self.rotation);
    const btTransform a(rot, bt(from)), b(rot, bt(from + delta));
    SweepCallback cb(self, shape, a, b, from, delta);
    scene_.world().convexSweepTest(&shape, a, b, cb);
    if (!cb.hasHit()) return out;
    out.hit = true;
    out.fraction = cb.m_closestHitFraction;
    out.normal = cb.normal;
    out.point = vec(cb.m_hitPointWorld);
    return out;
}

void CharacterSweep::pushOut(ColliderEntry& self, Vec3& at, float skin) {
    for (int i = 0; i < 3; ++i) {
        if (i > 0) scene_.flushBroadphase();  // pushed out, perhaps beyond where the sweeps reached
        if (clearOfGeometry(self, at)) break;
        self.object->setWorldTransform(btTransform(bt(self.rotation), bt(at)));
        PushOutCallback push(self);
        scene_.world().contactTest(self.object.get(), push);
        if (push.depth <= 0) break;
        at += vec(push.push) * 1.0f + math::normalize(vec(push.push)) * (skin * 0.5f);
    }
}

bool CharacterSweep::clearOfGeometry(const ColliderEntry& self, Vec3 at) {
    constexpr float kClear = 2e-3f;  // well over the 0.1 mm of depth the push-out ignores
    const Vec3 half = (self.coreB - self.coreA) * 0.5f;
    const Vec3 a = at - half, b = at + half;
    const float reach = self.rounding + kClear;
    const Vec3 grow(reach + 0.01f);
    const btVector3 lo = bt(glm::min(a, b) - grow), hi = bt(glm::max(a, b) + grow);
    std::vector<ColliderEntry*>& near = near_;
    near.clear();
    scene_.looseNear(lo, hi, near);
    scene_.level().collidersNear(lo, hi, near);
    for (const ColliderEntry* e : near) {
        if (e == &self || e->trigger || e->isMover || &e->collider->object() == &self.collider->object()) continue;
        // Boxes as the solid box, which holds both its triangles and the library's rounded box.
        float d2 = 0;
        if (e->shape.kind == ColliderShape::Kind::Box)
            d2 = segmentBoxDistance2(a, b, e->box);
        else if (e->core == ColliderEntry::Core::Segment)
            d2 = segmentSegmentDistance2(a, b, e->coreA, e->coreB);
        else
            return false;  // a mesh: only the library can tell
        const float r = e->core == ColliderEntry::Core::Segment ? reach + e->rounding : reach;
        if (d2 <= r * r) return false;
    }
    return true;
}

}  // namespace platform::detail
