/*
 * Keeps the level's merged colliders in two forms: a bounds tree that follows each change at once,
 * and one triangle mesh per layer that is made again only on rebuild. insert and erase change the
 * tree, raise the version and mark the meshes stale; rebuild then regroups the entries by layer
 * and swaps the meshes in the world. Box queries and the neighbour lists kept in trigger entries
 * read the tree, while ownerOf leads from a mesh triangle back to its collider.
 */
#include "platform/physics/MergedLevel.h"

#include <map>

#include "platform/physics/BulletConvert.h"

namespace platform::detail {

/// One layer's merged level geometry.
struct StaticMesh {
    // Members are destroyed in reverse order, so the object goes before its shape, the shape
    // before the array, and the array before the vectors it points into. Keep this order.
    int layer = 0;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<ColliderEntry*> owners;  // per triangle
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

namespace {

struct TreeLeaves : btDbvt::ICollide {
    std::vector<ColliderEntry*>* out;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<ColliderEntry*>(leaf->data)); }
};

std::unique_ptr<StaticMesh> meshOf(int layer, const std::vector<ColliderEntry*>& colliders) {
    auto m = std::make_unique<StaticMesh>();
    m->layer = layer;
    for (ColliderEntry* e : colliders)
        for (std::size_t i = 0; i + 2 < e->triangles.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                const Vec3& p = e->triangles[i + static_cast<std::size_t>(k)];
                // Corners are not shared: the second triangle gets indices 3, 4, 5. Triangle n
                // thus belongs to owners[n].
                m->indices.push_back(static_cast<int>(m->vertices.size() / 3));
                m->vertices.insert(m->vertices.end(), {p.x, p.y, p.z});
            }
            m->owners.push_back(e);
        }
    if (m->owners.empty()) return nullptr;
    // The array keeps pointers into both vectors and copies nothing, so they must not grow from
    // here on.
    m->array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(m->indices.size() / 3), m->indices.data(),
                                                            3 * sizeof(int), static_cast<int>(m->vertices.size() / 3),
                                                            m->vertices.data(), 3 * sizeof(float));
    m->shape = std::make_unique<btBvhTriangleMeshShape>(m->array.get(), true, true);
    m->object = std::make_unique<btCollisionObject>();
    m->object->setCollisionShape(m->shape.get());
    m->object->setUserIndex(kStaticMeshObject);
    // A raw pointer for ownerOf; it stays good when the unique_ptr moves into meshes_, as the mesh
    // itself does not move.
    m->object->setUserPointer(m.get());
    return m;
}

}  // namespace

MergedLevel::MergedLevel() = default;
// Defined here because destroying meshes_ needs the complete StaticMesh, which the header only
// declares.
MergedLevel::~MergedLevel() = default;

void MergedLevel::insert(ColliderEntry& e) {
    btDbvtVolume volume = btDbvtVolume::FromMM(e.aabbMin, e.aabbMax);
    if (e.staticNode)
        tree_.update(e.staticNode, volume);
    else
        e.staticNode = tree_.insert(volume, &e);
    ++version_;
    stale_ = true;
}

void MergedLevel::erase(ColliderEntry& e) {
    if (!e.staticNode) return;
    tree_.remove(e.staticNode);
    e.staticNode = nullptr;
    stale_ = true;
    ++version_;
}

void MergedLevel::rebuild(btCollisionWorld& world, const std::vector<std::unique_ptr<ColliderEntry>>& entries) {
    // The world holds raw pointers to the objects, so they must leave it before meshes_ frees
    // them.
    detach(world);
    meshes_.clear();
    std::map<int, std::vector<ColliderEntry*>> byLayer;  // layers in order, colliders by creation
    for (auto& e : entries)
        if (e->merged) byLayer[e->layer].push_back(e.get());
    // Taken from the colliders, not the meshes: a layer whose colliders gave no triangles still
    // counts, so queries still search the tree for it.
    layers_ = 0;
    for (const auto& [layer, list] : byLayer)
        layers_ |= layerBit(layer);
    for (auto& [layer, list] : byLayer) {
        std::unique_ptr<StaticMesh> m = meshOf(layer, list);
        if (!m) continue;
        world.addCollisionObject(m->object.get(), static_cast<int>(layerBit(layer)),
                                 static_cast<int>(collisionMask(layer)));
        meshes_.push_back(std::move(m));
    }
    stale_ = false;
}

void MergedLevel::detach(btCollisionWorld& world) {
    for (auto& m : meshes_)
        world.removeCollisionObject(m->object.get());
}

void MergedLevel::collidersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out) const {
    if (!tree_.m_root) return;
    TreeLeaves leaves;
    leaves.out = &out;
    tree_.collideTV(tree_.m_root, btDbvtVolume::FromMM(lo, hi), leaves);
}

const std::vector<ColliderEntry*>& MergedLevel::neighbours(ColliderEntry& t) const {
    // The level's merged colliders nearly always stand still, and a trigger that moves (one a
    // character carries) moves little in a frame: the tree is asked for a little more than the
    // trigger's bounds, and the answer kept until the trigger leaves that.
    constexpr float kRoom = 0.5f;
    const Vec3 lo = vec(t.aabbMin), hi = vec(t.aabbMax);
    if (t.staticNearVersion == version_ && glm::all(glm::greaterThanEqual(lo, t.staticNearMin)) &&
        glm::all(glm::lessThanEqual(hi, t.staticNearMax)))
        return t.staticNear;
    t.staticNear.clear();
    // With bounds 2..3 on an axis the tree is asked for 1.5..3.5: a shift of 0.4 reuses the
    // answer, one of 0.6 asks again.
    t.staticNearMin = lo - Vec3(kRoom);
    t.staticNearMax = hi + Vec3(kRoom);
    collidersNear(bt(t.staticNearMin), bt(t.staticNearMax), t.staticNear);
    t.staticNearVersion = version_;
    return t.staticNear;
}

const ColliderEntry* MergedLevel::ownerOf(const btCollisionObject& mesh, int triangle) {
    const auto* m = static_cast<const StaticMesh*>(mesh.getUserPointer());
    // A ray hit without triangle information arrives here as -1.
    if (triangle < 0 || triangle >= static_cast<int>(m->owners.size())) return nullptr;
    return m->owners[static_cast<std::size_t>(triangle)];
}

}  // namespace platform::detail
