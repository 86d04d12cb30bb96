#include "player/EdgeArrow.h"

#include "core/MatchManager.h"

void EdgeArrow::onCreate() { scaleArrow = maxScale; }

void EdgeArrow::Activate(bool value) { object().setActive(value); }

void EdgeArrow::AutoScale() {
    const MatchManager* gm = MatchManager::instance(game());
    if (!gm || maxDistance <= 0) return;
    float s = gm->distancePlayerWithGrubble / maxDistance;
    if (s < minScale)
        s = minScale;
    else if (s > maxScale)
        s = maxScale;
    scaleArrow = s;
    transform().setLocalScale({s, s, s});
}
