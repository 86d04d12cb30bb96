#include "devtools/autoplay/HiderPlan.h"

#include "characters/Character.h"

namespace app {

using platform::Vec3;

namespace {
constexpr float kReached = 0.8f;           // a spot this near is reached [world units]
constexpr float kDanger = 11.0f;           // a seeker this near, in sight, sends the bot running
constexpr float kSpotClearance = 8.0f;     // a spot with a seeker this near is given up
constexpr float kCageSafety = 9.0f;        // no seeker this near a cage: it is safe to free
constexpr float kCageReach = 10.0f;        // cages further along the floor are left alone
constexpr double kStandBeforeShift = 3.0;  // below the idle time that sends a seeker [s]
constexpr float kHiddenBonus = 8.0f;       // worth of a spot no seeker can see [world units]
constexpr float kWayCost = 0.3f;           // cost of each unit walked to a spot
}  // namespace

float HiderPlan::hiddenness(Vec3 spot, const std::vector<Vec3>& seekers) const {
    for (const Vec3& s : seekers)
        if (sense_.inSight(s, spot)) return 0;
    return kHiddenBonus;
}

bool HiderPlan::goalStillGood(Vec3 at, const std::vector<Vec3>& seekers) const {
    if (!goal_) return false;
    if (BotSense::nearest(*goal_, seekers) < kSpotClearance) return false;
    // A seeker close by and in sight: run, wherever the spot is.
    for (const Vec3& s : seekers)
        if (platform::math::distance(s, at) < kDanger && sense_.inSight(s, at)) return false;
    return true;
}

std::optional<Vec3> HiderPlan::chooseSpot(Vec3 at, const std::vector<Vec3>& seekers) const {
    std::optional<Vec3> best;
    float bestScore = -1e9f;
    for (const Vec3& p : sense_.patrolPoints()) {
        const float way = sense_.wayLength(at, p);
        if (way > 1e6f) continue;
        const float away = std::min(BotSense::nearest(p, seekers), 20.0f);
        // A little noise, so two matches on the same level do not end on the same spot.
        const float score = away + hiddenness(p, seekers) - kWayCost * way + random_.range(0.0f, 2.0f);
        if (score > bestScore) {
            bestScore = score;
            best = p;
        }
    }
    return best;
}

std::optional<Vec3> HiderPlan::cageToFree(Vec3 at, const std::vector<Vec3>& seekers) const {
    for (const Vec3& cage : sense_.hiders(true))
        if (BotSense::nearest(cage, seekers) > kCageSafety && sense_.wayLength(at, cage) < kCageReach) return cage;
    return std::nullopt;
}

void HiderPlan::think(double now, bool hunting) {
    Character* me = sense_.player();
    if (!me || !me->inMatch) {
        hands_.release();
        return;
    }
    const platform::Transform& body = me->transform();
    const Vec3 at = body.position();
    const std::vector<Vec3> seekers = sense_.seekers();
    if (hunting)
        if (auto cage = cageToFree(at, seekers)) goal_ = cage;
    if (!goalStillGood(at, seekers)) {
        goal_ = chooseSpot(at, seekers);
        stoodSince_ = -1;
    }
    if (!goal_) {
        hands_.release();
        return;
    }
    if (platform::math::distance(at, *goal_) > kReached) {
        const std::vector<Vec3> way = sense_.way(at, *goal_);
        const Vec3 next = way.size() > 1 ? way[1] : *goal_;
        hands_.walk(next - at, body);
        stoodSince_ = -1;
        return;
    }
    // At the spot: stand still, but shift a step before standing idle gets a seeker sent.
    if (stoodSince_ < 0) {
        stoodSince_ = now;
        nextShift_ = now + kStandBeforeShift;
    }
    if (now >= nextShift_) {
        hands_.walk(body.right() * (random_.range(0, 2) == 0 ? 1.0f : -1.0f), body);
        nextShift_ = now + kStandBeforeShift;
        return;
    }
    hands_.release();
    // Now and then a look round, as a player waiting behind cover does.
    if (random_.range(0, 8) == 0) hands_.swipe(random_.range(-1.0f, 1.0f));
}

}  // namespace app
