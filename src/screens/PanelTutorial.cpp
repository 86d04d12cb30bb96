/*
 * Shows the tutorial page for the player's side and, once it is confirmed, records that and starts
 * the match.
 */
#include "screens/PanelTutorial.h"

#include "core/GameManager.h"
#include "core/InfoPlayer.h"

const platform::OperationTable& PanelTutorial::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<PanelTutorial>({
        {"EventOK", &PanelTutorial::EventOK},
    });
    return table;
}

void PanelTutorial::onEnable() {
    const GameManager* gm = GameManager::instance(game());
    // Without a game manager the hider page is shown, and EventOK falls back to the hider's flag
    // in the same way.
    const bool seeker = gm && gm->playerIsGrubble;
    if (seek) seek->setActive(seeker);
    if (hide) hide->setActive(!seeker);
}

void PanelTutorial::EventOK() {
    GameManager* gm = GameManager::instance(game());
    InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    if (gm && gm->playerIsGrubble)
        profile.set(&InfoPlayer::Profile::isFirstGrubble, 1);
    else
        profile.set(&InfoPlayer::Profile::isFirstWorker, 1);
    object().setActive(false);
    // The flag is already stored here, so the next start on this side skips the tutorial.
    if (gm) gm->PlayGame();
}
