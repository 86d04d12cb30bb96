#include "platform/physics/PhysicsBackend.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterMover.h"

namespace platform::detail {

namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Rays longer than this are cut here: the collision library works in single precision.
constexpr float kLongestRay = 1.0e5f;
// Long rays go out in pieces of this length, doubling (see raycast), overlapping by the seam.
constexpr float kFirstRayPiece = 4.0f;
constexpr float kRaySeam = 1.0e-3f;

ColliderEntry* entryOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}

bool sphereTouches(const ColliderEntry& e, Vec3 c, float r) {
    switch (e.shape.kind) {
        case ColliderShape::Kind::Box: return sphereTouchesBox(c, r, e.box);
        case ColliderShape::Kind::Sphere: return sphereTouchesSphere(c, r, e.centre, e.radius);
        case ColliderShape::Kind::Capsule: return sphereTouchesCapsule(c, r, e.capA, e.capB, e.radius);
        case ColliderShape::Kind::Mesh:
            for (std::size_t i = 0; i + 2 < e.triangles.size(); i += 3) {
                const Vec3 &a = e.triangles[i], &b = e.triangles[i + 1], &t = e.triangles[i + 2];
                const Vec3 lo = glm::min(glm::min(a, b), t) - Vec3(r), hi = glm::max(glm::max(a, b), t) + Vec3(r);
                if (glm::any(glm::lessThan(c, lo)) || glm::any(glm::greaterThan(c, hi))) continue;
                if (sphereTouchesTriangle(c, r, a, b, t)) return true;
            }
            return false;
    }
    return false;
}

bool rayHits(const ColliderEntry& e, Vec3 o, Vec3 d, float maxT, RayShapeHit& hit) {
    switch (e.shape.kind) {
        case ColliderShape::Kind::Box: return rayHitsBox(o, d, maxT, e.box, hit);
        case ColliderShape::Kind::Sphere: return rayHitsSphere(o, d, maxT, e.centre, e.radius, hit);
        case ColliderShape::Kind::Capsule: return rayHitsCapsule(o, d, maxT, e.capA, e.capB, e.radius, hit);
        case ColliderShape::Kind::Mesh: return false;  // the library's triangle test
    }
    return false;
}

/// The closest hit along a ray: the library tests triangle meshes, we test the primitives
/// exactly as the broadphase hands them over.
struct RayCallback : btCollisionWorld::RayResultCallback {
    Vec3 origin, dir;
    float length;
    LayerMask mask;
    mutable btVector3 normal;
    mutable int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderEntry* e = entryOf(o);
        if (!e) return true;  // a merged static mesh
        if (e->trigger) return false;
        if (e->shape.kind == ColliderShape::Kind::Mesh) return true;
        RayShapeHit hit;
        if (rayHits(*e, origin, dir, length * m_closestHitFraction, hit)) {
            auto* self = const_cast<RayCallback*>(this);
            self->m_closestHitFraction = hit.t / length;
            self->m_collisionObject = o;
            normal = bt(hit.normal);
            triangle = -1;
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

struct OverlapCallback {
    Vec3 centre;
    float radius;
    LayerMask mask;
    bool triggers;
    std::vector<ColliderEntry*>* out;
    void consider(ColliderEntry& e) {
        if ((layerBit(e.layer) & mask) == 0 || (e.trigger && !triggers)) return;
        if (sphereTouches(e, centre, radius)) out->push_back(&e);
    }
};

struct StaticLeaves : btDbvt::ICollide {
    std::vector<ColliderEntry*>* out;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<ColliderEntry*>(leaf->data)); }
};

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

/// Bounds to test colliders' bounds against, as a first cut before an exact test: inclusive,
/// and grown a little so that rounding never cuts a touching pair.
struct Bounds {
    btVector3 lo, hi;
    Bounds(const btVector3& min, const btVector3& max) {
        constexpr btScalar kSlack = 1e-3f;
        lo = min - btVector3(kSlack, kSlack, kSlack);
        hi = max + btVector3(kSlack, kSlack, kSlack);
    }
    bool meet(const ColliderEntry& e) const {
        return e.aabbMin.x() <= hi.x() && e.aabbMax.x() >= lo.x() && e.aabbMin.y() <= hi.y() &&
               e.aabbMax.y() >= lo.y() && e.aabbMin.z() <= hi.z() && e.aabbMax.z() >= lo.z();
    }
};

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

// ---- set-up ---------------------------------------------------------------------------------

PhysicsBackend::PhysicsBackend()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      // We never ask the broadphase for pairs, so it keeps none.
      pairCache_(std::make_unique<btNullPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())) {
    // Nor does it look for new pairs each time a collider moves: the pairs would go unused.
    broadphase_->m_deferedcollide = true;
}

