#include "levels/LevelSetup.h"

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "platform/core/Instance.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "player/FirstPersonHands.h"
#include "player/LookCamera.h"
#include "screens/LobbyScreen.h"

LevelSetup* LevelSetup::instance(platform::Game& game) { return platform::instanceOf<LevelSetup>(game); }

const platform::OperationTable& LevelSetup::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LevelSetup>({
        {"startHideModel", &LevelSetup::startHideModel},
    });
    return table;
}

void LevelSetup::onCreate() { platform::setInstance(game(), this); }

void LevelSetup::onStart() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    gm->timeGame = timeGamePlayOfLevel;
    gm->offsetWin = gm->playerIsGrubble ? 0 : offsetWin;
    if (gm->lightGame) gm->lightGame->color = colorLightMap;
    gm->rangeFoward = rangeFoward;
    gm->radiusRadaFollowPlayerOfGrubble = radiusRadaFollowPlayerOfGrubble;
    gm->parentCharacterAI = parentCharacterAI;

    // A reload granted for an invisible retry goes straight into the match (or its tutorial).
    if (gm->isPlayerInvisible) {
        if (PlayerProfile::profile(game()).isFirstWorker != 0) {
            gm->PlayGame();
        } else if (LobbyScreen* lobby = LobbyScreen::instance(game())) {
            lobby->object().setActive(false);
            if (lobby->panelTutorial) lobby->panelTutorial->setActive(true);
        }
    }
    SelectPosCameraPlayer();
    if (FirstPersonHands* hands = FirstPersonHands::instance(game())) hands->ResetHandPlayer();
    gm->isOnOutLine = true;
    if (gm->imgOnOffOutLine) gm->imgOnOffOutLine->sprite = gm->sprOnOutLine;
    // The hands come up as the characters start.
    gm->actionPlayCharacterAi.add(this, &LevelSetup::startHideModel);
}

void LevelSetup::onDisable() {
    if (MatchManager* gm = MatchManager::instance(game()))
        gm->actionPlayCharacterAi.remove(this, &LevelSetup::startHideModel);
}

void LevelSetup::SelectPosCameraPlayer() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (gm->playerIsGrubble) {
        charaterManager2 = gm->grubbleBlue ? grubbleBlue : grubblePink;
    } else if (parentCharacterAI && parentCharacterAI->childCount() > 0) {
        charaterManager2 = parentCharacterAI->child(0).getComponent<Character>();
    }
    if (!charaterManager2) return;
    charaterManager2->isPlayer = true;
    if (LookCamera* look = LookCamera::instance(game())) {
        look->camera = charaterManager2->posCameraFirstPersion;
        look->player = &charaterManager2->transform();
        look->ResetAll();
    }
}

void LevelSetup::startHideModel() { startRoutine(WaitHideModel()); }

platform::Routine LevelSetup::WaitHideModel() {
    co_await platform::seconds(0.7f);
    if (FirstPersonHands* hands = FirstPersonHands::instance(game())) hands->LoadHandPlayer();
    co_await platform::seconds(0.3f);
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || !charaterManager2) co_return;
    if (gm->playerIsGrubble) {
        if (charaterManager2->skinnedMeshRendererGrubble)
            charaterManager2->skinnedMeshRendererGrubble->object().setActive(false);
    } else if (charaterManager2->skinnedMeshRendererMan) {
        charaterManager2->skinnedMeshRendererMan->setEnabled(false);
    }
    hideOwnFigure(*charaterManager2);
}

void LevelSetup::hideOwnFigure(Character& player) {
    // Our figures are built of parts: with the body alone gone, the player's own head, eyes
    // and hat would still sit round the first-person camera. Every part stops drawing; the
    // model stays active, so its animation keeps sending footfalls for the footprints.
    platform::SceneObject* model = player.modelCharacter.get();
    if (!model) return;
    std::vector<platform::MeshRenderer*> parts;
    model->getComponentsInChildren(parts);
    for (platform::MeshRenderer* r : parts)
        r->setEnabled(false);
    std::vector<platform::Outline*> outlines;
    model->getComponentsInChildren(outlines);
    for (platform::Outline* o : outlines)
        o->setEnabled(false);
}
