#include "screens/LoseScreen.h"

#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelLoader.h"
#include "profile/PlayerProfile.h"
#include "screens/ResultScreen.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/Sounds.h"

namespace {

/// Asks for a rewarded video whose answer reaches `method` of the screen while it lives;
/// `holdTime` keeps game time still until the video closes.
void askVideo(LoseScreen& screen, void (LoseScreen::*method)(bool), bool holdTime = false) {
    Ads* ads = Ads::instance(screen.game());
    if (!ads) return;
    platform::Ref<LoseScreen> self(&screen);
    Ads::RewardCallback answer = [self, method](bool completed) {
        if (LoseScreen* s = self.get()) (s->*method)(completed);
    };
    if (holdTime)
        ads->showRewardedAdHoldingTime(std::move(answer));
    else
        ads->showRewardedAd(std::move(answer));
}

}  // namespace

const platform::OperationTable& LoseScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LoseScreen>({
        {"onSkipLevelPressed", &LoseScreen::onSkipLevelPressed},
        {"onSkipLevelVideoDone", &LoseScreen::onSkipLevelVideoDone},
        {"onInvisibleRetryPressed", &LoseScreen::onInvisibleRetryPressed},
        {"onInvisibleRetryVideoDone", &LoseScreen::onInvisibleRetryVideoDone},
        {"onReplayPressed", &LoseScreen::onReplayPressed},
    });
    return table;
}

void LoseScreen::onEnable() {
    ResultScreen::detachLookCamera(game());
    const MatchManager* gm = MatchManager::instance(game());
    const bool seeker = gm && gm->playerIsSeeker();
    if (seeker && invisibleRetryButton) invisibleRetryButton->setActive(false);
    ResultScreen::showMatchFigures(game(), {titleLabel.get(), rescueCountLabel.get(), countCaptionLabel.get(),
                                            rescueGoldLabel.get(), goldCaptionLabel.get(), pickupGoldLabel.get()});
    payMatchGold();
    if (Ads* ads = Ads::instance(game())) ads->showInterstitial();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::failLevelPrefix(seeker));
}

void LoseScreen::onDisable() {
    if (invisibleRetryButton) invisibleRetryButton->setActive(true);
}

void LoseScreen::onSkipLevelPressed() {
    Sounds::playClick(game());
    askVideo(*this, &LoseScreen::onSkipLevelVideoDone);
}

void LoseScreen::onSkipLevelVideoDone(bool completed) {
    // A reward that arrives after the player has left the screen skips nothing.
    if (!completed || !isActiveAndEnabled()) return;
    if (MatchManager* gm = MatchManager::instance(game())) gm->setPlayerSide(PlayerSide::Hider);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Lobby);
    LevelLoader* loader = LevelLoader::instance(game());
    PlayerProfile::advanceLevel(game(), loader ? loader->levelCount : 1);
    if (loader) loader->reloadLevel();
    // The level skipped to, not the level lost.
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kSkipLevelVideoPrefix);
}

void LoseScreen::onInvisibleRetryPressed() {
    Sounds::playClick(game());
    // The level restarts under the video: its hiding countdown waits for the video to close.
    askVideo(*this, &LoseScreen::onInvisibleRetryVideoDone, true);
}

void LoseScreen::onInvisibleRetryVideoDone(bool completed) {
    if (!completed || !isActiveAndEnabled()) return;
    if (MatchManager* gm = MatchManager::instance(game())) gm->startInvisibility();
    Sounds::playClick(game());
    // The display starts its countdown at once; the reloaded level's set-up then starts the
    // match, whose switch to the display finds it shown already.
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Match);
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->reloadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kInvisibleRetryVideoPrefix);
}

void LoseScreen::onReplayPressed() {
    Sounds::playClick(game());
    if (MatchManager* gm = MatchManager::instance(game())) gm->setPlayerSide(PlayerSide::Hider);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Lobby);
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->reloadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kReplayLevelPrefix);
}

void LoseScreen::payMatchGold() { ResultScreen::payMatchGold(game()); }