PhysicsBackend::~PhysicsBackend() {
    for (auto& m : staticMeshes_)
        world_->removeCollisionObject(m->object.get());
    for (auto& e : entries_) {
        if (e->inWorld) world_->removeCollisionObject(e->object.get());
        e->collider->entry_ = nullptr;
    }
}

btCollisionObject* PhysicsBackend::objectOf(const Collider& c) { return c.entry_ ? c.entry_->object.get() : nullptr; }

// ---- registration ---------------------------------------------------------------------------

void PhysicsBackend::add(Collider& c) {
    if (c.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->ref.reset(&c);
    e->sequence = c.sequenceNumber();
    e->isMover = dynamic_cast<CharacterMover*>(&c) != nullptr;
    e->object = std::make_unique<btCollisionObject>();
    e->object->setUserIndex(kColliderObject);
    e->object->setUserPointer(e.get());
    c.entry_ = e.get();
    ColliderEntry& ref = *e;
    auto at = std::upper_bound(entries_.begin(), entries_.end(), e->sequence,
                               [](std::uint64_t s, const auto& x) { return s < x->sequence; });
    entries_.insert(at, std::move(e));
    read(ref, true);
    watchDirty_ = true;
}

void PhysicsBackend::remove(Collider& c, bool now) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    // Its contacts end here; the leaves go out in the physics phase, or at once if it is going.
    const std::uint64_t s = e->sequence;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->sa == s || it->sb == s) {
            if (it->entered) pendingLeaves_.push_back(*it);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    unplace(*e);
    c.entry_ = nullptr;
    std::erase_if(entries_, [e](const auto& x) { return x.get() == e; });
    watchDirty_ = true;
    if (now) flushLeaves(c);
}

void PhysicsBackend::flushLeaves(Collider& c) {
    const std::uint64_t s = c.sequenceNumber();
    std::vector<Contact> mine;
    std::erase_if(pendingLeaves_, [&](const Contact& x) {
        if (x.sa != s && x.sb != s) return false;
        mine.push_back(x);
        return true;
    });
    for (const Contact& x : mine)
        dispatch(x, false);
}

// ---- reading the scene ----------------------------------------------------------------------

bool PhysicsBackend::wantsMerge(const ColliderEntry& e) const {
    return !e.isMover && !e.trigger && !e.moved &&
           (e.shape.kind == ColliderShape::Kind::Box || e.shape.kind == ColliderShape::Kind::Mesh);
}

inline bool PhysicsBackend::read(ColliderEntry& e, bool force) {
    // The pose is read again only when its version moved: most colliders stand still between
    // the many queries of a frame. This check is kept where the walks over colliders make it.
    const Collider& c = *e.collider;
    if (!force && e.poseRead && c.transform().poseVersion() == e.poseVersion && c.layer() == e.layer &&
        c.isTrigger == e.trigger && c.shape() == e.shape)
        return false;
    return readAgain(e, force);
}

bool PhysicsBackend::readAgain(ColliderEntry& e, bool force) {
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    const Vec3 position = t.position();
    e.poseVersion = t.poseVersion();
    e.poseRead = true;
    const Quat rotation = t.rotation();
    const Vec3 scale = glm::abs(t.lossyScale());
    const int layer = c.layer();
    const bool trigger = c.isTrigger;
    const ColliderShape shape = c.shape();
    const bool poseChanged = position != e.position || rotation != e.rotation;
    const bool shapeChanged = force || !(shape == e.shape) || scale != e.scale;
    if (!poseChanged && !shapeChanged && layer == e.layer && trigger == e.trigger) return false;
    // Geometry placed after it was added, before its first physics phase, is not moving.
    if (poseChanged && e.merged && e.settled) e.moved = true;
    e.position = position;
    e.rotation = rotation;
    e.scale = scale;
    e.layer = layer;
    e.trigger = trigger;
    e.shape = shape;
    if (shapeChanged) rebuildShape(e);
    computeWorld(e);
    place(e);
    return true;
}

