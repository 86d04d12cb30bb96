#include "perception/PursuitCone.h"

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "perception/SightTest.h"

void PursuitCone::update() {
    Character* owner = seeker.get();
    MatchManager* gm = MatchManager::instance(game());
    if (!owner || owner->isPlayer || !gm) return;
    SightTest sight;
    sight.radius = gm->tuning().pursuitConeRange;
    sight.angle = visionAngle;
    sight.candidates = visionMask;
    sight.obstacles = obstacleMask;
    sight.aimHeight = kAimHeight;
    sight.find(transform(), visibleTargets);
    // One call for everything seen this frame: starting a pursuit sets isPursuing, which
    // would hold back the call for every later collider anyway.
    if (!visibleTargets.empty() && !gm->playerInvisible() && !owner->isPursuing) owner->order(3);
}
