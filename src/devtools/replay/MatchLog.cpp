/*
 * Follows a match from running to decided: while it runs the side is remembered, and once it has
 * stopped update() waits, over several frames if need be, for a result screen before it appends
 * one entry.
 */
#include "devtools/replay/MatchLog.h"

#include "core/MatchManager.h"
#include "platform/core/Math.h"
#include "profile/PlayerProfile.h"

namespace app {

void MatchLog::onCreate() { object().keepAcrossLoads(); }

void MatchLog::update() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (gm->matchRunning()) {
        playing_ = true;
        seeker_ = gm->playerIsSeeker();
        return;
    }
    if (!playing_) return;
    const bool won = game().findObject("WinScreen") != nullptr;
    if (!won && !game().findObject("LoseScreen")) return;
    // Cleared before noting, so a screen that stays up adds no second entry.
    playing_ = false;
    results.push_back({platform::math::saturatingAdd(PlayerProfile::profile(game()).levelsPassed, 1), seeker_, won,
                       gm->caughtCount(), gm->matchGold()});
}

}  // namespace app
