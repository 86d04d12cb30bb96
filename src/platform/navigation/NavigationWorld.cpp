/*
 * Wraps one Detour navmesh, its query object and its crowd, and moves agents' transforms along
 * with the crowd. build() assembles a complete Mesh aside, swaps it in and then attaches the
 * registered agents; the queries snap their input points to polygons and answer from the mesh and
 * its island table. update() first attaches waiting agents and warps the moved ones, then steps
 * the crowd, then writes positions back to the transforms. An agent's crowdIndex_ is the shared
 * state: -1 means no slot, and attached_ has to change together with it.
 */
#include "platform/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/RestingAgents.h"

namespace platform {

namespace {

// Size of the polygon buffer in Mesh::path(). A longer route is cut there and reported as
// incomplete.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 1024;
constexpr float kArrived = 0.01f;        // the crowd's own arrival radius [m]
constexpr float kTurnMinSpeed = 0.1f;    // slower than this an agent keeps its heading [m/s]
constexpr float kWarpTolerance = 1e-4f;  // a transform moved further by hand is a warp [m]

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

// The free function is a template argument, so the deleter has no state and needs no pointer
// stored beside the object.
template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, Freer<T, Free>>;

}  // namespace

namespace navdetail {
// A polygon found for a point, with the point on it.
struct Located {
    // 0 is Detour's null polygon reference, so a default Located means nothing was found.
    dtPolyRef ref = 0;
    Vec3 point{0};
    explicit operator bool() const { return ref != 0; }
};
}  // namespace navdetail
using navdetail::Located;

// All that belongs to one navmesh, so that a rebuild replaces it in a single move and no index or
// reference from the old mesh survives beside the new one.
struct NavigationWorld::Mesh {
    struct Poly {
        float minX, minZ, maxX, maxZ;  // footprint bounds [m]
        float area;                    // footprint area [m^2]
        int island;
    };

    // Members are destroyed in reverse order: the crowd and the query go before the navmesh they
    // point into. Keep nav declared first.
    Owned<dtNavMesh, dtFreeNavMesh> nav;
    Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
    Owned<dtCrowd, dtFreeCrowd> crowd;
    navdetail::RestingAgents resting;  // of this crowd
    std::vector<int> slotsInUse;       // crowd slots of the agents, ascending (each update)
    dtQueryFilter filter;
    // Points into nav's own tile storage. The mesh has a single tile, so a polygon's index in this
    // tile is enough to identify it.
    const dtMeshTile* tile = nullptr;
    // Reference of the tile's polygon 0. Detour keeps the polygon index in the lowest bits, so
    // OR-ing an index into it gives that polygon's reference.
    dtPolyRef base = 0;
    std::vector<Poly> polys;
    std::vector<std::vector<int>> islandPolys;      // polygon indices of each island, in mesh order
    // Running sums let randomOn() pick by binary search: areas 2, 3 and 1 are stored as 2, 5, 6.
    // Entry k belongs to entry k of the matching polygon list.
    std::vector<std::vector<float>> islandWeights;  // running sums of their areas
    std::vector<int> allPolys;
    std::vector<float> allWeights;

    int polyIndex(dtPolyRef ref) const { return static_cast<int>(nav->decodePolyIdPoly(ref)); }
    dtPolyRef polyRef(int index) const { return base | static_cast<dtPolyRef>(index); }
    // Gives -1 for a null or stale reference and for a polygon that no island reached. nearestOn()
    // reads -1 as the whole mesh.
    int islandOf(dtPolyRef ref) const {
        if (!ref || !nav->isValidPolyRef(ref)) return -1;
        return polys[static_cast<std::size_t>(polyIndex(ref))].island;
    }

