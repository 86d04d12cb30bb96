#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

namespace platform::navdetail {

NavMeshData& NavMeshData::operator=(NavMeshData&& o) noexcept {
    if (this != &o) {
        if (data_) dtFree(data_);
        data_ = o.data_;
        size_ = o.size_;
        o.data_ = nullptr;
        o.size_ = 0;
    }
    return *this;
}

NavMeshData::~NavMeshData() {
    if (data_) dtFree(data_);
}

namespace {

constexpr unsigned short kWalkFlag = 1;  // every polygon a default query filter accepts
constexpr int kCylinderSides = 16;
constexpr int kVertsPerPoly = 6;

// Triangle soup of the level: walkable shapes first, obstacles after, so an obstacle standing
// on a floor keeps its unwalkable top when the two meet in one voxel column.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;

    int addVertex(Vec3 v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    void addTriangle(int a, int b, int c, unsigned char area) {
        tris.insert(tris.end(), {a, b, c});
        areas.push_back(area);
    }
    Vec3 vertex(int i) const { return {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; }
};

struct Volume {               // an obstacle's footprint, marked unwalkable before the erosion
    std::vector<float> hull;  // convex polygon, (x, y, z) per corner
    float minY = 0, maxY = 0;
    bool cylinder = false;
    Vec3 base{0};
    float radius = 0;
};

// Walkable by slope, whichever side the triangle faces.
unsigned char walkableArea(Vec3 a, Vec3 b, Vec3 c, float cosSlope) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-12f) return RC_NULL_AREA;
    return std::abs(n.y) / len >= cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

void addTriangleChecked(Soup& soup, int a, int b, int c, NavSurface surface, float cosSlope) {
    const unsigned char area = surface == NavSurface::Walkable
                                   ? walkableArea(soup.vertex(a), soup.vertex(b), soup.vertex(c), cosSlope)
                                   : RC_NULL_AREA;
    soup.addTriangle(a, b, c, area);
}

std::array<Vec3, 8> boxCorners(const NavBox& box) {
    const Vec3 h = box.size * 0.5f;
    std::array<Vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        c[static_cast<std::size_t>(i)] = box.center + box.rotation * local;
    }
    return c;
}

void addBox(Soup& soup, const NavBox& box, float cosSlope) {
    const auto corners = boxCorners(box);
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = soup.addVertex(corners[static_cast<std::size_t>(i)]);
    // Six faces as quads of corner indices (bit 0: x, bit 1: y, bit 2: z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        addTriangleChecked(soup, v[f[0]], v[f[1]], v[f[2]], box.surface, cosSlope);
        addTriangleChecked(soup, v[f[0]], v[f[2]], v[f[3]], box.surface, cosSlope);
    }
}

void addCylinder(Soup& soup, const NavCylinder& cyl, float cosSlope) {
    // The polygon's edges lie outside the circle, so the prism covers the whole cylinder.
    const float r = cyl.radius / std::cos(std::numbers::pi_v<float> / kCylinderSides);
    const float y0 = cyl.center.y - cyl.height * 0.5f, y1 = cyl.center.y + cyl.height * 0.5f;
    const int bottomCentre = soup.addVertex({cyl.center.x, y0, cyl.center.z});
    const int topCentre = soup.addVertex({cyl.center.x, y1, cyl.center.z});
    int ring[kCylinderSides][2];
    for (int i = 0; i < kCylinderSides; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCylinderSides;
        const float x = cyl.center.x + r * std::cos(a), z = cyl.center.z + r * std::sin(a);
        ring[i][0] = soup.addVertex({x, y0, z});
        ring[i][1] = soup.addVertex({x, y1, z});
    }
    for (int i = 0; i < kCylinderSides; ++i) {
        const int j = (i + 1) % kCylinderSides;
        addTriangleChecked(soup, bottomCentre, ring[j][0], ring[i][0], cyl.surface, cosSlope);
        addTriangleChecked(soup, topCentre, ring[i][1], ring[j][1], cyl.surface, cosSlope);
        addTriangleChecked(soup, ring[i][0], ring[j][0], ring[j][1], cyl.surface, cosSlope);
        addTriangleChecked(soup, ring[i][0], ring[j][1], ring[i][1], cyl.surface, cosSlope);
    }
}

