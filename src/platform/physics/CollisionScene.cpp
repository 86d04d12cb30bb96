#include "platform/physics/CollisionScene.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoundsFilter.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ColliderGeometry.h"

namespace platform::detail {

namespace {

/// The contact tests make their algorithms and manifolds for one call and free them after it,
/// so a few dozen are ever alive at once; the library's default pools of 4096 each are 4.4 MB
/// written through at start. Past a pool's end the library allocates them one by one.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

CollisionScene::CollisionScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(smallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      // We never ask the broadphase for pairs, so it keeps none.
      pairCache_(std::make_unique<btNullPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())) {
    // Nor does it look for new pairs each time a collider moves: the pairs would go unused.
    broadphase_->m_deferedcollide = true;
}

CollisionScene::~CollisionScene() {
    level_.detach(*world_);
    for (auto& e : entries_)
        if (e->inWorld) world_->removeCollisionObject(e->object.get());
}

// ---- registration ---------------------------------------------------------------------------

ColliderEntry& CollisionScene::add(Collider& c) {
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->ref.reset(&c);
    e->sequence = c.sequenceNumber();
    e->isMover = dynamic_cast<CharacterMover*>(&c) != nullptr;
    e->object = std::make_unique<btCollisionObject>();
    e->object->setUserIndex(kColliderObject);
    e->object->setUserPointer(e.get());
    ColliderEntry& ref = *e;
    auto at = std::upper_bound(entries_.begin(), entries_.end(), e->sequence,
                               [](std::uint64_t s, const auto& x) { return s < x->sequence; });
    entries_.insert(at, std::move(e));
    read(ref, true);
    watchDirty_ = true;
    return ref;
}

void CollisionScene::remove(ColliderEntry& e) {
    unplace(e);
    std::erase_if(entries_, [&e](const auto& x) { return x.get() == &e; });
    watchDirty_ = true;
}

// ---- reading the scene ----------------------------------------------------------------------

void CollisionScene::sync(bool all, bool triggers) {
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
    if (level_.stale()) level_.rebuild(*world_, entries_);
}

bool CollisionScene::read(ColliderEntry& e, bool force) {
    // The pose is read again only when its version moved: most colliders stand still between
    // the many queries of a frame. This check is kept where the walks over colliders make it.
    // The object is reached directly, not through the component's and collider's calls: the
    // physics phase makes this check for every collider of the level each frame.
    const Collider& c = *e.collider;
    const SceneObject& o = c.object();
    if (!force && e.poseRead && o.transform().poseVersion() == e.poseVersion && o.layer() == e.layer &&
        c.isTrigger == e.trigger && c.shape() == e.shape)
        return false;
    return readAgain(e, force);
}

bool CollisionScene::readAgain(ColliderEntry& e, bool force) {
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
    computeWorldGeometry(e);
    place(e);
    return true;
}

void CollisionScene::rebuildShape(ColliderEntry& e) {
    const bool wasInWorld = e.inWorld;
    if (wasInWorld) {
        world_->removeCollisionObject(e.object.get());
        e.inWorld = false;
    }
    makeLibraryShape(e);
    e.object->setCollisionShape(e.btShape.get());
    if (wasInWorld) {
        world_->addCollisionObject(e.object.get(), static_cast<int>(layerBit(e.layer)),
                                   static_cast<int>(collisionMask(e.layer)));
        e.inWorld = true;
    }
}

// ---- placing colliders ----------------------------------------------------------------------

bool CollisionScene::wantsMerge(const ColliderEntry& e) {
    return !e.isMover && !e.trigger && !e.moved &&
           (e.shape.kind == ColliderShape::Kind::Box || e.shape.kind == ColliderShape::Kind::Mesh);
}

void CollisionScene::place(ColliderEntry& e) {
    if (wantsMerge(e)) {
        if (e.inWorld) {
            world_->removeCollisionObject(e.object.get());
            e.inWorld = false;
            looseDirty_ = true;
        }
        level_.insert(e);
        if (!e.merged) watchDirty_ = true;
        e.merged = true;
        return;
    }
    level_.erase(e);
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

void CollisionScene::unplace(ColliderEntry& e) {
    if (e.broadphaseStale) {
        std::erase(stale_, &e);
        e.broadphaseStale = false;
    }
    if (e.inWorld) {
        world_->removeCollisionObject(e.object.get());
        e.inWorld = false;
        looseDirty_ = true;
    }
    level_.erase(e);
}

// ---- broadphase -----------------------------------------------------------------------------

void CollisionScene::flushBroadphase() {
    for (ColliderEntry* e : stale_) {
        e->broadphaseStale = false;
        if (e->inWorld) world_->updateSingleAabb(e->object.get());
    }
    stale_.clear();
}

void CollisionScene::flushBroadphase(const btVector3& lo, const btVector3& hi) {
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

void CollisionScene::looseNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out) {
    if (looseDirty_) {
        loose_.clear();
        for (auto& e : entries_)
            if (e->inWorld) loose_.push_back(e.get());
        looseDirty_ = false;
    }
    const BoundsFilter bounds(lo, hi);
    for (ColliderEntry* e : loose_)
        if (bounds.meet(*e)) out.push_back(e);
}

}  // namespace platform::detail