    Located locate(Vec3 p, Vec3 halfExtents) const {
        Located at;
        const float c[3] = {p.x, p.y, p.z}, e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        float nearest[3];
        // findNearestPoly succeeds with a null reference when the box holds no polygon, so the
        // status alone does not tell whether something was found.
        if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &at.ref, nearest)) || !at.ref) return {};
        at.point = vec(nearest);
        return at;
    }

    // The point nearest to `p` on the polygons of one island (-1: of the whole mesh); the
    // first polygon in mesh order wins ties.
    Located nearestOn(Vec3 p, int island) const {
        const std::vector<int>& list = island >= 0 ? islandPolys[static_cast<std::size_t>(island)] : allPolys;
        Located best;
        float bestD2 = INFINITY;
        const float c[3] = {p.x, p.y, p.z};
        for (int i : list) {
            const Poly& q = polys[static_cast<std::size_t>(i)];
            // Distance to the footprint along one axis, 0 when inside. With bounds 2 to 6, x = 9
            // gives max(-7, 0, 3) = 3 and x = 4 gives max(-2, 0, -2) = 0.
            const float dx = std::max({q.minX - p.x, 0.0f, p.x - q.maxX});
            const float dz = std::max({q.minZ - p.z, 0.0f, p.z - q.maxZ});
            // The footprint distance ignores height, so it can't exceed the true distance and
            // skipping here loses no nearer polygon. Equal distances are skipped too, which keeps
            // the first one found.
            if (dx * dx + dz * dz >= bestD2) continue;  // its footprint is already further away
            float closest[3];
            if (dtStatusFailed(query->closestPointOnPoly(polyRef(i), c, closest, nullptr))) continue;
            const float d2 = dtVdistSqr(c, closest);
            if (d2 < bestD2) {
                bestD2 = d2;
                best.ref = polyRef(i);
                best.point = vec(closest);
            }
        }
        return best;
    }

    // A point drawn uniformly by area over `list`, whose running area sums are `weights`.
    Located randomOn(const std::vector<int>& list, const std::vector<float>& weights, Random& random) const {
        if (list.empty()) return {};
        // With sums 2, 5, 6 and a draw of 0.5, r is 3 and the first sum above it is 5, so the
        // second polygon is taken. A polygon of zero area adds nothing to the sum and is passed
        // over.
        const float r = random.value() * weights.back();
        std::size_t k = static_cast<std::size_t>(std::upper_bound(weights.begin(), weights.end(), r) - weights.begin());
        // If r reaches the total, upper_bound returns the end; the last polygon is used then.
        k = std::min(k, list.size() - 1);
        const int index = list[k];
        const dtPoly& poly = tile->polys[index];
        auto corner = [&](int j) { return vec(&tile->verts[poly.verts[j] * 3]); };
        // A triangle of the polygon's fan, by area, then a uniform point in it.
        float fan = 0;
        for (int j = 2; j < poly.vertCount; ++j) {
            const Vec3 a = corner(0), b = corner(j - 1), c = corner(j);
            // Twice the triangle's area seen from above. The factor 2 is left in because only the
            // proportions matter to the pick.
            fan += std::abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
        }
        float pick = random.value() * fan;
        int tri = 2;
        // The last triangle is never tested and takes whatever remains, so rounding can't run past
        // the fan. For a quad with weights 4 and 6 and a pick of 7: 7 is not below 4, so the loop
        // ends at the second triangle.
        for (; tri < poly.vertCount - 1; ++tri) {
            const Vec3 a = corner(0), b = corner(tri - 1), c = corner(tri);
            const float w = std::abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
            if (pick < w) break;
            pick -= w;
        }
        float u = random.value(), v = random.value();
        // u and v cover a parallelogram twice the triangle's size. Mirroring the outer half, such
        // as 0.8 and 0.5 to 0.2 and 0.5, keeps the draw uniform without drawing again, so each
        // point uses the same number of random values.
        if (u + v > 1.0f) {  // folded back into the triangle
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const Vec3 a = corner(0), b = corner(tri - 1), c = corner(tri);
        Vec3 p = a + u * (b - a) + v * (c - a);
        Located at;
        at.ref = polyRef(index);
        const float pt[3] = {p.x, p.y, p.z};
        float h = p.y;
        // The corners give only a coarse height; the query supplies the surface height. It fails
        // when rounding has put the point just outside the polygon, and the closest point on it is
        // used instead.
        if (dtStatusSucceed(query->getPolyHeight(at.ref, pt, &h))) {
            p.y = h;
        } else {
            float closest[3];
            query->closestPointOnPoly(at.ref, pt, closest, nullptr);
            p = vec(closest);
        }
        at.point = p;
        return at;
    }

    // Works in two stages: findPath gives the chain of polygons, then findStraightPath pulls it
    // tight into corners. Both ends must already be located, with a reference and a point on it.
    NavPath path(Located from, Located to) const {
        NavPath out;
        dtPolyRef polysOnPath[kMaxPathPolys];
        int n = 0;
        const float a[3] = {from.point.x, from.point.y, from.point.z};
        float b[3] = {to.point.x, to.point.y, to.point.z};
        if (dtStatusFailed(query->findPath(from.ref, to.ref, a, b, &filter, polysOnPath, &n, kMaxPathPolys)) || n == 0)
            return out;
        // For an unreachable end Detour still succeeds, with a chain to the polygon nearest to it,
        // so the last polygon has to be compared. The end point is then moved onto that polygon,
        // where the corners can finish.
        out.complete = polysOnPath[n - 1] == to.ref;
        if (!out.complete) query->closestPointOnPoly(polysOnPath[n - 1], b, b, nullptr);
        std::vector<float> corners(kMaxCorners * 3);
        int count = 0;
        query->findStraightPath(a, b, polysOnPath, n, corners.data(), nullptr, nullptr, &count, kMaxCorners);
        for (int i = 0; i < count; ++i) {
            out.corners.push_back(vec(&corners[static_cast<std::size_t>(i) * 3]));
            // Lengths are summed in 3D between neighbours: corners (0,0,0), (3,0,4) and (3,0,10)
            // give 5 + 6 = 11.
            if (i > 0) out.length += math::distance(out.corners[static_cast<std::size_t>(i) - 1], out.corners.back());
        }
        return out;
    }

    // Islands: polygons joined by links, numbered in mesh order.
    void findIslands() {
        Mesh& m = *this;
        const int n = m.tile->header->polyCount;
        m.polys.assign(static_cast<std::size_t>(n), {});
        std::vector<int> stack;
        int islands = 0;
        for (int i = 0; i < n; ++i) {
            const dtPoly& p = m.tile->polys[i];
            auto& info = m.polys[static_cast<std::size_t>(i)];
            // -1 also serves as the "not visited" mark of the flood fill below.
            info.island = -1;
            info.minX = info.minZ = INFINITY;
            info.maxX = info.maxZ = -INFINITY;
            info.area = 0;
            for (int j = 0; j < p.vertCount; ++j) {
                const float* v = &m.tile->verts[p.verts[j] * 3];
                info.minX = std::min(info.minX, v[0]);
                info.maxX = std::max(info.maxX, v[0]);
                info.minZ = std::min(info.minZ, v[2]);
                info.maxZ = std::max(info.maxZ, v[2]);
            }
            const float* v0 = &m.tile->verts[p.verts[0] * 3];
            for (int j = 2; j < p.vertCount; ++j) {
                const float* v1 = &m.tile->verts[p.verts[j - 1] * 3];
                const float* v2 = &m.tile->verts[p.verts[j] * 3];
                info.area += 0.5f * std::abs((v1[0] - v0[0]) * (v2[2] - v0[2]) - (v1[2] - v0[2]) * (v2[0] - v0[0]));
            }
        }
        // Only a ground polygon starts an island; others join one only when a link leads to them.
        // Each new start is the lowest unvisited index, so island numbers follow mesh order.
        for (int i = 0; i < n; ++i) {
            if (m.polys[static_cast<std::size_t>(i)].island >= 0 || m.tile->polys[i].getType() != DT_POLYTYPE_GROUND)
                continue;
            m.polys[static_cast<std::size_t>(i)].island = islands;
            stack.assign(1, i);
            while (!stack.empty()) {
                const int cur = stack.back();
                stack.pop_back();
                for (unsigned k = m.tile->polys[cur].firstLink; k != DT_NULL_LINK; k = m.tile->links[k].next) {
                    const dtPolyRef ref = m.tile->links[k].ref;
                    if (!ref) continue;
                    const int next = m.polyIndex(ref);
                    if (m.polys[static_cast<std::size_t>(next)].island >= 0) continue;
                    // Marked when pushed, not when popped, so a polygon reached over several links
                    // enters the stack once.
                    m.polys[static_cast<std::size_t>(next)].island = islands;
                    stack.push_back(next);
                }
            }
            ++islands;
        }
        m.islandPolys.assign(static_cast<std::size_t>(islands), {});
        m.islandWeights.assign(static_cast<std::size_t>(islands), {});
        for (int i = 0; i < n; ++i) {
            const auto& info = m.polys[static_cast<std::size_t>(i)];
            if (info.island < 0) continue;
            auto& list = m.islandPolys[static_cast<std::size_t>(info.island)];
            auto& weights = m.islandWeights[static_cast<std::size_t>(info.island)];
            list.push_back(i);
            weights.push_back((weights.empty() ? 0.0f : weights.back()) + info.area);
            m.allPolys.push_back(i);
            m.allWeights.push_back((m.allWeights.empty() ? 0.0f : m.allWeights.back()) + info.area);
        }
    }
};

