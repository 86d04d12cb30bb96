/*
 * Checks a level template by building its navmesh and testing start positions, sight lines, patrol
 * points and cover against it, with each finding added to the report as a sentence. checkLevel
 * drives the steps: the build comes first, because checkSpots and coverOf query the same
 * NavigationWorld. Distances are mostly measured in plan, on x and z, and compared as squares. Two
 * further functions look only at the numbered template files on disk, counting them and finding
 * gaps.
 */
#include "levels/LevelCheck.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>

#include "levels/LevelGeometry.h"
#include "perception/VisionCone.h"
#include "platform/core/Game.h"
#include "platform/navigation/NavigationWorld.h"

using platform::Vec3;

namespace {

constexpr float kCharacterRadius = 0.45f;  // a hider's body [world units]
constexpr float kOnMesh = 0.35f;           // how far a point may sit from the mesh in plan
constexpr float kDistinct = 0.5f;          // patrol points closer than this are one point
constexpr float kOffFloor = 0.5f;          // a character this far above or below its floor is misplaced
// The touch volumes as the character prefabs build them: a hider's and a seeker's capsule
// (body radius and 0.2 more) and a pickup's sphere [world units].
constexpr float kHiderTouch = 0.5f;
constexpr float kSeekerTouch = 1.0f;
constexpr float kPickupTouch = 0.6f;
constexpr float kCoverStep = 0.5f;  // spacing of the floor samples the cover is measured on

std::string at(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", double(p.x), double(p.y), double(p.z));
    return buf;
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
    return buf;
}

std::string obstacle(std::size_t i, const LevelBox& box) {
    return "obstacle " + std::to_string(i) + " at " + at(box.center);
}

struct Spot {
    std::string what;
    Vec3 point;
    float touch;  // touch radius of a character, 0 for the rest
};

// Only hiders and seekers get a touch radius above 0, and checkSpots relies on that to tell
// characters from plain points.
std::vector<Spot> spotsOf(const LevelTemplateData& level) {
    std::vector<Spot> spots;
    for (std::size_t i = 0; i < level.hiders.size(); ++i)
        spots.push_back({"hider " + std::to_string(i), level.hiders[i].position, kHiderTouch});
    spots.push_back({"the blue seeker", level.blueSeeker.position, kSeekerTouch});
    spots.push_back({"the pink seeker", level.pinkSeeker.position, kSeekerTouch});
    for (std::size_t i = 0; i < level.patrolPoints.size(); ++i)
        spots.push_back({"patrol point " + std::to_string(i), level.patrolPoints[i], 0});
    for (std::size_t i = 0; i < level.gold.size(); ++i)
        spots.push_back({"gold " + std::to_string(i), level.gold[i].position, 0});
    return spots;
}

/// The point in `box`'s own frame.
Vec3 local(const LevelBox& box, Vec3 p) {
    // Undoing the yaw lines the box up with the axes, so callers can test a turned box by
    // comparing x and z with half its size.
    return glm::inverse(platform::math::euler({0, box.yaw, 0})) * (p - box.center);
}

/// The top of the floor under `p` in plan, if there is one.
std::optional<float> floorTopUnder(const LevelTemplateData& level, Vec3 p) {
    // Where floors overlap in plan, the top nearest to p's own height wins: with tops at 0 and 3,
    // a point at height 2.8 gets 3. A point on a floor's edge counts as over it.
    std::optional<float> top;
    for (const LevelBox& f : level.floors) {
        const Vec3 l = local(f, p);
        if (std::abs(l.x) > f.size.x * 0.5f || std::abs(l.z) > f.size.z * 0.5f) continue;
        const float t = f.center.y + f.size.y * 0.5f;
        if (!top || std::abs(t - p.y) < std::abs(*top - p.y)) top = t;
    }
    return top;
}

/// Whether the segment a-b crosses `box`'s footprint, in plan.
bool crosses(const LevelBox& box, Vec3 a, Vec3 b) {
    // Clips the segment against the box's two pairs of sides, keeping the stretch t0 to t1 that
    // lies within both. For a 2 by 2 box at the origin without yaw and a segment from x -3 to x 3
    // at z 0, x leaves 1/3 to 2/3 and z removes nothing, so it crosses. Merely touching the box
    // counts too, and heights are ignored.
    const Vec3 la = local(box, a), lb = local(box, b);
    const float half[2] = {box.size.x * 0.5f, box.size.z * 0.5f};
    const float from[2] = {la.x, la.z}, along[2] = {lb.x - la.x, lb.z - la.z};
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
        // Parallel to this pair of sides: dividing would blow up, so the segment is either outside
        // for its whole length or not limited by this axis.
        if (std::abs(along[k]) < 1e-6f) {
            if (std::abs(from[k]) > half[k]) return false;
            continue;
        }
        float u = (-half[k] - from[k]) / along[k], v = (half[k] - from[k]) / along[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

/// The share of walkable floor samples that no patrol point sees within the capture range
/// (a seeker at a patrol point turns, so the cone is taken all round) past the sight obstacles.
float coverOf(const LevelTemplateData& level, platform::NavigationWorld& nav) {
    // The longer of the two ranges applies to every patrol point, so a spot counts as cover only
    // if it is out of reach for either seeker.
    const float range = std::max(level.blueSeeker.visionRange, level.pinkSeeker.visionRange);
    std::vector<const LevelBox*> blockers;
    for (const LevelBox& o : level.obstacles)
        if (o.blocksSight) blockers.push_back(&o);
    int walkable = 0, hidden = 0;
    for (const LevelBox& f : level.floors) {
        const auto turn = platform::math::euler({0, f.yaw, 0});
        // Samples sit at cell centres: a floor 2 units long gives -0.75, -0.25, 0.25 and 0.75
        // along that side.
        for (float x = -f.size.x * 0.5f + kCoverStep * 0.5f; x < f.size.x * 0.5f; x += kCoverStep)
            for (float z = -f.size.z * 0.5f + kCoverStep * 0.5f; z < f.size.z * 0.5f; z += kCoverStep) {
                const Vec3 p = f.center + turn * Vec3{x, 0, z} + Vec3{0, f.size.y * 0.5f, 0};
                if (std::any_of(level.obstacles.begin(), level.obstacles.end(),
                                [&](const LevelBox& o) { return standsInside(o, p, kCharacterRadius); }))
                    continue;
                const platform::NavPoint onMesh = nav.snap(p);
                const Vec3 d = onMesh.point - p;
                // A sample whose nearest mesh point lies too far away in plan is not walkable and
                // stays out of both counts.
                if (!onMesh.found || d.x * d.x + d.z * d.z > kOnMesh * kOnMesh) continue;
                ++walkable;
                const bool seen = std::any_of(level.patrolPoints.begin(), level.patrolPoints.end(), [&](Vec3 q) {
                    const Vec3 gap = p - q;
                    if (gap.x * gap.x + gap.z * gap.z > range * range) return false;
                    return std::none_of(blockers.begin(), blockers.end(),
                                        [&](const LevelBox* o) { return crosses(*o, q, p); });
                });
                hidden += seen ? 0 : 1;
            }
    }
    // A level without walkable samples has a cover of 0, which also avoids dividing by zero.
    // Without patrol points every sample is hidden and the share is 1; checkLevel's count of
    // distinct patrol points reports that case.
    return walkable == 0 ? 0 : float(hidden) / float(walkable);
}

void checkSpots(const LevelTemplateData& level, platform::NavigationWorld& nav, LevelCheckReport& report) {
    const std::vector<Spot> spots = spotsOf(level);
    // Hider 0 is the reference for reachability, so the level needs at least one hider.
    const Vec3 anchor = nav.snap(level.hiders.front().position).point;
    for (const Spot& s : spots) {
        const platform::NavPoint onMesh = nav.snap(s.point);
        const Vec3 d = onMesh.point - s.point;
        // A spot off the mesh gets this one finding: the later checks would only add noise about a
        // misplaced point.
        if (!onMesh.found || d.x * d.x + d.z * d.z > kOnMesh * kOnMesh) {
            report.problems.push_back(s.what + " at " + at(s.point) + " is off the navmesh");
            continue;
        }
        if (!nav.connected(anchor, onMesh.point))
            report.problems.push_back(s.what + " at " + at(s.point) + " cannot be reached from hider 0");
        if (s.touch == 0) continue;
        if (const auto top = floorTopUnder(level, s.point); top && std::abs(s.point.y - *top) > kOffFloor)
            report.problems.push_back(s.what + " at " + at(s.point) + " stands " + number(std::abs(s.point.y - *top)) +
                                      (s.point.y > *top ? " above" : " below") + " its floor");
        for (std::size_t i = 0; i < level.obstacles.size(); ++i)
            if (standsInside(level.obstacles[i], s.point, kCharacterRadius)) {
                report.problems.push_back(s.what + " at " + at(s.point) + " starts inside " +
                                          obstacle(i, level.obstacles[i]));
                // One overlapping obstacle is enough to report the spot.
                break;
            }
        for (std::size_t i = 0; i < level.gold.size(); ++i) {
            const Vec3 gap = level.gold[i].position - s.point;
            // The volumes overlap when the gap is shorter than both radii together: 0.5 + 0.6 =
            // 1.1 for a hider, 1.0 + 0.6 = 1.6 for a seeker. Gold 1.5 away is reported for a
            // seeker but not for a hider.
            const float reach = s.touch + kPickupTouch;
            if (gap.x * gap.x + gap.z * gap.z < reach * reach)
                report.problems.push_back("gold " + std::to_string(i) + " at " + at(level.gold[i].position) +
                                          " lies inside the starting touch volume of " + s.what + " at " + at(s.point) +
                                          ": taken before the match begins");
        }
    }
}

void checkSight(const LevelTemplateData& level, LevelRules rules, LevelCheckReport& report) {
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const LevelBox& o = level.obstacles[i];
        const float top = o.center.y + o.size.y * 0.5f;
        if (o.blocksSight && top < VisionCone::kAimHeight)
            report.problems.push_back(obstacle(i, o) + " cuts the cones' drawing but is " + number(top) +
                                      " high, lower than the capture sight ray at " + number(VisionCone::kAimHeight) +
                                      ": hiders behind it are still caught (set blocksSight 0 or raise it)");
    }
    // The obstacle heights above are checked under any rules, the cone ranges only under the fair
    // ones, where equal ranges are reported as well.
    if (rules != LevelRules::Fair) return;
    const std::pair<const char*, const LevelSeeker*> seekers[] = {{"blue", &level.blueSeeker},
                                                                  {"pink", &level.pinkSeeker}};
    for (const auto& [name, s] : seekers)
        if (level.pursuitConeRange <= s->visionRange)
            report.problems.push_back(std::string("the ") + name + " seeker's forward cone (" +
                                      number(level.pursuitConeRange) + ") reaches no further than its capture cone (" +
                                      number(s->visionRange) + "): it never sees the player first");
}

}  // namespace

LevelCheckReport checkLevel(platform::Game& game, const LevelTemplateData& level, LevelRules rules) {
    LevelCheckReport report;
    for (const std::string& key : level.unknownKeys)
        report.problems.push_back(key + " is not a key of a level template");
    auto& nav = game.slot<platform::NavigationWorld>();
    // The time covers turning the level into navmesh input as well as the build itself.
    const auto start = std::chrono::steady_clock::now();
    const platform::NavBuildResult built = nav.build(navInputOf(level));
    report.buildMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    report.polygons = built.polygonCount;
    if (!built.ok) {
        report.problems.push_back("the navmesh does not build");
        return report;
    }
    checkSpots(level, nav, report);
    checkSight(level, rules, report);

    // A point counts as new if it is at least kDistinct away from every earlier one, duplicates
    // included: points at 0, 0.4 and 0.8 on a line count as one. The distance includes height, so
    // points above each other on separate floors stay distinct.
    int distinct = 0;
    for (std::size_t i = 0; i < level.patrolPoints.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = glm::length(level.patrolPoints[i] - level.patrolPoints[j]) < kDistinct;
        distinct += seen ? 0 : 1;
    }
    if (distinct < 2) report.problems.push_back("fewer than two distinct patrol points");

    // The share is stored under any rules, but judged only under the fair ones.
    report.cover = coverOf(level, nav);
    if (rules == LevelRules::Fair && report.cover < kLeastCover)
        report.problems.push_back("only " + number(report.cover * 100) + "% of the floor is cover, out of sight of " +
                                  "every patrol point (at least " + number(kLeastCover * 100) + "%)");
    return report;
}

int countLevelTemplates(const platform::Game& game) {
    // Stops at the first missing number: with Level1, Level2 and Level4 the count is 2. The error
    // code keeps a missing folder from throwing, and the count is then 0.
    int n = 0;
    std::error_code ec;
    const auto dir = game.resources().assetPath("Level");
    while (std::filesystem::is_regular_file(dir / ("Level" + std::to_string(n + 1) + ".json"), ec))
        ++n;
    return n;
}

std::vector<int> levelTemplateGaps(const platform::Game& game) {
    std::vector<int> numbers;
    std::error_code ec;
    // Takes numbers without leading zeros and with at most six digits, so stoi cannot overflow an
    // int; Level007.json is passed over.
    const std::regex name("Level([1-9][0-9]{0,5})\\.json");
    for (const auto& entry : std::filesystem::directory_iterator(game.resources().assetPath("Level"), ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file(ec) && std::regex_match(file, m, name)) numbers.push_back(std::stoi(m[1]));
    }
    // Directory order is unspecified, and the walk below needs rising numbers. With 1, 2 and 5,
    // next is 3 when 5 comes up, so 3 and 4 are gaps. Nothing can be missing after the highest
    // number found, and no files means no gaps.
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> gaps;
    int next = 1;
    for (int n : numbers) {
        for (; next < n; ++next)
            gaps.push_back(next);
        next = n + 1;
    }
    return gaps;
}