void PhysicsBackend::rebuildShape(ColliderEntry& e) {
    const bool wasInWorld = e.inWorld;
    if (wasInWorld) {
        world_->removeCollisionObject(e.object.get());
        e.inWorld = false;
    }
    const ColliderShape& s = e.shape;
    const Vec3 k = e.scale;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            e.btShape = std::make_unique<btBoxShape>(bt(glm::max(glm::abs(s.size) * k * 0.5f, Vec3(1e-4f))));
            break;
        case ColliderShape::Kind::Sphere:
            e.btShape = std::make_unique<btSphereShape>(std::max(s.radius * std::max({k.x, k.y, k.z}), 1e-4f));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius * std::max(k.x, k.z), 1e-4f);
            const float h = std::max(s.height * k.y, 2 * r);
            e.btShape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            e.meshVertices.clear();
            e.meshIndices.clear();
            const auto& vs = *s.vertices;
            const auto& is = *s.indices;
            for (const Vec3& v : vs) {
                const Vec3 p = v * k;
                e.meshVertices.insert(e.meshVertices.end(), {p.x, p.y, p.z});
            }
            for (std::size_t i = 0; i + 2 < is.size(); i += 3)
                if (is[i] < vs.size() && is[i + 1] < vs.size() && is[i + 2] < vs.size())
                    e.meshIndices.insert(e.meshIndices.end(), {static_cast<int>(is[i]), static_cast<int>(is[i + 1]),
                                                               static_cast<int>(is[i + 2])});
            e.btShape.reset();
            e.meshArray.reset();
            if (e.meshIndices.empty()) {
                e.btShape = std::make_unique<btEmptyShape>();
            } else {
                e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), 3 * sizeof(int),
                    static_cast<int>(e.meshVertices.size() / 3), e.meshVertices.data(), 3 * sizeof(float));
                e.btShape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true, true);
            }
            break;
        }
    }
    e.object->setCollisionShape(e.btShape.get());
    if (wasInWorld) {
        world_->addCollisionObject(e.object.get(), static_cast<int>(layerBit(e.layer)),
                                   static_cast<int>(collisionMask(e.layer)));
        e.inWorld = true;
    }
}

void PhysicsBackend::computeWorld(ColliderEntry& e) {
    const ColliderShape& s = e.shape;
    const Vec3 centre = e.position + e.rotation * (e.scale * s.centre);
    e.centre = centre;
    Vec3 lo{0}, hi{0};
    e.triangles.clear();
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            e.box = {centre, e.rotation, glm::abs(s.size) * e.scale * 0.5f};
            Vec3 corner[8];
            for (int i = 0; i < 8; ++i) {
                const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
                corner[i] = centre + e.rotation * (sign * e.box.half);
            }
            // Two triangles per face, each face wound outwards.
            static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                 {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
            for (const auto& f : kFaces)
                for (int idx : {f[0], f[1], f[2], f[0], f[2], f[3]})
                    e.triangles.push_back(corner[idx]);
            lo = hi = corner[0];
            for (const Vec3& p : corner)
                lo = glm::min(lo, p), hi = glm::max(hi, p);
            break;
        }
        case ColliderShape::Kind::Sphere:
            e.radius = s.radius * std::max({e.scale.x, e.scale.y, e.scale.z});
            lo = centre - Vec3(e.radius);
            hi = centre + Vec3(e.radius);
            break;
        case ColliderShape::Kind::Capsule: {
            e.radius = s.radius * std::max(e.scale.x, e.scale.z);
            const float h = std::max(s.height * e.scale.y, 2 * e.radius);
            const Vec3 axis = e.rotation * Vec3{0, 1, 0};
            e.capA = centre - axis * (h * 0.5f - e.radius);
            e.capB = centre + axis * (h * 0.5f - e.radius);
            lo = glm::min(e.capA, e.capB) - Vec3(e.radius);
            hi = glm::max(e.capA, e.capB) + Vec3(e.radius);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto& v = e.meshVertices;
            const auto& idx = e.meshIndices;
            for (int i : idx) {
                const Vec3 local{v[3 * i], v[3 * i + 1], v[3 * i + 2]};
                e.triangles.push_back(e.position + e.rotation * local);
            }
            if (!e.triangles.empty()) {
                lo = hi = e.triangles[0];
                for (const Vec3& p : e.triangles)
                    lo = glm::min(lo, p), hi = glm::max(hi, p);
            } else {
                lo = hi = e.position;
            }
            break;
        }
    }
    e.aabbMin = bt(lo);
    e.aabbMax = bt(hi);
    computeCore(e);
    // A mesh's triangles are about its pivot; the other shapes about their centre.
    const Vec3 origin = s.kind == ColliderShape::Kind::Mesh ? e.position : centre;
    e.object->setWorldTransform(btTransform(bt(e.rotation), bt(origin)));
}

