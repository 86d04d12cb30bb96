#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace platform::detail {

namespace {

// Rays longer than this are cut here: the collision library works in single precision.
constexpr float kLongestRay = 1.0e5f;
// Long rays go out in pieces of this length, doubling (see castRay), overlapping by the seam.
constexpr float kFirstRayPiece = 4.0f;
constexpr float kRaySeam = 1.0e-3f;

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

using FanTarget = PhysicsQueries::FanTarget;

/// The fan's targets, nearest first.
void aimFan(const std::vector<ColliderEntry*>& candidates, Vec3 origin, std::vector<FanTarget>& targets) {
    // Each target once for the whole fan: a bounding sphere, so that most rays pass most
    // targets by with a dot product, and a box's frame with the origin in it. Nearest first, so
    // that the first hits cut the reach of the rest.
    targets.clear();
    for (const ColliderEntry* e : candidates) {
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
}

// Out of line on purpose: inlined into the fan's ray loop, the rotation's registers crowd out
// the loop's own, and a fan costs some 7% more (bench_physics, RaycastFan_Ours).
[[gnu::noinline]] Vec3 rotated(const Quat& q, Vec3 v) { return q * v; }

/// One ray of the fan into `hit`, which is left as it is (no hit) when the ray hits nothing or
/// its direction has no length.
void castFanRay(const std::vector<FanTarget>& targets, Vec3 origin, Vec3 direction, float reach, RaycastHit& hit) {
    const float len = glm::length(direction);
    if (!(len > 0) || !std::isfinite(len)) return;
    const Vec3 dir = direction / len;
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
            const Vec3 ld = f.turned ? rotated(f.inverse, dir) : dir;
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
    if (!hitEntry) return;
    hit.hit = true;
    hit.distance = best;
    hit.point = origin + dir * best;
    Vec3 nn = math::normalize(normal);
    if (glm::dot(nn, dir) > 0) nn = -nn;
    hit.normal = nn;
    hit.collider = hitEntry->ref;
}

}  // namespace

// ---- single rays ----------------------------------------------------------------------------

RaycastHit PhysicsQueries::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return {};
    scene_.sync(false, false);
    return castRay(origin, direction, maxDistance, mask);
}

RaycastHit PhysicsQueries::castRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return {};
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kLongestRay);
    scene_.flushBroadphase();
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
        scene_.world().rayTest(bt(cb.origin), bt(origin + dir * far), cb);
        if (cb.m_collisionObject || far >= reach) break;
    }
    if (!cb.m_collisionObject) return {};
    const ColliderEntry* e = entryOf(cb.m_collisionObject);
    if (!e) e = MergedLevel::ownerOf(*cb.m_collisionObject, cb.triangle);
    if (!e) return {};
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

// ---- ray fans -------------------------------------------------------------------------------

void PhysicsQueries::raycastFan(Vec3 origin, std::span<const Vec3> directions, float maxDistance, LayerMask mask,
                                std::span<RaycastHit> out) {
    for (RaycastHit& h : out)
        h = {};
    if (!(maxDistance > 0)) return;
    scene_.sync(false, false);
    const float reach = std::min(maxDistance, kLongestRay);
    // Everything the fan can reach, found once: the level's boxes near the origin and the
    // shapes of their own. Each ray then tests only these, exactly, shape by shape.
    std::vector<ColliderEntry*>& near = fanCandidates_;
    near.clear();
    candidates(bt(origin - Vec3(reach)), bt(origin + Vec3(reach)), mask, near);
    std::erase_if(near, [mask](const ColliderEntry* e) { return (layerBit(e->layer) & mask) == 0 || e->trigger; });
    const bool meshes = std::any_of(near.begin(), near.end(),
                                    [](const ColliderEntry* e) { return e->shape.kind == ColliderShape::Kind::Mesh; });
    const std::size_t n = std::min(directions.size(), out.size());
    if (meshes) {  // triangles are the library's to test
        for (std::size_t i = 0; i < n; ++i)
            out[i] = castRay(origin, directions[i], maxDistance, mask);
        return;
    }
    aimFan(near, origin, fanTargets_);
    for (std::size_t i = 0; i < n; ++i)
        castFanRay(fanTargets_, origin, directions[i], reach, out[i]);
}

// ---- sphere overlaps ------------------------------------------------------------------------

void PhysicsQueries::overlapSphere(Vec3 centre, float radius, LayerMask mask, bool triggers,
                                   std::vector<ColliderEntry*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    scene_.sync(false, triggers);
    std::vector<ColliderEntry*>& near = overlapCandidates_;
    near.clear();
    candidates(bt(centre - Vec3(radius)), bt(centre + Vec3(radius)), mask, near);
    for (ColliderEntry* e : near) {
        if ((layerBit(e->layer) & mask) == 0 || (e->trigger && !triggers)) continue;
        if (sphereTouches(*e, centre, radius)) out.push_back(e);
    }
    std::sort(out.begin(), out.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->sequence < b->sequence; });
}

void PhysicsQueries::candidates(const btVector3& lo, const btVector3& hi, LayerMask mask,
                                std::vector<ColliderEntry*>& out) {
    scene_.looseNear(lo, hi, out);
    if ((scene_.level().layers() & mask) != 0) scene_.level().collidersNear(lo, hi, out);
}

}  // namespace platform::detail
