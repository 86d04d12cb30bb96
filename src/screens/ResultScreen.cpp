#include "screens/ResultScreen.h"

#include <string>

#include "core/MatchManager.h"
#include "platform/core/Math.h"
#include "player/LookCamera.h"
#include "profile/PlayerProfile.h"
#include "screens/GoldCounter.h"

namespace ResultScreen {

void detachLookCamera(platform::Game& game) {
    LookCamera* look = LookCamera::instance(game);
    if (platform::Transform* camera = look ? look->cameraPoint.get() : nullptr) camera->setParent(nullptr, true);
}

void showMatchFigures(platform::Game& game, platform::TextLabel* rescued, platform::TextLabel* goldRescued,
                      platform::TextLabel* goldCollected) {
    const MatchManager* gm = MatchManager::instance(game);
    if (!gm) return;
    if (rescued) rescued->text = std::to_string(gm->rescueCount());
    if (goldRescued)
        goldRescued->text = std::to_string(static_cast<long long>(gm->rescueCount()) * gm->tuning().goldPerRescue);
    if (goldCollected) goldCollected->text = std::to_string(gm->pickedUpGold());
}

void payMatchGold(platform::Game& game) {
    MatchManager* gm = MatchManager::instance(game);
    if (!gm) return;
    PlayerProfile::Profile& profile = PlayerProfile::profile(game);
    profile.set(&PlayerProfile::Profile::gold, platform::math::saturatingAdd(profile.gold, gm->matchGold()));
    if (GoldCounter* counter = GoldCounter::instance(game)) counter->showBalance();
}

}  // namespace ResultScreen