void PhysicsBackend::computeCore(ColliderEntry& e) {
    // From the library's own shape, so that its clamped sizes and margins carry over.
    e.core = ColliderEntry::Core::Library;
    switch (e.shape.kind) {
        case ColliderShape::Kind::Box: {
            const auto& box = static_cast<const btBoxShape&>(*e.btShape);
            e.core = ColliderEntry::Core::Box;
            e.coreBox = {e.centre, e.rotation, vec(box.getHalfExtentsWithoutMargin())};
            e.rounding = box.getMargin();
            break;
        }
        case ColliderShape::Kind::Sphere:
            e.core = ColliderEntry::Core::Segment;
            e.coreA = e.coreB = e.centre;
            e.rounding = static_cast<const btSphereShape&>(*e.btShape).getRadius();
            break;
        case ColliderShape::Kind::Capsule: {
            const auto& capsule = static_cast<const btCapsuleShape&>(*e.btShape);
            const Vec3 half = e.rotation * Vec3{0, capsule.getHalfHeight(), 0};
            e.core = ColliderEntry::Core::Segment;
            e.coreA = e.centre - half;
            e.coreB = e.centre + half;
            e.rounding = capsule.getRadius();
            break;
        }
        case ColliderShape::Kind::Mesh: break;
    }
}

void PhysicsBackend::place(ColliderEntry& e) {
    const bool merge = wantsMerge(e);
    if (merge) {
        if (e.inWorld) {
            world_->removeCollisionObject(e.object.get());
            e.inWorld = false;
            looseDirty_ = true;
        }
        btDbvtVolume volume = btDbvtVolume::FromMM(e.aabbMin, e.aabbMax);
        if (e.staticNode)
            staticTree_.update(e.staticNode, volume);
        else
            e.staticNode = staticTree_.insert(volume, &e);
        ++staticVersion_;
        if (!e.merged) watchDirty_ = true;
        e.merged = true;
        staticDirty_ = true;
        return;
    }
    if (e.staticNode) {
        staticTree_.remove(e.staticNode);
        e.staticNode = nullptr;
        staticDirty_ = true;
        ++staticVersion_;
    }
    if (e.merged) watchDirty_ = true;
    e.merged = false;
    const int group = static_cast<int>(layerBit(e.layer)), mask = static_cast<int>(collisionMask(e.layer));
    if (!e.inWorld) {
        world_->addCollisionObject(e.object.get(), group, mask);
        e.inWorld = true;
        looseDirty_ = true;
    } else {
        btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        if (!e.broadphaseStale) {
            e.broadphaseStale = true;
            stale_.push_back(&e);
        }
    }
}

void PhysicsBackend::flushBroadphase() {
    for (ColliderEntry* e : stale_) {
        e->broadphaseStale = false;
        if (e->inWorld) world_->updateSingleAabb(e->object.get());
    }
    stale_.clear();
}

void PhysicsBackend::flushBroadphase(const btVector3& lo, const btVector3& hi) {
    auto meets = [&](const btVector3& min, const btVector3& max) {
        return min.x() <= hi.x() && max.x() >= lo.x() && min.y() <= hi.y() && max.y() >= lo.y() && min.z() <= hi.z() &&
               max.z() >= lo.z();
    };
    std::erase_if(stale_, [&](ColliderEntry* e) {
        if (e->inWorld) {
            const btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
            if (!meets(e->aabbMin, e->aabbMax) && !meets(proxy->m_aabbMin, proxy->m_aabbMax)) return false;
            world_->updateSingleAabb(e->object.get());
        }
        e->broadphaseStale = false;
        return true;
    });
}

void PhysicsBackend::unplace(ColliderEntry& e) {
    if (e.broadphaseStale) {
        std::erase(stale_, &e);
        e.broadphaseStale = false;
    }
    if (e.inWorld) {
        world_->removeCollisionObject(e.object.get());
        e.inWorld = false;
        looseDirty_ = true;
    }
    if (e.staticNode) {
        staticTree_.remove(e.staticNode);
        e.staticNode = nullptr;
        staticDirty_ = true;
        ++staticVersion_;
    }
}

void PhysicsBackend::looseNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out) {
    if (looseDirty_) {
        loose_.clear();
        for (auto& e : entries_)
            if (e->inWorld) loose_.push_back(e.get());
        looseDirty_ = false;
    }
    const Bounds bounds(lo, hi);
    for (ColliderEntry* e : loose_)
        if (bounds.meet(*e)) out.push_back(e);
}