bool addMesh(Soup& soup, const NavTriangleMesh& mesh, float cosSlope) {
    if (mesh.indices.size() % 3 != 0) return false;
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) return false;
    const int base = static_cast<int>(soup.verts.size() / 3);
    for (Vec3 v : mesh.vertices)
        soup.addVertex(v);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        addTriangleChecked(soup, base + static_cast<int>(mesh.indices[t]), base + static_cast<int>(mesh.indices[t + 1]),
                           base + static_cast<int>(mesh.indices[t + 2]), mesh.surface, cosSlope);
    return true;
}

// Convex hull of points in the x-z plane (monotone chain), as Recast polygon corners.
std::vector<float> footprint(std::vector<Vec3> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto turn = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vec3> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (Vec3 p : hull)
        out.insert(out.end(), {p.x, 0.0f, p.z});
    return out;
}

template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, Freer<T, Free>>;

}  // namespace

namespace {

NavMeshData buildFresh(const NavBuildInput& input, const NavBuildSettings& s, std::string& error) {
    const float cosSlope = std::cos(s.agentMaxSlope * kDegToRad);

    // 1. One triangle soup: walkable shapes, then obstacles; obstacle footprints for step 4.
    Soup soup;
    std::vector<Volume> volumes;
    for (const NavBox& b : input.boxes)
        if (b.surface == NavSurface::Walkable) addBox(soup, b, cosSlope);
    for (const NavCylinder& c : input.cylinders)
        if (c.surface == NavSurface::Walkable) addCylinder(soup, c, cosSlope);
    for (const NavTriangleMesh& m : input.meshes)
        if (m.surface == NavSurface::Walkable && !addMesh(soup, m, cosSlope)) {
            error = "a triangle mesh has indices out of range";
            return {};
        }
    for (const NavBox& b : input.boxes) {
        if (b.surface != NavSurface::Obstacle) continue;
        addBox(soup, b, cosSlope);
        const auto corners = boxCorners(b);
        Volume v;
        v.hull = footprint({corners.begin(), corners.end()});
        v.minY = corners[0].y;
        v.maxY = corners[0].y;
        for (Vec3 c : corners) {
            v.minY = std::min(v.minY, c.y);
            v.maxY = std::max(v.maxY, c.y);
        }
        volumes.push_back(std::move(v));
    }
    for (const NavCylinder& c : input.cylinders) {
        if (c.surface != NavSurface::Obstacle) continue;
        addCylinder(soup, c, cosSlope);
        Volume v;
        v.cylinder = true;
        v.base = c.center - Vec3{0, c.height * 0.5f, 0};
        v.radius = c.radius;
        v.minY = v.base.y;
        v.maxY = v.base.y + c.height;
        volumes.push_back(std::move(v));
    }
    for (const NavTriangleMesh& m : input.meshes)
        if (m.surface == NavSurface::Obstacle && !addMesh(soup, m, cosSlope)) {
            error = "a triangle mesh has indices out of range";
            return {};
        }
    if (std::none_of(soup.areas.begin(), soup.areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; })) {
        error = "no walkable surface";
        return {};
    }

