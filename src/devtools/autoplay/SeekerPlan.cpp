#include "devtools/autoplay/SeekerPlan.h"

#include <cmath>

#include "characters/Character.h"

namespace app {

using platform::Vec3;

namespace {
constexpr float kTurnAngle = 0.35f;  // a hider further off the facing than this gets a swipe [rad]
constexpr float kPatrolReached = 1.5f;
constexpr float kSightRange = 4.0f;  // hiders further off are too small to pick out [world units]
}  // namespace

void SeekerPlan::think(bool hunting) {
    Character* me = sense_.player();
    if (!me || !me->inMatch || !hunting) {
        hands_.release();
        return;
    }
    const platform::Transform& body = me->transform();
    const Vec3 at = body.position();
    const std::vector<Vec3> hiders = sense_.hiders(false);
    const Vec3* prey = nullptr;
    float best = 1e9f;
    for (const Vec3& h : hiders) {
        // A person hunts what it sees: hiders behind walls or far off are not known.
        if (platform::math::distance(h, at) > kSightRange || !sense_.inSight(at, h)) continue;
        const float way = sense_.wayLength(at, h);
        if (way < best) {
            best = way;
            prey = &h;
        }
    }
    Vec3 goal;
    if (prey) {
        goal = *prey;
        const Vec3 to = *prey - at;
        const float off = std::atan2(glm::dot(to, body.right()), glm::dot(to, body.forward()));
        if (std::fabs(off) > kTurnAngle) hands_.swipe(off);
    } else {
        const std::vector<Vec3> points = sense_.patrolPoints();
        if (points.empty()) return;
        if (patrol_ < 0 || patrol_ >= static_cast<int>(points.size()) ||
            platform::math::distance(at, points[static_cast<std::size_t>(patrol_)]) < kPatrolReached)
            patrol_ = random_.range(0, static_cast<int>(points.size()));
        goal = points[static_cast<std::size_t>(patrol_)];
    }
    const std::vector<Vec3> way = sense_.way(at, goal);
    const Vec3 next = way.size() > 1 ? way[1] : goal;
    hands_.walk(next - at, body);
}

}  // namespace app