namespace {

// Ranges scale with the agent's size: a radius of 0.5 m looks 6 m around for neighbours and 15 m
// ahead for path shortcuts. Used both when an agent joins and when its parameters change, so the
// two can't differ.
dtCrowdAgentParams paramsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    p.collisionQueryRange = a.radius() * 12.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    // Selects the avoidance set that build() tunes under the same index 0; change both together.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

// Every test is written as the condition that must hold, so a NaN fails its comparison and is
// rejected as well.
bool validSettings(const NavBuildSettings& s) {
    return s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 &&
           s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.maxAgents >= 1 && s.maxAgentRadius > 0 &&
           s.snapHalfExtents.x >= 0 && s.snapHalfExtents.y >= 0 && s.snapHalfExtents.z >= 0;
}

}  // namespace

// ---- the navmesh ----------------------------------------------------------------------------

NavigationWorld::NavigationWorld(Game& game) : game_(game) {
    // The hook captures this, so the world must not move, and the destructor has to remove the
    // hook.
    hook_ = game_.addHook(Phase::Navigation, [this] { update(game_.time().deltaTime); });
}

NavigationWorld::~NavigationWorld() {
    game_.removeHook(hook_);
    // Agents may outlive the world; without a slot index they no longer look attached to a crowd
    // that is gone.
    for (auto& r : agents_)
        if (NavAgent* a = r.get()) a->crowdIndex_ = -1;
}