const std::vector<ColliderEntry*>& PhysicsBackend::staticNear(ColliderEntry& t) {
    // The level's merged colliders nearly always stand still, and a trigger that moves (one a
    // character carries) moves little in a frame: the tree is asked for a little more than the
    // trigger's bounds, and the answer kept until the trigger leaves that.
    constexpr float kRoom = 0.5f;
    const Vec3 lo = vec(t.aabbMin), hi = vec(t.aabbMax);
    if (t.staticNearVersion == staticVersion_ && glm::all(glm::greaterThanEqual(lo, t.staticNearMin)) &&
        glm::all(glm::lessThanEqual(hi, t.staticNearMax)))
        return t.staticNear;
    t.staticNear.clear();
    t.staticNearMin = lo - Vec3(kRoom);
    t.staticNearMax = hi + Vec3(kRoom);
    if (staticTree_.m_root) {
        StaticLeaves merged;
        merged.out = &t.staticNear;
        staticTree_.collideTV(staticTree_.m_root, btDbvtVolume::FromMM(bt(t.staticNearMin), bt(t.staticNearMax)),
                              merged);
    }
    t.staticNearVersion = staticVersion_;
    return t.staticNear;
}

void PhysicsBackend::sync(bool all, bool triggers) {
    if (all) {
        for (auto& e : entries_)
            read(*e);
        for (auto& e : entries_)
            e->settled = true;
        watchDirty_ = true;
    } else {
        if (watchDirty_) {
            watch_.clear();
            for (auto& e : entries_)
                if (!e->merged || !e->settled) watch_.push_back(e.get());
            watchDirty_ = false;
        }
        // read() may re-place an entry, which only ever sets watchDirty_ for the next query. A
        // query that ignores triggers need not read a collider that is still one.
        for (ColliderEntry* e : watch_)
            if (triggers || !e->trigger || !e->collider->isTrigger) read(*e);
    }
    if (staticDirty_) rebuildStatic();
}

void PhysicsBackend::rebuildStatic() {
    for (auto& m : staticMeshes_)
        world_->removeCollisionObject(m->object.get());
    staticMeshes_.clear();
    std::map<int, std::vector<ColliderEntry*>> byLayer;  // layers in order, colliders by creation
    for (auto& e : entries_)
        if (e->merged) byLayer[e->layer].push_back(e.get());
    staticLayers_ = 0;
    for (const auto& [layer, list] : byLayer)
        staticLayers_ |= layerBit(layer);
    for (auto& [layer, list] : byLayer) {
        auto m = std::make_unique<StaticMesh>();
        m->layer = layer;
        for (ColliderEntry* e : list)
            for (std::size_t i = 0; i + 2 < e->triangles.size(); i += 3) {
                for (int k = 0; k < 3; ++k) {
                    const Vec3& p = e->triangles[i + static_cast<std::size_t>(k)];
                    m->indices.push_back(static_cast<int>(m->vertices.size() / 3));
                    m->vertices.insert(m->vertices.end(), {p.x, p.y, p.z});
                }
                m->owners.push_back(e);
            }
        if (m->owners.empty()) continue;
        m->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m->indices.size() / 3), m->indices.data(), 3 * sizeof(int),
            static_cast<int>(m->vertices.size() / 3), m->vertices.data(), 3 * sizeof(float));
        m->shape = std::make_unique<btBvhTriangleMeshShape>(m->array.get(), true, true);
        m->object = std::make_unique<btCollisionObject>();
        m->object->setCollisionShape(m->shape.get());
        m->object->setUserIndex(kStaticMeshObject);
        m->object->setUserPointer(m.get());
        world_->addCollisionObject(m->object.get(), static_cast<int>(layerBit(layer)),
                                   static_cast<int>(collisionMask(layer)));
        staticMeshes_.push_back(std::move(m));
    }
    staticDirty_ = false;
}

// ---- queries --------------------------------------------------------------------------------

RaycastHit PhysicsBackend::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return {};
    sync(false, false);
    return castRay(origin, direction, maxDistance, mask);
}

RaycastHit PhysicsBackend::castRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return {};
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kLongestRay);
    flushBroadphase();
    // The library walks the whole ray through the mesh's tree before it picks the closest hit,
    // so a long ray goes out in lengthening pieces and stops at the first piece that hits. Each
    // piece starts a little before the last one ended: a surface right on the seam is in both.
    RayCallback cb;
    float near = 0;
    for (float piece = kFirstRayPiece; near < reach; near += piece - kRaySeam, piece *= 2) {
        const float far = std::min(near + piece, reach);
        cb = RayCallback{};
        cb.origin = origin + dir * near;
        cb.dir = dir;
        cb.length = far - near;
        cb.mask = mask;
        world_->rayTest(bt(cb.origin), bt(origin + dir * far), cb);
        if (cb.m_collisionObject || far >= reach) break;
    }
    if (!cb.m_collisionObject) return {};
    const ColliderEntry* e = entryOf(cb.m_collisionObject);
    if (!e) {
        const auto* m = static_cast<const StaticMesh*>(cb.m_collisionObject->getUserPointer());
        if (cb.triangle < 0 || cb.triangle >= static_cast<int>(m->owners.size())) return {};
        e = m->owners[static_cast<std::size_t>(cb.triangle)];
    }
    RaycastHit hit;
    hit.hit = true;
    hit.distance = near + cb.m_closestHitFraction * cb.length;
    hit.point = origin + dir * hit.distance;
    Vec3 n = math::normalize(vec(cb.normal));
    if (glm::dot(n, dir) > 0) n = -n;
    hit.normal = n;
    hit.collider = e->ref;
    return hit;
}

