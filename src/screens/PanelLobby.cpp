/*
 * Takes the player's choice of side and colour in the lobby and leads on to the match or the
 * tutorial. A choice writes playerIsGrubble on the game manager, and on the grubble side the
 * colour too, and ends in startOrTutorial. The grubble path runs SelectSeekGrubble and then
 * SelectGrubble, which asks for a fresh copy of the level. The side must be written before
 * SelectGrubble runs, because both the reload and the tutorial check depend on it.
 */
#include "screens/PanelLobby.h"

#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "levels/LoadLevel.h"
#include "platform/core/Instance.h"
#include "services/SoundManager.h"

PanelLobby* PanelLobby::instance(platform::Game& game) { return platform::instanceOf<PanelLobby>(game); }

const platform::OperationTable& PanelLobby::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<PanelLobby>({
        {"SelectHideOrSeek", &PanelLobby::SelectHideOrSeek},
        {"SelectGrubble", &PanelLobby::SelectGrubble},
        {"SelectSeekGrubble", &PanelLobby::SelectSeekGrubble},
        {"OpenShop", &PanelLobby::OpenShop},
    });
    return table;
}

void PanelLobby::onStart() { platform::setInstance(game(), this); }

void PanelLobby::onEnable() {
    if (typePlay) typePlay->setActive(true);
    if (playWithHide) playWithHide->setActive(false);
    if (playWithSeek) playWithSeek->setActive(false);
}

void PanelLobby::SelectHideOrSeek(bool isHide) {
    if (!isHide) {
        SelectSeekGrubble(true);
        return;
    }
    if (typePlay) typePlay->setActive(false);
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    // Every way into the lobby has loaded the level for the hider side already.
    gm->playerIsGrubble = false;
    startOrTutorial(InfoPlayer::profile(game()).isFirstWorker);
}

void PanelLobby::SelectSeekGrubble(bool isBlue) {
    if (typePlay) typePlay->setActive(false);
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    gm->playerIsGrubble = true;
    SelectGrubble(isBlue);
}

void PanelLobby::SelectGrubble(bool isBlue) {
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    gm->grubbleBlue = isBlue;
    SoundManager::PlayClick(game());
    // The fresh copy's set-up picks the player's character by side and colour.
    if (LoadLevel* loader = LoadLevel::instance(game())) loader->EventLoadLevel();
    const InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    // The side decides which flag counts, so a player who has confirmed one side's tutorial is
    // still shown the other's.
    startOrTutorial(gm->playerIsGrubble ? profile.isFirstGrubble : profile.isFirstWorker);
}

void PanelLobby::OpenShop() { game().scenes().load("SceneShop"); }

// A nonzero flag starts the match at once. At 0 the lobby hides and the tutorial opens, whose
// EventOK sets the flag to 1 and calls PlayGame itself.
void PanelLobby::startOrTutorial(int confirmed) {
    if (confirmed != 0) {
        if (GameManager* gm = GameManager::instance(game())) gm->PlayGame();
        return;
    }
    object().setActive(false);
    if (panelTutorial) panelTutorial->setActive(true);
}
