#include "player/FirstPersonHands.h"

#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "platform/core/Instance.h"
#include "player/HandSkin.h"
#include "shop/SkinCatalogue.h"

namespace {
constexpr const char* kWaitStopInvisible = "WaitStopInvisible";
}

FirstPersonHands* FirstPersonHands::instance(platform::Game& game) { return platform::instanceOf<FirstPersonHands>(game); }

const platform::OperationTable& FirstPersonHands::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<FirstPersonHands>({
        {"ResetHandPlayer", &FirstPersonHands::ResetHandPlayer},
        {"LoadHandPlayer", &FirstPersonHands::LoadHandPlayer},
        {"LoadMaterial", &FirstPersonHands::LoadMaterial},
    });
    return table;
}

void FirstPersonHands::onCreate() { platform::setInstance(game(), this); }

void FirstPersonHands::ResetHandPlayer() {
    if (handMan) handMan->setActive(false);
    if (handGrubble) handGrubble->setActive(false);
    // A countdown left from the last level must not cut short an invisibility granted for
    // this one: it lasts timeInvisible from the moment the hands come up.
    stopRoutine(kWaitStopInvisible);
}

void FirstPersonHands::LoadHandPlayer() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (gm->playerIsGrubble) {
        if (handGrubble) handGrubble->setActive(true);
        return;
    }
    if (handMan) handMan->setActive(true);
    gm->meshRendererHand = skinnedMeshRendererHandMan;
    dressHands(hiderHandMaterial());
    LoadMaterial();
}

void FirstPersonHands::LoadMaterial() {
    MatchManager* gm = MatchManager::instance(game());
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

platform::Routine FirstPersonHands::WaitStopInvisible() {
    MatchManager* gm = MatchManager::instance(game());
    co_await platform::seconds(gm ? gm->timeInvisible : 0.0f);
    gm = MatchManager::instance(game());
    if (!gm) co_return;
    gm->isPlayerInvisible = false;
    LoadMaterial();
}

std::shared_ptr<platform::Material> FirstPersonHands::hiderHandMaterial() const {
    const SkinCatalogue* shop = SkinCatalogue::instance(game());
    if (!shop || shop->productShop.empty()) return nullptr;
    return shop->hiderSkin(PlayerProfile::profile(game()).idItemShopPlayer).materialHandProduct;
}

void FirstPersonHands::dressHands(const std::shared_ptr<platform::Material>& material) {
    MatchManager* gm = MatchManager::instance(game());
    platform::MeshRenderer* renderer = gm ? gm->meshRendererHand.get() : nullptr;
    if (!renderer || !material) return;
    // The pair's other parts wear what its main renderer wears.
    if (HandSkin* hands = renderer->object().getComponentInParent<HandSkin>();
        hands && hands->skinnedMeshRendererHand == renderer)
        hands->wear(material);
    else
        renderer->material = material;
}