void PhysicsBackend::raycastFan(Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                                std::span<RaycastHit> out) {
    for (RaycastHit& h : out)
        h = {};
    if (!(maxDistance > 0)) return;
    sync(false, false);
    const float reach = std::min(maxDistance, kLongestRay);
    // Everything the fan can reach, found once: the level's boxes near the origin and the
    // shapes of their own. Each ray then tests only these, exactly, shape by shape.
    std::vector<ColliderEntry*>& near = fanCandidates_;
    near.clear();
    const btVector3 lo = bt(origin - Vec3(reach)), hi = bt(origin + Vec3(reach));
    looseNear(lo, hi, near);
    if (staticTree_.m_root && (staticLayers_ & mask) != 0) {  // the level is often not asked for
        StaticLeaves merged;
        merged.out = &near;
        staticTree_.collideTV(staticTree_.m_root, btDbvtVolume::FromMM(lo, hi), merged);
    }
    std::erase_if(near, [mask](const ColliderEntry* e) { return (layerBit(e->layer) & mask) == 0 || e->trigger; });
    const bool meshes = std::any_of(near.begin(), near.end(),
                                    [](const ColliderEntry* e) { return e->shape.kind == ColliderShape::Kind::Mesh; });
    const std::size_t n = std::min(directions.size(), out.size());
    if (meshes) {  // triangles are the library's to test
        for (std::size_t i = 0; i < n; ++i)
            out[i] = castRay(origin, directions[i], maxDistance, mask);
        return;
    }
    // Each target once for the whole fan: a bounding sphere, so that most rays pass most
    // targets by with a dot product, and a box's frame with the origin in it. Nearest first, so
    // that the first hits cut the reach of the rest.
    std::vector<FanTarget>& targets = fanTargets_;
    targets.clear();
    for (const ColliderEntry* e : near) {
        FanTarget f;
        f.entry = e;
        const Vec3 lo3 = vec(e->aabbMin), hi3 = vec(e->aabbMax);
        f.toCentre = (lo3 + hi3) * 0.5f - origin;
        const float distance = glm::length(f.toCentre);
        // The slack covers the rounding of the tests below, which must never skip a hit.
        f.bound = glm::length(hi3 - lo3) * 0.5f * 1.0001f + 1e-3f + 1e-5f * distance;
        f.nearest = distance - f.bound;
        f.box = e->shape.kind == ColliderShape::Kind::Box;
        if (f.box) {
            f.turned = e->box.rotation != Quat{1, 0, 0, 0};
            f.inverse = glm::inverse(e->box.rotation);
            f.localOrigin = f.inverse * (origin - e->box.centre);
        }
        targets.push_back(f);
    }
    std::sort(targets.begin(), targets.end(),
              [](const FanTarget& a, const FanTarget& b) { return a.nearest < b.nearest; });
    for (std::size_t i = 0; i < n; ++i) {
        const float len = glm::length(directions[i]);
        if (!(len > 0) || !std::isfinite(len)) continue;
        const Vec3 dir = directions[i] / len;
        float best = reach;
        const ColliderEntry* hitEntry = nullptr;
        Vec3 normal{0};
        for (const FanTarget& f : targets) {
            if (f.nearest > best) break;
            const float along = glm::dot(f.toCentre, dir);
            if (along + f.bound < 0 || along - f.bound > best) continue;
            const float centre2 = glm::dot(f.toCentre, f.toCentre);
            if (centre2 - along * along > f.bound * f.bound + 1e-6f * centre2) continue;
            const ColliderEntry* e = f.entry;
            float t = 0;
            Vec3 faceNormal{0};
            if (f.box) {
                // As rayHitsBox does it, with the origin's part done once: the same numbers.
                const Vec3 ld = f.turned ? f.inverse * dir : dir;
                int axis = -1;
                if (!rayHitsLocalBox(f.localOrigin, ld, best, e->box.half, t, axis)) continue;
                if (hitEntry && !(t < best || (t == best && e->sequence < hitEntry->sequence))) continue;
                faceNormal = boxFaceNormal(e->box, ld, axis);
            } else {
                RayShapeHit h;
                if (!rayHits(*e, origin, dir, best, h)) continue;
                t = h.t;
                faceNormal = h.normal;
                if (hitEntry && !(t < best || (t == best && e->sequence < hitEntry->sequence))) continue;
            }
            // Equal distances go to the oldest collider, whatever order the targets came in.
            best = t;
            hitEntry = e;
            normal = faceNormal;
        }
        if (!hitEntry) continue;
        RaycastHit& hit = out[i];
        hit.hit = true;
        hit.distance = best;
        hit.point = origin + dir * best;
        Vec3 nn = math::normalize(normal);
        if (glm::dot(nn, dir) > 0) nn = -nn;
        hit.normal = nn;
        hit.collider = hitEntry->ref;
    }
}