bool NavigationWorld::buildAhead(const NavBuildInput& input, const NavBuildSettings& settings) {
    if (!validSettings(settings)) return false;
    std::string error;
    return static_cast<bool>(navdetail::buildNavMeshData(input, settings, error));  // the store keeps its own
}

NavBuildResult NavigationWorld::build(const NavBuildInput& input, const NavBuildSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    if (!validSettings(settings)) {
        game_.log().warn("navigation: navmesh not built: a build setting is out of its limits");
        return {};
    }
    std::string error;
    navdetail::NavMeshData data = navdetail::buildNavMeshData(input, settings, error);
    if (!data) {
        game_.log().warn("navigation: navmesh not built: {}", error);
        return {};
    }

    // Everything is set up in this local object. Any early return below drops it and leaves mesh_,
    // the agents and settings_ as they were.
    auto mesh = std::make_unique<Mesh>();
    mesh->nav.reset(dtAllocNavMesh());
    if (!mesh->nav || dtStatusFailed(mesh->nav->init(data.data(), data.size(), DT_TILE_FREE_DATA))) {
        game_.log().warn("navigation: navmesh not built: Detour refused the mesh data");
        return {};
    }
    // Only after init() has succeeded: until then the data still belongs to `data`, and releasing
    // it earlier would leak it on failure.
    data.release();  // the navmesh frees it now
    // The const reference selects the const overload of getTile, which is the public one.
    mesh->tile = static_cast<const dtNavMesh&>(*mesh->nav).getTile(0);
    mesh->base = mesh->nav->getPolyRefBase(mesh->tile);
    const int polyCount = mesh->tile->header->polyCount;
    mesh->query.reset(dtAllocNavMeshQuery());
    // Enough search nodes for every polygon, so path searches never give up half-way.
    const int nodes = std::clamp(polyCount * 2, 2048, 65000);
    mesh->crowd.reset(dtAllocCrowd());
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->nav.get(), nodes)) || !mesh->crowd ||
        !mesh->crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh->nav.get())) {
        game_.log().warn("navigation: navmesh not built: out of memory for queries or the crowd");
        return {};
    }
    // Starts from the values that the crowd's init() filled in and changes only some of them, so
    // this must come after init().
    dtObstacleAvoidanceParams avoid = *mesh->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    mesh->crowd->setObstacleAvoidanceParams(0, &avoid);
    mesh->findIslands();

    // The old crowd goes with the old mesh; every enabled agent joins the new one.
    for (auto& r : agents_)
        if (NavAgent* a = r.get()) a->crowdIndex_ = -1;
    // Reset directly, because the indices were cleared without detach(). The counter, the settings
    // and mesh_ must all be in place before the attach() calls below, which read them.
    attached_ = 0;
    warnedFull_ = false;
    settings_ = settings;
    mesh_ = std::move(mesh);

    NavBuildResult result;
    result.ok = true;
    result.polygonCount = polyCount;
    result.islandCount = static_cast<int>(mesh_->islandPolys.size());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    game_.log().info("navigation: navmesh built in {:.1f} ms ({} polygons, {} islands)", ms, result.polygonCount,
                     result.islandCount);

    std::erase_if(agents_, [](const Ref<NavAgent>& r) { return !r; });
    for (auto& r : agents_)
        if (NavAgent* a = r.get()) attach(*a);
    return result;
}

