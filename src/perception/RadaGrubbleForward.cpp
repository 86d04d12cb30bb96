#include "perception/RadaGrubbleForward.h"

#include "characters/CharaterManager2.h"
#include "core/GameManager.h"
#include "perception/SightTest.h"

void RadaGrubbleForward::update() {
    CharaterManager2* seeker = charater.get();
    GameManager* gm = GameManager::instance(game());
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
