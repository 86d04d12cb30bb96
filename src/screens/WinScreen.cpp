/*
 * Drives the screen of a won match and pays its gold, which MatchManager holds and ResultScreen
 * pays out. Enabling pays once; a completed video rescales the match gold to the extra share and
 * pays again, and multiplierPaid_ bars a third payment. Enabling also undoes what an earlier
 * showing left behind, while disabling returns the banner to its starting scale. Both exits make
 * the player a hider again and reload the level.
 */
#include "screens/WinScreen.h"

#include <algorithm>

#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelLoader.h"
#include "platform/tween/TweenManager.h"
#include "profile/PlayerProfile.h"
#include "screens/ResultScreen.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/Sounds.h"

namespace {
constexpr float kBannerPop = 1.0f;   // the title banner's pop-in [s]
constexpr float kBannerRest = 0.5f;  // its scale while hidden, where every pop starts
}  // namespace

const platform::OperationTable& WinScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<WinScreen>({
        {"onSpinPressed", &WinScreen::onSpinPressed},
        {"onMultiplierVideoDone", &WinScreen::onMultiplierVideoDone},
        {"onNextLevelPressed", &WinScreen::onNextLevelPressed},
        {"onReplayPressed", &WinScreen::onReplayPressed},
    });
    return table;
}

void WinScreen::onEnable() {
    ResultScreen::detachLookCamera(game());
    // No start scale is set here: the pop grows from the 0.5 that onDisable leaves up to 1, with
    // OutBack overshooting a little before it settles.
    if (titleBanner)
        game()
            .slot<platform::TweenManager>()
            .scaleTo(titleBanner->transform(), platform::Vec3{1}, kBannerPop)
            .ease(platform::Ease::OutBack);
    // An earlier showing may have set this flag, hidden the panel and stopped the needle; all
    // three are undone, or the player could not spin again.
    multiplierPaid_ = false;
    if (spinPanel) spinPanel->setActive(true);
    if (needleAnimator) needleAnimator->setSpeed(1);
    ResultScreen::showMatchFigures(game(), {titleLabel.get(), rescueCountLabel.get(), countCaptionLabel.get(),
                                            rescueGoldLabel.get(), goldCaptionLabel.get(), pickupGoldLabel.get()});
    payMatchGold();
    if (Ads* ads = Ads::instance(game())) ads->showInterstitial();
    const MatchManager* gm = MatchManager::instance(game());
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::winLevelPrefix(gm && gm->playerIsSeeker()));
}

void WinScreen::onDisable() {
    // The tweens go first: a pop still running would overwrite the rest scale set after it.
    if (platform::SceneObject* banner = titleBanner.get()) {
        game().slot<platform::TweenManager>().killTweensOf(*banner);
        banner->transform().setLocalScale(platform::Vec3{kBannerRest, kBannerRest, 1});
    }
}

int WinScreen::multiplier() const { return std::max(1, needle ? needle->currentMultiplier : 1); }

void WinScreen::onSpinPressed() {
    Sounds::playClick(game());
    // The needle has to stand still before the video, because multiplier() is read only when the
    // reward arrives.
    if (needleAnimator) needleAnimator->setSpeed(0);
    Ads* ads = Ads::instance(game());
    if (!ads) return;
    platform::Ref<WinScreen> self(this);
    ads->showRewardedAd([self](bool completed) {
        if (self) self->onMultiplierVideoDone(completed);
    });
}

void WinScreen::onMultiplierVideoDone(bool completed) {
    // One multiplier per won match: a second reward, or one that arrives after the player has
    // left the screen, pays nothing.
    if (!completed || multiplierPaid_ || !isActiveAndEnabled()) return;
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    multiplierPaid_ = true;
    // With the needle on 3 the factor is 2, which together with the payment made on enabling gives
    // three times the gold.
    gm->multiplyMatchGold(multiplier() - 1);
    payMatchGold();
    if (spinPanel) spinPanel->setActive(false);
    AnalyticsEvents::send(game(), AnalyticsEvents::kMultiplierVideoRewarded);
}

void WinScreen::onNextLevelPressed() {
    Sounds::playClick(game());
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Lobby);
    LevelLoader* loader = LevelLoader::instance(game());
    // The level and the side both change before the reload, so that it finds the new values.
    // Without a loader the level count passed is 1.
    PlayerProfile::advanceLevel(game(), loader ? loader->levelCount : 1);
    if (MatchManager* gm = MatchManager::instance(game())) gm->setPlayerSide(PlayerSide::Hider);
    if (loader) loader->reloadLevel();
}

// Leaves without advanceLevel, so the saved progress stays where it is and the same level can be
// played again.
void WinScreen::onReplayPressed() {
    if (MatchManager* gm = MatchManager::instance(game())) gm->setPlayerSide(PlayerSide::Hider);
    Sounds::playClick(game());
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Lobby);
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->reloadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kReplayLevelPrefix);
}

void WinScreen::payMatchGold() { ResultScreen::payMatchGold(game()); }