// agents_ and settings_ are kept: the agents stay registered, and the next build() attaches them
// again.
void NavigationWorld::clear() {
    for (auto& r : agents_)
        if (NavAgent* a = r.get()) a->crowdIndex_ = -1;
    attached_ = 0;
    mesh_.reset();
}

bool NavigationWorld::hasMesh() const { return mesh_ != nullptr; }

// ---- queries --------------------------------------------------------------------------------

NavPoint NavigationWorld::snap(Vec3 point, Vec3 halfExtents) const {
    if (!mesh_) return {};
    const Located at = mesh_->locate(point, halfExtents);
    return at ? NavPoint{true, at.point} : NavPoint{};
}

bool NavigationWorld::connected(Vec3 a, Vec3 b) const {
    if (!mesh_) return false;
    const Located la = mesh_->locate(a, settings_.snapHalfExtents);
    const Located lb = mesh_->locate(b, settings_.snapHalfExtents);
    // The same island means walkable between, so no path search is needed.
    return la && lb && mesh_->islandOf(la.ref) == mesh_->islandOf(lb.ref);
}

NavPath NavigationWorld::findPath(Vec3 from, Vec3 to) const {
    if (!mesh_) return {};
    const Located a = mesh_->locate(from, settings_.snapHalfExtents);
    const Located b = mesh_->locate(to, settings_.snapHalfExtents);
    if (!a || !b) return {};
    return mesh_->path(a, b);
}

NavPoint NavigationWorld::nearestReachablePoint(Vec3 from, Vec3 target) const {
    if (!mesh_) return {};
    const Located start = mesh_->locate(from, settings_.snapHalfExtents);
    if (!start) return {};
    const int island = mesh_->islandOf(start.ref);
    Located at = mesh_->locate(target, settings_.snapHalfExtents);
    // The target's own snap is used only when it lies on the starting island. Otherwise the whole
    // island is searched, with no limit from the snap box, so a far target still gives a point.
    if (!at || mesh_->islandOf(at.ref) != island) at = mesh_->nearestOn(target, island);
    return at ? NavPoint{true, at.point} : NavPoint{};
}

