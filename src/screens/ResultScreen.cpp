#include "screens/ResultScreen.h"

#include <string>

#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "player/Look.h"

namespace ResultScreen {

void detachLookCamera(platform::Game& game) {
    Look* look = Look::instance(game);
    if (platform::Transform* camera = look ? look->camera.get() : nullptr) camera->setParent(nullptr, true);
}

void showMatchFigures(platform::Game& game, platform::TextLabel* rescued, platform::TextLabel* goldRescued,
                      platform::TextLabel* goldCollected) {
    const GameManager* gm = GameManager::instance(game);
    if (!gm) return;
    if (rescued) rescued->text = std::to_string(gm->goldRescued);
    if (goldRescued) goldRescued->text = std::to_string(static_cast<long long>(gm->goldRescued) * gm->goldGiveRevival);
    if (goldCollected) goldCollected->text = std::to_string(gm->goldCollect);
}

void SaveGold(platform::Game& game) {
    GameManager* gm = GameManager::instance(game);
    if (!gm) return;
    InfoPlayer::Profile& profile = InfoPlayer::profile(game);
    profile.set(&InfoPlayer::Profile::GoldPlayer, profile.GoldPlayer + gm->goldLevelNow);
    if (gm->txtGold) gm->txtGold->text = std::to_string(profile.GoldPlayer);
}

}  // namespace ResultScreen
