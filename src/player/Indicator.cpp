/*
 * Shows, hides and sizes one indicator arrow, recording in scaleArrow the clamped size AutoScale
 * last applied.
 */
#include "player/Indicator.h"

#include "core/GameManager.h"

void Indicator::onCreate() { scaleArrow = maxScale; }

void Indicator::Activate(bool value) { object().setActive(value); }

void Indicator::AutoScale() {
    const GameManager* gm = GameManager::instance(game());
    if (!gm || maxDistance <= 0) return;
    // With a maxDistance of 10, a distance of 9 gives 0.9 before clamping to minScale and
    // maxScale.
    float s = gm->distancePlayerWithGrubble / maxDistance;
    if (s < minScale)
        s = minScale;
    else if (s > maxScale)
        s = maxScale;
    scaleArrow = s;
    transform().setLocalScale({s, s, s});
}