NavPoint NavigationWorld::randomPoint(Random& random) const {
    if (!mesh_) return {};
    const Located at = mesh_->randomOn(mesh_->allPolys, mesh_->allWeights, random);
    return at ? NavPoint{true, at.point} : NavPoint{};
}

NavPoint NavigationWorld::randomReachablePoint(Vec3 from, Random& random) const {
    if (!mesh_) return {};
    const Located start = mesh_->locate(from, settings_.snapHalfExtents);
    if (!start) return {};
    const auto island = static_cast<std::size_t>(mesh_->islandOf(start.ref));
    const Located at = mesh_->randomOn(mesh_->islandPolys[island], mesh_->islandWeights[island], random);
    return at ? NavPoint{true, at.point} : NavPoint{};
}

// ---- crowd ----------------------------------------------------------------------------------

int NavigationWorld::agentCount() const { return attached_; }

int NavigationWorld::registeredAgentCount() const {
    return static_cast<int>(
        std::count_if(agents_.begin(), agents_.end(), [](const Ref<NavAgent>& r) { return bool(r); }));
}

void NavigationWorld::update(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps. With no
    // step, hand-moved objects are not picked up either; they are at the next positive one.
    if (!mesh_ || !(dt > 0)) return;
    // Drops references to destroyed agents first; the loops below dereference each entry
    // unchecked.
    std::erase_if(agents_, [](const Ref<NavAgent>& r) { return !r; });
    // Before the step: agents waiting for a slot join, and objects moved by hand take their
    // agents along.
    for (auto& r : agents_) {
        NavAgent& a = *r;
        if (a.crowdIndex_ < 0) {
            attach(a);
        } else {
            const Vec3 p = a.transform().position();
            // Compared with what place() last wrote, so the crowd's own movement doesn't count as
            // a move by hand.
            const Vec3 d = p - a.lastWritten_;
            if (glm::dot(d, d) > kWarpTolerance * kWarpTolerance) warpAgent(a, p);
        }
    }
    // After the joins and warps, since those write fresh parameters with avoidance switched on.
    skipIdleAvoidance();
    std::vector<int>& slots = mesh_->slotsInUse;
    slots.clear();
    for (auto& r : agents_)
        if (r->crowdIndex_ >= 0) slots.push_back(r->crowdIndex_);
    // A freed slot can be reused by a later agent, so the enable order of agents_ need not be slot
    // order.
    std::sort(slots.begin(), slots.end());
    mesh_->resting.beforeStep(*mesh_->crowd, slots, dt);
    mesh_->crowd->update(dt, nullptr);
    mesh_->resting.afterStep(*mesh_->crowd, dt);
    for (auto& r : agents_)
        if (r->crowdIndex_ >= 0) writeBack(*r, dt);
}

