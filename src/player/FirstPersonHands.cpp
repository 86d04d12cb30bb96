#include "player/FirstPersonHands.h"

#include "core/MatchManager.h"
#include "platform/core/Instance.h"
#include "player/HandSkin.h"
#include "profile/PlayerProfile.h"
#include "shop/SkinCatalogue.h"

namespace {
constexpr const char* kWaitStopInvisible = "WaitStopInvisible";
}

FirstPersonHands* FirstPersonHands::instance(platform::Game& game) {
    return platform::instanceOf<FirstPersonHands>(game);
}

const platform::OperationTable& FirstPersonHands::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<FirstPersonHands>({
        {"hideBothPairs", &FirstPersonHands::hideBothPairs},
        {"showPlayerHands", &FirstPersonHands::showPlayerHands},
        {"dressHiderHands", &FirstPersonHands::dressHiderHands},
    });
    return table;
}

void FirstPersonHands::onCreate() { platform::setInstance(game(), this); }

void FirstPersonHands::hideBothPairs() {
    if (hiderHands) hiderHands->setActive(false);
    if (seekerHands) seekerHands->setActive(false);
    // A countdown left from the last level must not cut short an invisibility granted for
    // this one: it lasts timeInvisible of this level's hunt.
    stopRoutine(kWaitStopInvisible);
}

void FirstPersonHands::showPlayerHands() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (gm->playerIsSeeker()) {
        if (seekerHands) seekerHands->setActive(true);
        return;
    }
    if (hiderHands) hiderHands->setActive(true);
    gm->setHandsRenderer(hiderHandsRenderer.get());
    dressHands(hiderHandMaterial());
    dressHiderHands();
}

void FirstPersonHands::dressHiderHands() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    if (gm->playerInvisible()) {
        dressHands(gm->invisibleHandsMaterial());
        // One countdown at a time: a second call starts it afresh rather than ending early.
        stopRoutine(kWaitStopInvisible);
        startRoutine(kWaitStopInvisible, endInvisibilityLater());
    } else {
        dressHands(hiderHandMaterial());
    }
}

platform::Routine FirstPersonHands::endInvisibilityLater() {
    // Invisibility is worth something only while the seekers hunt: it is counted from their
    // release, not spent on the hiding countdown.
    MatchManager* gm = MatchManager::instance(game());
    while ((gm = MatchManager::instance(game())) && gm->matchRunning() && !gm->seekersHunting())
        co_await platform::nextFrame();
    co_await platform::seconds(gm ? gm->tuning().invisibleTime : 0.0f);
    gm = MatchManager::instance(game());
    if (!gm) co_return;
    gm->endInvisibility();
    dressHiderHands();
}

std::shared_ptr<platform::Material> FirstPersonHands::hiderHandMaterial() const {
    const SkinCatalogue* shop = SkinCatalogue::instance(game());
    if (!shop || shop->hiderSkins.empty()) return nullptr;
    return shop->hiderSkin(PlayerProfile::profile(game()).hiderSkin).handMaterial;
}

void FirstPersonHands::dressHands(const std::shared_ptr<platform::Material>& material) {
    MatchManager* gm = MatchManager::instance(game());
    platform::MeshRenderer* renderer = gm ? gm->handsRenderer() : nullptr;
    if (!renderer || !material) return;
    // The pair's other parts wear what its main renderer wears.
    if (HandSkin* hands = renderer->object().getComponentInParent<HandSkin>(); hands && hands->mainRenderer == renderer)
        hands->wear(material);
    else
        renderer->material = material;
}