void PhysicsBackend::overlapSphere(Vec3 centre, float radius, LayerMask mask, bool triggers,
                                   std::vector<ColliderEntry*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    sync(false, triggers);
    OverlapCallback cb;
    cb.centre = centre;
    cb.radius = radius;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.out = &out;
    const btVector3 lo = bt(centre - Vec3(radius)), hi = bt(centre + Vec3(radius));
    std::vector<ColliderEntry*>& leaves = queryLeaves_;
    leaves.clear();
    looseNear(lo, hi, leaves);
    if (staticTree_.m_root && (staticLayers_ & mask) != 0) {  // the level is often not asked for
        StaticLeaves collect;
        collect.out = &leaves;
        staticTree_.collideTV(staticTree_.m_root, btDbvtVolume::FromMM(lo, hi), collect);
    }
    for (ColliderEntry* e : leaves)
        cb.consider(*e);
    std::sort(out.begin(), out.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->sequence < b->sequence; });
}

// ---- triggers -------------------------------------------------------------------------------

void PhysicsBackend::stepTriggers() {
    std::vector<Contact> now;
    std::vector<ColliderEntry*> candidates;
    for (auto& tp : entries_) {
        ColliderEntry& t = *tp;
        if (!t.trigger || t.collider->destroyed()) continue;
        candidates.clear();
        looseNear(t.aabbMin, t.aabbMax, candidates);
        // Those of the kept neighbours the trigger's bounds meet now, if it meets the level at all.
        const Bounds bounds(t.aabbMin, t.aabbMax);
        if ((collisionMask(t.layer) & staticLayers_) != 0)
            for (ColliderEntry* m : staticNear(t))
                if (bounds.meet(*m)) candidates.push_back(m);
        for (ColliderEntry* c : candidates) {
            if (c == &t || c->collider->destroyed()) continue;
            if (c->trigger && c->sequence < t.sequence) continue;  // found from the other side
            if (&c->collider->object() == &t.collider->object() || !layersMeet(t.layer, c->layer)) continue;
            if (!touching(t, *c)) continue;
            Contact k;
            const bool tFirst = t.sequence < c->sequence;
            k.a = tFirst ? t.ref : c->ref;
            k.b = tFirst ? c->ref : t.ref;
            k.sa = std::min(t.sequence, c->sequence);
            k.sb = std::max(t.sequence, c->sequence);
            now.push_back(std::move(k));
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end(), [](const Contact& x, const Contact& y) { return x.sameAs(y); }),
              now.end());

    std::vector<Contact> ended, begun;
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(ended));
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(begun));
    // Contacts that go on keep their state; the new ones owe a leave once their enter is out.
    for (Contact& c : now)
        c.entered = std::binary_search(contacts_.begin(), contacts_.end(), c);
    contacts_ = std::move(now);

    drainLeaves();
    for (const Contact& c : ended) {
        dispatch(c, false);
        drainLeaves();
    }
    for (const Contact& c : begun) {
        // An earlier handler may have ended this contact already (a pickup switching itself off).
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), c);
        if (it == contacts_.end() || !it->sameAs(c)) continue;
        it->entered = true;
        dispatch(c, true);
        drainLeaves();
    }
}

bool PhysicsBackend::touching(const Collider& a, const Collider& b) {
    return a.entry_ && b.entry_ && touching(*a.entry_, *b.entry_);
}

bool PhysicsBackend::touching(ColliderEntry& a, ColliderEntry& b) {
    using Core = ColliderEntry::Core;
    const float reach = a.rounding + b.rounding;
    if (a.core == Core::Segment && b.core == Core::Segment)
        return segmentSegmentDistance2(a.coreA, a.coreB, b.coreA, b.coreB) <= reach * reach;
    if (a.core == Core::Segment && b.core == Core::Box)
        return segmentBoxDistance2(a.coreA, a.coreB, b.coreBox) <= reach * reach;
    if (a.core == Core::Box && b.core == Core::Segment)
        return segmentBoxDistance2(b.coreA, b.coreB, a.coreBox) <= reach * reach;
    // Meshes, and two boxes: the library's test.
    TouchCallback touch;
    world_->contactPairTest(a.object.get(), b.object.get(), touch);
    return touch.touching;
}

