/*
 * Shows the tutorial page for the player's side and leads on to the match or back to the lobby. OK
 * stores that side's seen flag before it starts the match. Back returns to the lobby's choice and
 * leaves the flags untouched, so a tutorial left this way does not count as seen.
 */
#include "screens/TutorialScreen.h"

#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "screens/LobbyScreen.h"
#include "services/Sounds.h"

const platform::OperationTable& TutorialScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<TutorialScreen>({
        {"onOkPressed", &TutorialScreen::onOkPressed},
        {"onBackPressed", &TutorialScreen::onBackPressed},
    });
    return table;
}

void TutorialScreen::onEnable() {
    const MatchManager* gm = MatchManager::instance(game());
    // Without a match manager the player counts as a hider, here and in onOkPressed.
    const bool seeker = gm && gm->playerIsSeeker();
    if (seekerPage) seekerPage->setActive(seeker);
    if (hiderPage) hiderPage->setActive(!seeker);
}

void TutorialScreen::onOkPressed() {
    MatchManager* gm = MatchManager::instance(game());
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (gm && gm->playerIsSeeker())
        profile.set(&PlayerProfile::Profile::seekerTutorialSeen, 1);
    else
        profile.set(&PlayerProfile::Profile::hiderTutorialSeen, 1);
    object().setActive(false);
    // The tutorial is hidden before the match starts, so it does not stay over the running game.
    if (gm) gm->startMatch();
}

void TutorialScreen::onBackPressed() {
    object().setActive(false);
    Sounds::playClick(game());
    if (LobbyScreen* lobby = LobbyScreen::instance(game())) lobby->returnToChoice();
}
