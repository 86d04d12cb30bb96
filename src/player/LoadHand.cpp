/*
 * Switches the first-person hands on for the side played and keeps the hider's pair in the right
 * material. LoadHandPlayer registers the hider's renderer with the GameManager, and dressHands
 * later reads it back from there. LoadMaterial chooses between the invisible look and the shop
 * skin; while invisible it also starts WaitStopInvisible, which clears the shared
 * isPlayerInvisible flag and calls LoadMaterial again to restore the skin.
 */
#include "player/LoadHand.h"

#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "platform/core/Instance.h"
#include "player/HandPlayer.h"
#include "shop/DataShop.h"

namespace {
constexpr const char* kWaitStopInvisible = "WaitStopInvisible";
}

LoadHand* LoadHand::instance(platform::Game& game) { return platform::instanceOf<LoadHand>(game); }

const platform::OperationTable& LoadHand::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LoadHand>({
        {"ResetHandPlayer", &LoadHand::ResetHandPlayer},
        {"LoadHandPlayer", &LoadHand::LoadHandPlayer},
        {"LoadMaterial", &LoadHand::LoadMaterial},
    });
    return table;
}

void LoadHand::onCreate() { platform::setInstance(game(), this); }

void LoadHand::ResetHandPlayer() {
    if (handMan) handMan->setActive(false);
    if (handGrubble) handGrubble->setActive(false);
    // A countdown left from the last level must not cut short an invisibility granted for
    // this one: it lasts timeInvisible from the moment the hands come up.
    stopRoutine(kWaitStopInvisible);
}

void LoadHand::LoadHandPlayer() {
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    if (gm->playerIsGrubble) {
        if (handGrubble) handGrubble->setActive(true);
        return;
    }
    if (handMan) handMan->setActive(true);
    // Must come before the dressHands calls, which do nothing while the manager holds no renderer.
    gm->meshRendererHand = skinnedMeshRendererHandMan;
    // The skin goes on first, so the hands are still dressed if LoadMaterial finds the player
    // invisible but has no invisible material to apply.
    dressHands(hiderHandMaterial());
    LoadMaterial();
}

void LoadHand::LoadMaterial() {
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    if (gm->isPlayerInvisible) {
        dressHands(gm->materialPlayerInvisible);
        // One countdown at a time: a second call starts it afresh rather than ending early.
        stopRoutine(kWaitStopInvisible);
        startRoutine(kWaitStopInvisible, WaitStopInvisible());
    } else {
        dressHands(hiderHandMaterial());
    }
}

platform::Routine LoadHand::WaitStopInvisible() {
    GameManager* gm = GameManager::instance(game());
    co_await platform::seconds(gm ? gm->timeInvisible : 0.0f);
    // Fetched again because the manager may have gone or been replaced during the wait.
    gm = GameManager::instance(game());
    if (!gm) co_return;
    // Cleared before LoadMaterial runs; with the flag still set, that call would put the invisible
    // look back and start another countdown instead of restoring the skin.
    gm->isPlayerInvisible = false;
    LoadMaterial();
}

std::shared_ptr<platform::Material> LoadHand::hiderHandMaterial() const {
    const DataShop* shop = DataShop::instance(game());
    // The null returned here is ignored by dressHands, so the hands keep their current material.
    if (!shop || shop->productShop.empty()) return nullptr;
    return shop->hiderSkin(InfoPlayer::profile(game()).idItemShopPlayer).materialHandProduct;
}

void LoadHand::dressHands(const std::shared_ptr<platform::Material>& material) {
    GameManager* gm = GameManager::instance(game());
    platform::MeshRenderer* renderer = gm ? gm->meshRendererHand.get() : nullptr;
    if (!renderer || !material) return;
    // The pair's other parts wear what its main renderer wears.
    if (HandPlayer* hands = renderer->object().getComponentInParent<HandPlayer>();
        hands && hands->skinnedMeshRendererHand == renderer)
        hands->wear(material);
    else
        renderer->material = material;
}
