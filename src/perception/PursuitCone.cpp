#include "perception/PursuitCone.h"

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "perception/SightTest.h"

void PursuitCone::update() {
    Character* seeker = charater.get();
    MatchManager* gm = MatchManager::instance(game());
    if (!seeker || seeker->isPlayer || !gm) return;
    SightTest sight;
    sight.radius = gm->rangeFoward;
    sight.angle = vision_angle;
    sight.candidates = visionMask;
    sight.obstacles = obstacle_mask;
    sight.aimHeight = kAimHeight;
    sight.Find(transform(), visibleTargets);
    // One call for everything seen this frame: starting a pursuit sets isFollowPlayer, which
    // would hold back the call for every later collider anyway.
    if (!visibleTargets.empty() && !gm->isPlayerInvisible && !seeker->isFollowPlayer) seeker->AiGrubble(3);
}
