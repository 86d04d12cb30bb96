/*
 * Answers the bot's questions by reading the running game afresh on each call, so the positions
 * returned are copies that hold only for the moment of asking. Characters come from MatchManager,
 * patrol points from LevelSetup, routes from the navigation mesh and sight from a physics ray.
 * When the manager, the level or the mesh is absent, the answer is null, an empty list or kFar
 * rather than an error.
 */
#include "devtools/autoplay/BotSense.h"

#include <limits>

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "levels/LevelSetup.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/Physics.h"

namespace app {

using platform::Vec3;

namespace {
// Lies far above the 1e6 and 1e9 limits the two plans compare way lengths with, so an unreachable
// point is passed over there.
constexpr float kFar = std::numeric_limits<float>::max() / 4;
constexpr float kEyeHeight = 1.0f;  // sight is tested at about chest height [world units]
}  // namespace

Character* BotSense::player() const {
    MatchManager* gm = MatchManager::instance(game_);
    return gm ? gm->playerCharacter() : nullptr;
}

std::vector<Vec3> BotSense::seekers() const {
    std::vector<Vec3> out;
    if (MatchManager* gm = MatchManager::instance(game_))
        for (const auto& s : gm->seekers())
            if (s && !s->isPlayer) out.push_back(s->transform().position());
    return out;
}

// The test `isFree != caught` keeps free hiders for false and caged ones for true.
std::vector<Vec3> BotSense::hiders(bool caught) const {
    std::vector<Vec3> out;
    if (MatchManager* gm = MatchManager::instance(game_))
        for (const auto& h : gm->hiders())
            if (h && !h->isPlayer && h->isFree != caught) out.push_back(h->transform().position());
    return out;
}

std::vector<Vec3> BotSense::patrolPoints() const {
    std::vector<Vec3> out;
    LevelSetup* level = LevelSetup::instance(game_);
    platform::SceneObject* points = level ? level->patrolPointRoot.get() : nullptr;
    if (!points) return out;
    for (int i = 0; i < points->childCount(); ++i)
        out.push_back(points->child(i).transform().position());
    return out;
}

std::vector<Vec3> BotSense::way(Vec3 from, Vec3 to) const {
    auto* nav = game_.findSlot<platform::NavigationWorld>();
    if (!nav || !nav->hasMesh()) return {};
    return nav->findPath(from, to).corners;
}

float BotSense::wayLength(Vec3 from, Vec3 to) const {
    auto* nav = game_.findSlot<platform::NavigationWorld>();
    if (!nav || !nav->hasMesh()) return kFar;
    const platform::NavPath path = nav->findPath(from, to);
    // A path that stops short of `to` counts as no way here, whereas way() returns its corners
    // without looking at `complete`.
    return path.corners.empty() || !path.complete ? kFar : path.length;
}

bool BotSense::inSight(Vec3 eye, Vec3 point) const {
    const Vec3 a = eye + Vec3{0, kEyeHeight, 0};
    const Vec3 b = point + Vec3{0, kEyeHeight, 0};
    const float d = platform::math::distance(a, b);
    // Points this close count as seen, which also keeps the division by d below away from zero.
    if (d < 1e-3f) return true;
    const auto hit =
        platform::Physics::Raycast(game_, a, (b - a) / d, d, platform::layerBit(platform::layers::SightObstacle));
    return !hit;
}

float BotSense::nearest(Vec3 point, const std::vector<Vec3>& others) {
    float best = kFar;
    for (const Vec3& o : others)
        best = std::min(best, platform::math::distance(point, o));
    return best;
}

}  // namespace app
