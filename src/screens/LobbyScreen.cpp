#include "screens/LobbyScreen.h"

#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "levels/LevelLoader.h"
#include "platform/core/Instance.h"
#include "services/Sounds.h"

LobbyScreen* LobbyScreen::instance(platform::Game& game) { return platform::instanceOf<LobbyScreen>(game); }

const platform::OperationTable& LobbyScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LobbyScreen>({
        {"SelectHideOrSeek", &LobbyScreen::SelectHideOrSeek},
        {"SelectGrubble", &LobbyScreen::SelectGrubble},
        {"SelectSeekGrubble", &LobbyScreen::SelectSeekGrubble},
        {"OpenShop", &LobbyScreen::OpenShop},
    });
    return table;
}

void LobbyScreen::onStart() { platform::setInstance(game(), this); }

void LobbyScreen::onEnable() {
    if (typePlay) typePlay->setActive(true);
    if (playWithHide) playWithHide->setActive(false);
    if (playWithSeek) playWithSeek->setActive(false);
}

void LobbyScreen::SelectHideOrSeek(bool isHide) {
    if (!isHide) {
        SelectSeekGrubble(true);
        return;
    }
    if (typePlay) typePlay->setActive(false);
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    // Every way into the lobby has loaded the level for the hider side already.
    gm->playerIsGrubble = false;
    startOrTutorial(PlayerProfile::profile(game()).isFirstWorker);
}

void LobbyScreen::SelectSeekGrubble(bool isBlue) {
    if (typePlay) typePlay->setActive(false);
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    gm->playerIsGrubble = true;
    SelectGrubble(isBlue);
}

void LobbyScreen::SelectGrubble(bool isBlue) {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    gm->grubbleBlue = isBlue;
    Sounds::PlayClick(game());
    // The fresh copy's set-up picks the player's character by side and colour.
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->EventLoadLevel();
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    startOrTutorial(gm->playerIsGrubble ? profile.isFirstGrubble : profile.isFirstWorker);
}

void LobbyScreen::OpenShop() { game().scenes().load("SceneShop"); }

void LobbyScreen::startOrTutorial(int confirmed) {
    if (confirmed != 0) {
        if (MatchManager* gm = MatchManager::instance(game())) gm->PlayGame();
        return;
    }
    object().setActive(false);
    if (panelTutorial) panelTutorial->setActive(true);
}
