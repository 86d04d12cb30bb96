/*
 * Takes the player from a choice of side to a running match. A choice sets the side on the match
 * manager, a seeker's choice also reloads the level, and startOrTutorial() then starts the match
 * or swaps the lobby for the tutorial popup. The side and colour must be set before the reload,
 * because the level's set-up reads them.
 */
#include "screens/LobbyScreen.h"

#include "core/MatchManager.h"
#include "levels/LevelLoader.h"
#include "levels/RetryTutorial.h"
#include "platform/core/Instance.h"
#include "profile/PlayerProfile.h"
#include "services/Sounds.h"

LobbyScreen* LobbyScreen::instance(platform::Game& game) { return platform::instanceOf<LobbyScreen>(game); }

const platform::OperationTable& LobbyScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LobbyScreen>({
        {"chooseSide", &LobbyScreen::chooseSide},
        {"chooseSeekerColour", &LobbyScreen::chooseSeekerColour},
        {"chooseSeekerSide", &LobbyScreen::chooseSeekerSide},
        {"openShop", &LobbyScreen::openShop},
    });
    return table;
}

void LobbyScreen::onStart() {
    platform::setInstance(game(), this);
    // The lobby started last stands aside for the tutorial, as instance() finds it.
    game().slot<RetryTutorial>().show = [&g = game()] {
        // Looks the lobby up at call time instead of capturing this one, and passes 0 so that the
        // tutorial shows even if it was seen before.
        if (LobbyScreen* lobby = instance(g)) lobby->startOrTutorial(0);
    };
}

void LobbyScreen::onEnable() {
    if (sideChoice) sideChoice->setActive(true);
    if (hideModePanel) hideModePanel->setActive(false);
    if (seekModePanel) seekModePanel->setActive(false);
}

void LobbyScreen::chooseSide(bool isHide) {
    if (!isHide) {
        chooseSeekerSide(true);
        return;
    }
    if (sideChoice) sideChoice->setActive(false);
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    // Every way into the lobby has loaded the level for the hider side already.
    gm->setPlayerSide(PlayerSide::Hider);
    startOrTutorial(PlayerProfile::profile(game()).hiderTutorialSeen);
}

void LobbyScreen::chooseSeekerSide(bool isBlue) {
    if (sideChoice) sideChoice->setActive(false);
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    gm->setPlayerSide(PlayerSide::Seeker);
    chooseSeekerColour(isBlue);
}

void LobbyScreen::chooseSeekerColour(bool isBlue) {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    gm->chooseBlueSeeker(isBlue);
    Sounds::playClick(game());
    // The fresh copy's set-up picks the player's character by side and colour.
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->reloadLevel();
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    // Asks the manager for the side instead of assuming the seeker, since this is also an
    // operation of its own and the side may be Hider.
    startOrTutorial(gm->playerIsSeeker() ? profile.seekerTutorialSeen : profile.hiderTutorialSeen);
}

void LobbyScreen::returnToChoice() {
    MatchManager* gm = MatchManager::instance(game());
    // Only a seeker's level needs replacing; a hider's is still the one loaded.
    if (gm && gm->playerIsSeeker()) {
        gm->setPlayerSide(PlayerSide::Hider);
        if (LevelLoader* loader = LevelLoader::instance(game())) loader->reloadLevel();
    }
    // Activated last, so that onEnable() puts the side choice back over the reloaded level.
    object().setActive(true);
}

void LobbyScreen::openShop() { game().scenes().load("SceneShop"); }

void LobbyScreen::startOrTutorial(int confirmed) {
    if (confirmed != 0) {
        if (MatchManager* gm = MatchManager::instance(game())) gm->startMatch();
        return;
    }
    object().setActive(false);
    if (tutorialPopup) tutorialPopup->setActive(true);
}
