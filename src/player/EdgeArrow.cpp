/*
 * Shows, hides and sizes one edge arrow, keeping its scale field equal to the local scale
 * autoScale last applied.
 */
#include "player/EdgeArrow.h"

#include "core/MatchManager.h"

void EdgeArrow::onCreate() { scale = maxScale; }

void EdgeArrow::show(bool value) { object().setActive(value); }

void EdgeArrow::autoScale() {
    const MatchManager* gm = MatchManager::instance(game());
    if (!gm || maxDistance <= 0) return;
    // With the default limits, 9 / 10 gives 0.9, while 3 / 10 is raised to 0.6.
    float s = gm->tuning().arrowScaleDistance / maxDistance;
    if (s < minScale)
        s = minScale;
    else if (s > maxScale)
        s = maxScale;
    scale = s;
    transform().setLocalScale({s, s, s});
}