void NavigationWorld::skipIdleAvoidance() {
    // An agent standing still with nowhere to go samples only the zero velocity: its avoidance
    // would give zero and cost as much as a walking agent's. The walkers still steer round it.
    for (auto& r : agents_) {
        // The flag is decided anew at each update, in both directions, so an agent given a
        // destination avoids others again from the next step.
        if (r->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = mesh_->crowd->getEditableAgent(r->crowdIndex_);
        const bool idle = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->desiredSpeed == 0 &&
                          dtVlenSqr(ag->vel) == 0 && dtVlenSqr(ag->dvel) == 0;
        if (idle)
            ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        else
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
}

void NavigationWorld::registerAgent(NavAgent& agent) {
    if (agent.registered_) return;
    agent.registered_ = true;
    // The registered_ test above keeps each agent in the list once. It is listed before attach(),
    // whose failure is not an error: update() tries again while the agent has no slot.
    agents_.emplace_back(agent);
    attach(agent);
}

void NavigationWorld::unregisterAgent(NavAgent& agent) {
    if (!agent.registered_) return;
    detach(agent);
    agent.registered_ = false;
    // Clears out expired references in the same pass.
    std::erase_if(agents_, [&](const Ref<NavAgent>& r) { return !r || r.get() == &agent; });
}

// Returns true when the agent holds a slot, also if it already did. Each failure before the slot
// is taken leaves the index at -1, so the call can be repeated on later frames.
bool NavigationWorld::attach(NavAgent& agent) {
    if (agent.crowdIndex_ >= 0) return true;
    if (!mesh_) return false;
    if (attached_ >= settings_.maxAgents) {
        // Waiting agents come back here at every update; the flag limits the message to one per
        // build.
        if (!warnedFull_)
            game_.log().warn("navigation: the crowd is full ({} agents); '{}' waits for a free slot",
                             settings_.maxAgents, agent.object().name());
        warnedFull_ = true;
        return false;
    }
    const Vec3 p = agent.transform().position();
    Located at = mesh_->locate(p, settings_.snapHalfExtents);
    // Nothing within the snap box: take the nearest point of the whole mesh, however far away.
    if (!at) at = mesh_->nearestOn(p, -1);
    if (!at) return false;
    const dtCrowdAgentParams params = paramsOf(agent);
    const float pos[3] = {at.point.x, at.point.y, at.point.z};
    const int index = mesh_->crowd->addAgent(pos, &params);
    if (index < 0) return false;
    agent.crowdIndex_ = index;
    agent.arrived_ = false;
    ++attached_;
    // Moves the object onto the mesh and records that position, or the next update() would take
    // the jump for a move by hand.
    place(agent, vec(mesh_->crowd->getAgent(index)->npos));
    // A destination set while waiting was stored unsnapped; it is resolved now that the agent has
    // an island. For a stopped agent this only stores the point.
    if (agent.hasDestination_) requestDestination(agent, agent.destination_);
    return true;
}

void NavigationWorld::detach(NavAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    // Must precede clearing the index, which names the slot to free.
    if (mesh_) mesh_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    --attached_;
}

void NavigationWorld::requestDestination(NavAgent& agent, Vec3 target) {
    agent.hasDestination_ = true;
    agent.arrived_ = false;
    if (agent.crowdIndex_ < 0) {  // no mesh yet: snapped and followed once the agent joins
        agent.destination_ = target;
        return;
    }
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(agent.crowdIndex_);
    // The island comes from the polygon the crowd has the agent on, not from a new search, which
    // could pick another floor.
    const int island = mesh_->islandOf(ag->corridor.getFirstPoly());
    Located at = mesh_->locate(target, settings_.snapHalfExtents);
    if (!at || mesh_->islandOf(at.ref) != island) at = mesh_->nearestOn(target, island);
    if (!at) return;
    agent.destination_ = at.point;
    if (agent.stopped_) return;  // resume() walks there
    const float pos[3] = {at.point.x, at.point.y, at.point.z};
    // The test below takes height separately: with a climb limit of 0.4 m, a target 3 m straight
    // above is not where the agent stands, though its horizontal distance is 0.
    mesh_->crowd->requestMoveTarget(agent.crowdIndex_, at.ref, pos);
    // Told to go where it stands, an agent stands: no drifting on with its old speed.
    if (dtVdist2DSqr(pos, ag->npos) <= kArrived * kArrived && std::abs(pos[1] - ag->npos[1]) <= settings_.agentMaxClimb)
        halt(agent);
}

void NavigationWorld::stopAgent(NavAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    // Drops only the crowd's target. The agent's destination_ stays, and resumeAgent() requests it
    // again.
    mesh_->crowd->resetMoveTarget(agent.crowdIndex_);
    halt(agent);
}

void NavigationWorld::resumeAgent(NavAgent& agent) {
    // requestDestination() returns early while stopped_ is set, so the caller has to clear that
    // flag first for the agent to walk.
    if (agent.crowdIndex_ >= 0 && agent.hasDestination_) requestDestination(agent, agent.destination_);
}

bool NavigationWorld::warpAgent(NavAgent& agent, Vec3 position) {
    if (agent.crowdIndex_ < 0) return false;
    // The new place is found before the slot is given up, so a failed search leaves the agent
    // where it was.
    Located at = mesh_->locate(position, settings_.snapHalfExtents);
    if (!at) at = mesh_->nearestOn(position, -1);
    if (!at) return false;
    // The crowd has no teleport: the agent leaves and joins again, in the slot it freed or
    // a lower free one.
    detach(agent);
    const dtCrowdAgentParams params = paramsOf(agent);
    const float pos[3] = {at.point.x, at.point.y, at.point.z};
    agent.crowdIndex_ = mesh_->crowd->addAgent(pos, &params);
    if (agent.crowdIndex_ < 0) return false;
    // Balances the decrement in detach(); it is skipped when no slot was obtained, as the agent
    // then holds none.
    ++attached_;
    place(agent, vec(mesh_->crowd->getAgent(agent.crowdIndex_)->npos));
    if (agent.hasDestination_ && !agent.stopped_) requestDestination(agent, agent.destination_);
    return true;
}

void NavigationWorld::pushParameters(NavAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgentParams params = paramsOf(agent);
    // This also switches avoidance back on for an idle agent, until skipIdleAvoidance() runs in
    // the next update.
    mesh_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

Vec3 NavigationWorld::agentVelocity(const NavAgent& agent) const {
    if (agent.crowdIndex_ < 0) return Vec3{0};
    return vec(mesh_->crowd->getAgent(agent.crowdIndex_)->vel);
}

// Without a slot, or if the destination no longer snaps, the straight-line distance stands in for
// the path. Otherwise each call runs a full path search, so its cost grows with the route.
float NavigationWorld::agentRemainingDistance(const NavAgent& agent) const {
    if (!agent.hasDestination_) return 0;
    if (agent.crowdIndex_ < 0) return math::distance(agent.transform().position(), agent.destination_);
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(agent.crowdIndex_);
    const Located from{ag->corridor.getFirstPoly(), vec(ag->npos)};
    const Located to = mesh_->locate(agent.destination_, settings_.snapHalfExtents);
    if (!from || !to) return math::distance(vec(ag->npos), agent.destination_);
    return mesh_->path(from, to).length;
}

void NavigationWorld::writeBack(NavAgent& agent, float dt) {
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(agent.crowdIndex_);
    const Vec3 pos = vec(ag->npos);
    place(agent, pos);
    // The vertical part is dropped so that an agent on a slope turns but doesn't tilt. Below the
    // minimum speed the direction is mostly noise, and at zero there is none.
    const Vec3 flat{ag->vel[0], 0, ag->vel[2]};
    if (agent.angularSpeed_ > 0 && glm::dot(flat, flat) > kTurnMinSpeed * kTurnMinSpeed) {
        Transform& t = agent.transform();
        t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(flat), agent.angularSpeed_ * dt));
    }
    // The stopping distance, measured along the corners when the destination is among them.
    if (agent.stoppingDistance_ > 0 && agent.hasDestination_ && !agent.stopped_ && !agent.arrived_ &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float left = 0;
        Vec3 prev = pos;
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vec3 c = vec(&ag->cornerVerts[i * 3]);
            left += math::distance(prev, c);
            prev = c;
        }
        if (left <= agent.stoppingDistance_) {
            mesh_->crowd->resetMoveTarget(agent.crowdIndex_);
            halt(agent);
            // Keeps this branch from running again; requestDestination() clears it for the next
            // walk.
            agent.arrived_ = true;
        }
    }
}

void NavigationWorld::place(NavAgent& agent, Vec3 position) {
    agent.transform().setPosition(position);
    // Read back instead of copied from `position`, so that any rounding in the transform isn't
    // mistaken for a move by hand.
    agent.lastWritten_ = agent.transform().position();
}

// Zeroes the actual, planned and desired velocity together, so the agent stops at once instead of
// braking. The target is left alone: callers that want the agent to stay put reset it first.
void NavigationWorld::halt(NavAgent& agent) {
    dtCrowdAgent* ag = mesh_->crowd->getEditableAgent(agent.crowdIndex_);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0;
}

}  // namespace platform
