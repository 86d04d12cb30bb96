/*
 * Turns the shape, scale and pose last read of a collider into two sets of geometry: a Bullet
 * shape with the scale baked in, and world-space boxes, caps, triangles and bounds. The Bullet
 * shape depends on shape and scale alone, so a collider that only moves keeps it, while the
 * world-space part must follow each change of pose too. The Bullet shape has to be built first:
 * the world-space pass reads its sizes and margins for the core, and takes a mesh's triangles from
 * the arrays filled along with it.
 */
#include "platform/physics/ColliderGeometry.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "platform/physics/BulletConvert.h"

namespace platform::detail {

namespace {

// Bullet's triangle array keeps pointers into meshVertices and meshIndices, so both must stay
// untouched for as long as the shape is in use. The source vertex and index pointers must not be
// null.
void makeMeshShape(ColliderEntry& e) {
    const ColliderShape& s = e.shape;
    const Vec3 k = e.scale;
    e.meshVertices.clear();
    e.meshIndices.clear();
    const auto& vs = *s.vertices;
    const auto& is = *s.indices;
    for (const Vec3& v : vs) {
        const Vec3 p = v * k;
        e.meshVertices.insert(e.meshVertices.end(), {p.x, p.y, p.z});
    }
    // One or two indices left over at the end are ignored: 7 indices give two triangles. A
    // triangle with an index out of range is dropped whole, so later reads need no check.
    for (std::size_t i = 0; i + 2 < is.size(); i += 3)
        if (is[i] < vs.size() && is[i + 1] < vs.size() && is[i + 2] < vs.size())
            e.meshIndices.insert(e.meshIndices.end(),
                                 {static_cast<int>(is[i]), static_cast<int>(is[i + 1]), static_cast<int>(is[i + 2])});
    // The old shape refers to the old array, so it goes first.
    e.btShape.reset();
    e.meshArray.reset();
    // With no usable triangle there is nothing to build a tree over, yet the object still needs a
    // shape.
    if (e.meshIndices.empty()) {
        e.btShape = std::make_unique<btEmptyShape>();
    } else {
        e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), 3 * sizeof(int),
            static_cast<int>(e.meshVertices.size() / 3), e.meshVertices.data(), 3 * sizeof(float));
        e.btShape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true, true);
    }
}

void computeBox(ColliderEntry& e, Vec3& lo, Vec3& hi) {
    const ColliderShape& s = e.shape;
    e.box = {e.centre, e.rotation, glm::abs(s.size) * e.scale * 0.5f};
    Vec3 corner[8];
    // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corner[i] = e.centre + e.rotation * (sign * e.box.half);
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
}

// The vertices already carry the scale, so only rotation and position are applied here.
void computeMesh(ColliderEntry& e, Vec3& lo, Vec3& hi) {
    const auto& v = e.meshVertices;
    for (int i : e.meshIndices) {
        const Vec3 local{v[3 * i], v[3 * i + 1], v[3 * i + 2]};
        e.triangles.push_back(e.position + e.rotation * local);
    }
    // Without triangles the bounds shrink to the pivot point.
    if (e.triangles.empty()) {
        lo = hi = e.position;
        return;
    }
    lo = hi = e.triangles[0];
    for (const Vec3& p : e.triangles)
        lo = glm::min(lo, p), hi = glm::max(hi, p);
}

void computeCore(ColliderEntry& e) {
    // From the library's own shape, so that its clamped sizes and margins carry over.
    e.core = ColliderEntry::Core::Library;
    // The casts rely on btShape having been built for this same kind.
    switch (e.shape.kind) {
        case ColliderShape::Kind::Box: {
            const auto& box = static_cast<const btBoxShape&>(*e.btShape);
            e.core = ColliderEntry::Core::Box;
            // Core and rounding add up to the full box: a half extent of 0.5 with a margin of 0.04
            // leaves a core of 0.46.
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
            // Bullet's half height leaves out the caps, so the segment ends at the cap centres.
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

}  // namespace

// The shape's centre is left out here; it reaches Bullet through the object's transform. The floor
// of 1e-4 keeps a zero size or scale from making a degenerate shape.
void makeLibraryShape(ColliderEntry& e) {
    const ColliderShape& s = e.shape;
    const Vec3 k = e.scale;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            e.btShape = std::make_unique<btBoxShape>(bt(glm::max(glm::abs(s.size) * k * 0.5f, Vec3(1e-4f))));
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 3, 2) becomes 1.5.
            e.btShape = std::make_unique<btSphereShape>(std::max(s.radius * std::max({k.x, k.y, k.z}), 1e-4f));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius * std::max(k.x, k.z), 1e-4f);
            // The height never falls below two radii, and Bullet wants only the part between the
            // caps. Radius 0.5 and height 2 give a middle of 1; at a y scale of 0.25 the height is
            // raised from 0.5 to 1 and the middle is 0, a sphere.
            const float h = std::max(s.height * k.y, 2 * r);
            e.btShape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
            break;
        }
        case ColliderShape::Kind::Mesh: makeMeshShape(e); break;
    }
}

void computeWorldGeometry(ColliderEntry& e) {
    const ColliderShape& s = e.shape;
    e.centre = e.position + e.rotation * (e.scale * s.centre);
    Vec3 lo{0}, hi{0};
    // Boxes and meshes append their triangles, so those of the last pose must go first.
    e.triangles.clear();
    switch (s.kind) {
        case ColliderShape::Kind::Box: computeBox(e, lo, hi); break;
        case ColliderShape::Kind::Sphere:
            e.radius = s.radius * std::max({e.scale.x, e.scale.y, e.scale.z});
            lo = e.centre - Vec3(e.radius);
            hi = e.centre + Vec3(e.radius);
            break;
        case ColliderShape::Kind::Capsule: {
            e.radius = s.radius * std::max(e.scale.x, e.scale.z);
            const float h = std::max(s.height * e.scale.y, 2 * e.radius);
            const Vec3 axis = e.rotation * Vec3{0, 1, 0};
            e.capA = e.centre - axis * (h * 0.5f - e.radius);
            e.capB = e.centre + axis * (h * 0.5f - e.radius);
            lo = glm::min(e.capA, e.capB) - Vec3(e.radius);
            hi = glm::max(e.capA, e.capB) + Vec3(e.radius);
            break;
        }
        case ColliderShape::Kind::Mesh: computeMesh(e, lo, hi); break;
    }
    e.aabbMin = bt(lo);
    e.aabbMax = bt(hi);
    computeCore(e);
    // A mesh's triangles are about its pivot; the other shapes about their centre.
    const Vec3 origin = s.kind == ColliderShape::Kind::Mesh ? e.position : e.centre;
    e.object->setWorldTransform(btTransform(bt(e.rotation), bt(origin)));
}

}  // namespace platform::detail
