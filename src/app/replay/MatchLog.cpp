/*
 * Polls the game on every update and records one result per match, once play has stopped and a win
 * or lose panel is found.
 */
#include "app/replay/MatchLog.h"

#include "core/GameManager.h"
#include "core/InfoPlayer.h"

namespace app {

void MatchLog::onCreate() { object().keepAcrossLoads(); }

void MatchLog::update() {
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    if (gm->isPlayGame) {
        playing_ = true;
        seeker_ = gm->playerIsGrubble;
        return;
    }
    if (!playing_) return;
    const bool won = game().findObject("PanelWin") != nullptr;
    if (!won && !game().findObject("PanelLose")) return;
    // Cleared here so that a panel that stays up is recorded once.
    playing_ = false;
    results.push_back({InfoPlayer::profile(game()).LevelPlayer + 1, seeker_, won, gm->countSeek, gm->goldLevelNow});
}

}  // namespace app