    // 2. Voxel grid. Recast rounds the top of every surface up to the next cell boundary, and
    //    with rounding noise a floor lying exactly on a boundary comes out a whole cell high.
    //    So the grid starts a quarter cell above a boundary: a floor at a whole number of
    //    cell heights (y = 0 among them) then fills a whole number of cells, and step 7
    //    takes the quarter cell back, so the mesh lies at the floor's own height.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    const int nverts = static_cast<int>(soup.verts.size() / 3);
    const int ntris = static_cast<int>(soup.areas.size());
    rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmin[0] = std::floor(cfg.bmin[0] / cfg.cs) * cfg.cs - cfg.cs;
    const float heightBias = 0.25f * cfg.ch;
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch - cfg.ch + heightBias;
    cfg.bmin[2] = std::floor(cfg.bmin[2] / cfg.cs) * cfg.cs - cfg.cs;
    cfg.bmax[0] += cfg.cs;
    cfg.bmax[1] += s.agentHeight + cfg.ch;
    cfg.bmax[2] += cfg.cs;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "the voxel grid could not be made";
        return {};
    }

    // 3. Voxels, and the spans an agent cannot stand on filtered out.
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "rasterising the level failed";
        return {};
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "the compact heightfield could not be made";
        return {};
    }
    solid.reset();

    // 4. Obstacles: even a low one that an agent could step onto stays unwalkable, and the
    //    erosion then keeps agent centres one radius away from every obstacle and wall.
    for (Volume& v : volumes) {
        const float lo = v.minY - cfg.ch, hi = v.maxY + 2.0f * cfg.ch;
        if (v.cylinder) {
            const float base[3] = {v.base.x, lo, v.base.z};
            rcMarkCylinderArea(&ctx, base, v.radius, hi - lo, RC_NULL_AREA, *chf);
        } else {
            rcMarkConvexPolyArea(&ctx, v.hull.data(), static_cast<int>(v.hull.size() / 3), lo, hi, RC_NULL_AREA, *chf);
        }
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "eroding the walkable area failed";
        return {};
    }

    // 5. Regions, contours, polygons and their height detail.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building the regions failed";
        return {};
    }
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "building the contours failed";
        return {};
    }
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building the polygons failed";
        return {};
    }
    if (pmesh->npolys == 0) {
        error = "no walkable surface is large enough for an agent";
        return {};
    }
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building the height detail failed";
        return {};
    }

    // 6. Flags: a polygon without any is invisible to the default query filter.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const bool walkable = pmesh->areas[i] == RC_WALKABLE_AREA;
        pmesh->areas[i] = 0;
        pmesh->flags[i] = walkable ? kWalkFlag : 0;
    }

    // 7. Detour tile data.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Undo the quarter cell of step 2, and the extra cell that Recast lifts its height detail
    // by, so polygon corners and detail points agree with the floor.
    params.bmin[1] -= heightBias;
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[i * 3 + 1] -= cfg.ch + heightBias;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the navmesh data could not be made (too many vertices for one tile?)";
        return {};
    }
    return NavMeshData(data, size);
}

/// Every value the build reads, as bytes: equal keys build equal meshes.
class BuildKey {
public:
    BuildKey(const NavBuildInput& in, const NavBuildSettings& s) {
        for (const NavBox& b : in.boxes)
            put('b', b.center, b.rotation, b.size, b.surface);
        for (const NavCylinder& c : in.cylinders)
            put('c', c.center, c.radius, c.height, c.surface);
        for (const NavTriangleMesh& m : in.meshes) {
            put('m', m.surface, m.vertices.size(), m.indices.size());
            bytes_.append(reinterpret_cast<const char*>(m.vertices.data()), m.vertices.size() * sizeof(Vec3));
            bytes_.append(reinterpret_cast<const char*>(m.indices.data()), m.indices.size() * sizeof(std::uint32_t));
        }
        put('s', s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
            s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
            s.detailSampleMaxError);
    }
    const std::string& bytes() const { return bytes_; }

private:
    template <class... T> void put(const T&... values) {
        (bytes_.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
    }
    std::string bytes_;
};

/// The meshes built in this process by their keys: the games of a process (a simulation plays
/// one per match, a replayed level loads again) place the same few levels over and over.
class BuiltMeshes {
public:
    NavMeshData copyOf(const std::string& key) {
        const std::lock_guard lock(mutex_);
        const auto it = built_.find(key);
        return it == built_.end() ? NavMeshData() : copy(it->second);
    }
    void keep(const std::string& key, const NavMeshData& data) {
        const std::lock_guard lock(mutex_);
        if (built_.size() >= kMaxKept) built_.erase(built_.begin());
        built_[key].assign(data.data(), data.data() + data.size());
    }

private:
    static constexpr std::size_t kMaxKept = 64;  // levels; a mesh is some tens of kilobytes

    static NavMeshData copy(const std::vector<unsigned char>& bytes) {
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
        if (!data) return {};
        std::copy(bytes.begin(), bytes.end(), data);
        return NavMeshData(data, static_cast<int>(bytes.size()));
    }

    std::mutex mutex_;
    std::map<std::string, std::vector<unsigned char>> built_;
};

BuiltMeshes& builtMeshes() {
    static BuiltMeshes meshes;
    return meshes;
}

}  // namespace

NavMeshData buildNavMeshData(const NavBuildInput& input, const NavBuildSettings& settings, std::string& error) {
    const BuildKey key(input, settings);
    if (NavMeshData kept = builtMeshes().copyOf(key.bytes())) return kept;
    NavMeshData data = buildFresh(input, settings, error);
    if (data) builtMeshes().keep(key.bytes(), data);
    return data;
}

}  // namespace platform::navdetail
