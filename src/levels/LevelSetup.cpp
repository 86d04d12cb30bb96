#include "levels/LevelSetup.h"

#include "characters/Character.h"
#include "characters/CharacterHooks.h"
#include "core/MatchManager.h"
#include "levels/RetryTutorial.h"
#include "platform/core/Instance.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "player/FirstPersonHands.h"
#include "player/LookCamera.h"
#include "profile/PlayerProfile.h"

LevelSetup* LevelSetup::instance(platform::Game& game) { return platform::instanceOf<LevelSetup>(game); }

const platform::OperationTable& LevelSetup::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LevelSetup>({
        {"startFirstPersonSwap", &LevelSetup::startFirstPersonSwap},
    });
    return table;
}

void LevelSetup::onCreate() {
    platform::setInstance(game(), this);
    // The characters come before the levels; they reach the level placed last through these.
    CharacterHooks& hooks = game().slot<CharacterHooks>();
    hooks.patrolPointRoot = [&g = game()]() -> platform::SceneObject* {
        const LevelSetup* level = instance(g);
        return level ? level->patrolPointRoot.get() : nullptr;
    };
    hooks.playerJoined = [&g = game()](Character& player) {
        if (const LevelSetup* level = instance(g)) level->handOverCameras(player);
    };
}

void LevelSetup::handOverCameras(Character& player) const {
    if (overviewCamera) overviewCamera->object().setActive(false);
    if (followCamera) followCamera->setFollow(player.firstPersonCameraPose.get());
    // The view cuts to the eyes: the player's own figure goes in the same frame, or its head
    // and eyes, drawn round the camera, fill the view until the hands come up.
    hideOwnFigure(player);
}

void LevelSetup::onStart() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    gm->applyLevelTuning(matchTime, hidersSpared, pursuitConeRange, pursuitRadius);
    gm->colourLevelLight(lightColor);
    // Listening before the invisible start below, which starts the match at once.
    gm->matchStarting.add(this, &LevelSetup::markPlayerHider);

    // A reload granted for an invisible retry goes straight into the match (or its tutorial).
    if (gm->playerInvisible()) {
        if (PlayerProfile::profile(game()).hiderTutorialSeen != 0) {
            gm->startMatch();
        } else if (const std::function<void()>& showTutorial = game().slot<RetryTutorial>().show) {
            showTutorial();
        }
    }
    choosePlayerCharacter();
    if (FirstPersonHands* hands = FirstPersonHands::instance(game())) hands->hideBothPairs();
    gm->resetOutlines();
    // The hands come up as the characters start.
    gm->charactersStart.add(this, &LevelSetup::startFirstPersonSwap);
}

void LevelSetup::onDisable() {
    if (MatchManager* gm = MatchManager::instance(game())) {
        gm->matchStarting.remove(this, &LevelSetup::markPlayerHider);
        gm->charactersStart.remove(this, &LevelSetup::startFirstPersonSwap);
    }
}

void LevelSetup::markPlayerHider() {
    const MatchManager* gm = MatchManager::instance(game());
    if (!gm || gm->playerIsSeeker() || !hiderRoot || hiderRoot->childCount() == 0) return;
    if (auto* first = hiderRoot->child(0).getComponent<Character>()) first->isPlayer = true;
}

void LevelSetup::choosePlayerCharacter() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (gm->playerIsSeeker()) {
        playerCharacter = gm->blueSeekerChosen() ? blueSeeker : pinkSeeker;
    } else if (hiderRoot && hiderRoot->childCount() > 0) {
        playerCharacter = hiderRoot->child(0).getComponent<Character>();
    }
    if (!playerCharacter) return;
    playerCharacter->isPlayer = true;
    if (LookCamera* look = LookCamera::instance(game())) {
        look->cameraPoint = playerCharacter->firstPersonCameraPose;
        look->character = &playerCharacter->transform();
        look->resetForLevel();
    }
}

void LevelSetup::startFirstPersonSwap() { startRoutine(runFirstPersonSwap()); }

platform::Routine LevelSetup::runFirstPersonSwap() {
    co_await platform::seconds(0.7f);
    if (FirstPersonHands* hands = FirstPersonHands::instance(game())) hands->showPlayerHands();
}

void LevelSetup::hideOwnFigure(Character& player) {
    if (player.isSeeker) {
        if (player.seekerBody) player.seekerBody->object().setActive(false);
    } else if (player.hiderBody) {
        player.hiderBody->setEnabled(false);
    }
    // Our figures are built of parts: with the body alone gone, the player's own head, eyes
    // and hat would still sit round the first-person camera. Every part stops drawing; the
    // model stays active, so its animation keeps sending footfalls for the footprints.
    platform::SceneObject* model = player.visibleModel.get();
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