void PhysicsBackend::drainLeaves() {
    while (!pendingLeaves_.empty()) {
        Contact c = pendingLeaves_.front();
        pendingLeaves_.erase(pendingLeaves_.begin());
        dispatch(c, false);
    }
}

void PhysicsBackend::dispatch(const Contact& c, bool enter) {
    auto deliver = [enter](Collider& self, const Ref<Collider>& other) {
        SceneObject& o = self.object();
        for (int i = 0; i < o.componentCount() && other; ++i) {
            Component& comp = o.component(i);
            if (comp.destroyed()) continue;
            if (enter)
                comp.onTriggerEnter(*other);
            else
                comp.onTriggerExit(*other);
        }
    };
    if (Collider* a = c.a.get(); a && c.b) deliver(*a, c.b);
    if (Collider* b = c.b.get(); b && c.a) deliver(*b, c.a);
}

// ---- character mover ------------------------------------------------------------------------

PhysicsBackend::Sweep PhysicsBackend::sweep(const ColliderEntry& self, const btConvexShape& shape, Vec3 from,
                                            Vec3 delta) {
    Sweep out;
    if (glm::dot(delta, delta) < 1e-14f) return out;
    const btQuaternion rot = bt(self.rotation);
    const btTransform a(rot, bt(from)), b(rot, bt(from + delta));
    SweepCallback cb(self, shape, a, b, from, delta);
    world_->convexSweepTest(&shape, a, b, cb);
    if (!cb.hasHit()) return out;
    out.hit = true;
    out.fraction = cb.m_closestHitFraction;
    out.normal = cb.normal;
    out.point = vec(cb.m_hitPointWorld);
    return out;
}

bool PhysicsBackend::clearOfGeometry(const ColliderEntry& self, Vec3 at) {
    constexpr float kClear = 2e-3f;  // well over the 0.1 mm of depth the push-out ignores
    const Vec3 half = (self.coreB - self.coreA) * 0.5f;
    const Vec3 a = at - half, b = at + half;
    const float reach = self.rounding + kClear;
    const Vec3 grow(reach + 0.01f);
    const btVector3 lo = bt(glm::min(a, b) - grow), hi = bt(glm::max(a, b) + grow);
    std::vector<ColliderEntry*>& near = queryLeaves_;
    near.clear();
    looseNear(lo, hi, near);
    if (staticTree_.m_root) {
        StaticLeaves merged;
        merged.out = &near;
        staticTree_.collideTV(staticTree_.m_root, btDbvtVolume::FromMM(lo, hi), merged);
    }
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

void PhysicsBackend::move(CharacterMover& mover, Vec3 displacement) {
    ColliderEntry* ep = mover.entry_;
    if (!ep || !std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z))
        return;
    sync(false, false);  // triggers block nothing
    ColliderEntry& e = *ep;
    const auto& shape = static_cast<const btConvexShape&>(*e.btShape);
    const float skin = std::max(mover.skinWidth, 1e-4f);
    {
        // Every sweep below stays well inside this: the rise, the slide, the probe down (twice
        // when a step is too tall), each a skin longer.
        const float reach = 2 * (glm::length(displacement) + 2 * std::max(mover.stepOffset, 0.0f) + 3 * skin) + 0.1f;
        flushBroadphase(e.aabbMin - btVector3(reach, reach, reach), e.aabbMax + btVector3(reach, reach, reach));
    }
    const float floorY = std::cos(math::radians(std::clamp(mover.slopeLimit, 0.0f, 90.0f)));
    const bool wasGrounded = mover.grounded_;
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

    // Out of any level geometry we ended up in (a teleport, geometry that moved onto us).
    for (int i = 0; i < 3; ++i) {
        if (i > 0) flushBroadphase();  // pushed out, perhaps beyond where the sweeps reached
        if (clearOfGeometry(e, c)) break;
        e.object->setWorldTransform(btTransform(bt(e.rotation), bt(c)));
        PushOutCallback push(e);
        world_->contactTest(e.object.get(), push);
        if (push.depth <= 0) break;
        c += vec(push.push) * 1.0f + math::normalize(vec(push.push)) * (skin * 0.5f);
    }

    mover.grounded_ = grounded;
    Transform& t = mover.transform();
    t.setPosition(t.position() + (c - start));
    read(e);
}

}  // namespace platform::detail
