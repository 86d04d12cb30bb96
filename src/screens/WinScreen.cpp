#include "screens/WinScreen.h"

#include <algorithm>

#include "core/ScreenSwitcher.h"
#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "levels/LevelLoader.h"
#include "platform/tween/TweenManager.h"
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
        {"EventSpin", &WinScreen::EventSpin},
        {"CallBackXCoin", &WinScreen::CallBackXCoin},
        {"NextLevel", &WinScreen::NextLevel},
        {"ReloadLevel", &WinScreen::ReloadLevel},
    });
    return table;
}

void WinScreen::onEnable() {
    ResultScreen::detachLookCamera(game());
    if (bgTitleWin)
        game()
            .slot<platform::TweenManager>()
            .scaleTo(bgTitleWin->transform(), platform::Vec3{1}, kBannerPop)
            .ease(platform::Ease::OutBack);
    multiplied_ = false;
    if (spin) spin->setActive(true);
    if (aniMuiTen) aniMuiTen->setSpeed(1);
    ResultScreen::showMatchFigures(game(), txtRescued.get(), txtGoldRescued.get(), goldCollected.get());
    SaveGold();
    if (Ads* ads = Ads::instance(game())) ads->ShowInterstitial();
    const MatchManager* gm = MatchManager::instance(game());
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::winLevel(gm && gm->playerIsGrubble));
}

void WinScreen::onDisable() {
    if (platform::SceneObject* banner = bgTitleWin.get()) {
        game().slot<platform::TweenManager>().killTweensOf(*banner);
        banner->transform().setLocalScale(platform::Vec3{kBannerRest, kBannerRest, 1});
    }
}

int WinScreen::multiplier() const { return std::max(1, eventMuiTen ? eventMuiTen->numberX : 1); }

void WinScreen::EventSpin() {
    Sounds::PlayClick(game());
    if (aniMuiTen) aniMuiTen->setSpeed(0);
    Ads* ads = Ads::instance(game());
    if (!ads) return;
    platform::Ref<WinScreen> self(this);
    ads->ShowRewardedAd([self](bool completed) {
        if (self) self->CallBackXCoin(completed);
    });
}

void WinScreen::CallBackXCoin(bool completed) {
    // One multiplier per won match: a second reward, or one that arrives after the player has
    // left the screen, pays nothing.
    if (!completed || multiplied_ || !isActiveAndEnabled()) return;
    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    multiplied_ = true;
    gm->goldLevelNow *= multiplier() - 1;
    SaveGold();
    if (spin) spin->setActive(false);
    AnalyticsEvents::send(game(), AnalyticsEvents::REWARD_AD_SHOW_X2_COIN);
}

void WinScreen::NextLevel() {
    Sounds::PlayClick(game());
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::Lobby);
    LevelLoader* loader = LevelLoader::instance(game());
    PlayerProfile::AdvanceLevel(game(), loader ? loader->allLevel : 1);
    if (MatchManager* gm = MatchManager::instance(game())) gm->playerIsGrubble = false;
    if (loader) loader->EventLoadLevel();
}

void WinScreen::ReloadLevel() {
    if (MatchManager* gm = MatchManager::instance(game())) gm->playerIsGrubble = false;
    Sounds::PlayClick(game());
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::Lobby);
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REPLAY_LEVEL_);
}

void WinScreen::SaveGold() { ResultScreen::SaveGold(game()); }
