/*
 * Carries a level's own settings into GameManager when the level starts, points the first-person
 * Look at the player's character, and later swaps that character's visible figure for the hands.
 * onStart copies the values first, then picks the character and subscribes to
 * actionPlayCharacterAi. That action starts a timed routine which works on the character picked
 * earlier, so without a pick the hands still load but no figure is hidden. onDisable ends the
 * subscription.
 */
#include "levels/LevelManager.h"

#include "characters/CharaterManager2.h"
#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "platform/core/Instance.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "player/LoadHand.h"
#include "player/Look.h"
#include "screens/PanelLobby.h"

LevelManager* LevelManager::instance(platform::Game& game) { return platform::instanceOf<LevelManager>(game); }

const platform::OperationTable& LevelManager::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LevelManager>({
        {"startHideModel", &LevelManager::startHideModel},
    });
    return table;
}

void LevelManager::onCreate() { platform::setInstance(game(), this); }

void LevelManager::onStart() {
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    gm->timeGame = timeGamePlayOfLevel;
    // The level's offset counts only when the player hides; on the Grubble side it is forced to 0.
    gm->offsetWin = gm->playerIsGrubble ? 0 : offsetWin;
    if (gm->lightGame) gm->lightGame->color = colorLightMap;
    gm->rangeFoward = rangeFoward;
    gm->radiusRadaFollowPlayerOfGrubble = radiusRadaFollowPlayerOfGrubble;
    gm->parentCharacterAI = parentCharacterAI;

    // A reload granted for an invisible retry goes straight into the match (or its tutorial).
    if (gm->isPlayerInvisible) {
        // With isFirstWorker still 0 the match is not started here: the lobby gives way to the
        // tutorial panel instead.
        if (InfoPlayer::profile(game()).isFirstWorker != 0) {
            gm->PlayGame();
        } else if (PanelLobby* lobby = PanelLobby::instance(game())) {
            lobby->object().setActive(false);
            if (lobby->panelTutorial) lobby->panelTutorial->setActive(true);
        }
    }
    SelectPosCameraPlayer();
    if (LoadHand* hands = LoadHand::instance(game())) hands->ResetHandPlayer();
    gm->isOnOutLine = true;
    if (gm->imgOnOffOutLine) gm->imgOnOffOutLine->sprite = gm->sprOnOutLine;
    // The hands come up as the characters start.
    gm->actionPlayCharacterAi.add(this, &LevelManager::startHideModel);
}

void LevelManager::onDisable() {
    if (GameManager* gm = GameManager::instance(game()))
        gm->actionPlayCharacterAi.remove(this, &LevelManager::startHideModel);
}

void LevelManager::SelectPosCameraPlayer() {
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    if (gm->playerIsGrubble) {
        charaterManager2 = gm->grubbleBlue ? grubbleBlue : grubblePink;
    } else if (parentCharacterAI && parentCharacterAI->childCount() > 0) {
        // The first child is the player's hider, so the order of children under parentCharacterAI
        // matters. A child without the component leaves no character, and Look is then not
        // touched.
        charaterManager2 = parentCharacterAI->child(0).getComponent<CharaterManager2>();
    }
    if (!charaterManager2) return;
    charaterManager2->isPlayer = true;
    if (Look* look = Look::instance(game())) {
        // Both targets are set before ResetAll, so the reset runs with the new character in place.
        look->camera = charaterManager2->posCameraFirstPersion;
        look->player = &charaterManager2->transform();
        look->ResetAll();
    }
}

void LevelManager::startHideModel() { startRoutine(WaitHideModel()); }

platform::Routine LevelManager::WaitHideModel() {
    // The hands load at 0.7 s and the figure goes at 1.0 s, so the two overlap for 0.3 s.
    co_await platform::seconds(0.7f);
    if (LoadHand* hands = LoadHand::instance(game())) hands->LoadHandPlayer();
    co_await platform::seconds(0.3f);
    GameManager* gm = GameManager::instance(game());
    if (!gm || !charaterManager2) co_return;
    if (gm->playerIsGrubble) {
        // The Grubble's body object is switched off whole, while the other side loses only its
        // renderer and its object stays active.
        if (charaterManager2->skinnedMeshRendererGrubble)
            charaterManager2->skinnedMeshRendererGrubble->object().setActive(false);
    } else if (charaterManager2->skinnedMeshRendererMan) {
        charaterManager2->skinnedMeshRendererMan->setEnabled(false);
    }
    hideOwnFigure(*charaterManager2);
}

void LevelManager::hideOwnFigure(CharaterManager2& player) {
    // Our figures are built of parts: with the body alone gone, the player's own head, eyes
    // and hat would still sit round the first-person camera. Every part stops drawing; the
    // model stays active, so its animation keeps sending footfalls for the footprints.
    platform::SceneObject* model = player.modelCharacter.get();
    if (!model) return;
    std::vector<platform::MeshRenderer*> parts;
    model->getComponentsInChildren(parts);
    for (platform::MeshRenderer* r : parts)
        r->setEnabled(false);
    // Outlines are components of their own, which the renderer pass above does not reach.
    std::vector<platform::Outline*> outlines;
    model->getComponentsInChildren(outlines);
    for (platform::Outline* o : outlines)
        o->setEnabled(false);
}
