/*
 * Shows the result of a won match, pays its gold, and lets the player multiply that gold once by
 * watching a video. Enabling the screen saves the plain gold straight away, so leaving without the
 * video loses nothing. EventSpin stops the multiplier's animation and asks for the ad, and
 * CallBackXCoin later pays the extra share. NextLevel and ReloadLevel both return to the lobby on
 * the hider side and reload the level, but only NextLevel advances it.
 */
#include "screens/PanelWin.h"

#include <algorithm>

#include "core/ControlPanel.h"
#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "levels/LoadLevel.h"
#include "platform/tween/TweenManager.h"
#include "screens/ResultScreen.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEvents.h"
#include "services/SoundManager.h"

namespace {
constexpr float kBannerPop = 1.0f;   // the title banner's pop-in [s]
constexpr float kBannerRest = 0.5f;  // its scale while hidden, where every pop starts
}  // namespace

const platform::OperationTable& PanelWin::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<PanelWin>({
        {"EventSpin", &PanelWin::EventSpin},
        {"CallBackXCoin", &PanelWin::CallBackXCoin},
        {"NextLevel", &PanelWin::NextLevel},
        {"ReloadLevel", &PanelWin::ReloadLevel},
    });
    return table;
}

void PanelWin::onEnable() {
    ResultScreen::detachLookCamera(game());
    // The pop grows the banner from the scale onDisable left it at, and OutBack carries it
    // slightly past full size before it settles.
    if (bgTitleWin)
        game()
            .slot<platform::TweenManager>()
            .scaleTo(bgTitleWin->transform(), platform::Vec3{1}, kBannerPop)
            .ease(platform::Ease::OutBack);
    // The screen object is used again for later wins, so the state of the last one is undone here:
    // the multiplier is unpaid, its button visible and its animation running after EventSpin set
    // the speed to 0.
    multiplied_ = false;
    if (spin) spin->setActive(true);
    if (aniMuiTen) aniMuiTen->setSpeed(1);
    ResultScreen::showMatchFigures(game(), txtRescued.get(), txtGoldRescued.get(), goldCollected.get());
    SaveGold();
    if (AdMediationManager* ads = AdMediationManager::instance(game())) ads->ShowInterstitial();
    const GameManager* gm = GameManager::instance(game());
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::winLevel(gm && gm->playerIsGrubble));
}

void PanelWin::onDisable() {
    if (platform::SceneObject* banner = bgTitleWin.get()) {
        // The tween has to go first. If the screen closes during the pop, a tween still running
        // would overwrite the resting scale set below.
        game().slot<platform::TweenManager>().killTweensOf(*banner);
        banner->transform().setLocalScale(platform::Vec3{kBannerRest, kBannerRest, 1});
    }
}

// The floor of 1 also covers a missing eventMuiTen and a numberX of zero or less, so the factor in
// CallBackXCoin cannot turn negative.
int PanelWin::multiplier() const { return std::max(1, eventMuiTen ? eventMuiTen->numberX : 1); }

void PanelWin::EventSpin() {
    SoundManager::PlayClick(game());
    if (aniMuiTen) aniMuiTen->setSpeed(0);
    AdMediationManager* ads = AdMediationManager::instance(game());
    if (!ads) return;
    platform::Ref<PanelWin> self(this);
    ads->ShowRewardedAd([self](bool completed) {
        if (self) self->CallBackXCoin(completed);
    });
}

void PanelWin::CallBackXCoin(bool completed) {
    // One multiplier per won match: a second reward, or one that arrives after the player has
    // left the screen, pays nothing.
    if (!completed || multiplied_ || !isActiveAndEnabled()) return;
    GameManager* gm = GameManager::instance(game());
    if (!gm) return;
    multiplied_ = true;
    // onEnable has saved the plain gold already, so only the remaining shares are due. With 40
    // gold and a multiplier of 3, goldLevelNow becomes 80, and 40 + 80 makes the full 120. A
    // multiplier of 1 leaves 0 to add.
    gm->goldLevelNow *= multiplier() - 1;
    SaveGold();
    if (spin) spin->setActive(false);
    AnalyticsEvents::send(game(), AnalyticsEvents::REWARD_AD_SHOW_X2_COIN);
}

void PanelWin::NextLevel() {
    SoundManager::PlayClick(game());
    if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::Lobby);
    LoadLevel* loader = LoadLevel::instance(game());
    // As on the lose screen, the level moves on before the reload is requested, and 1 stands in
    // for the level count when there is no loader.
    InfoPlayer::AdvanceLevel(game(), loader ? loader->allLevel : 1);
    if (GameManager* gm = GameManager::instance(game())) gm->playerIsGrubble = false;
    if (loader) loader->EventLoadLevel();
}

void PanelWin::ReloadLevel() {
    if (GameManager* gm = GameManager::instance(game())) gm->playerIsGrubble = false;
    SoundManager::PlayClick(game());
    if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::Lobby);
    if (LoadLevel* loader = LoadLevel::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REPLAY_LEVEL_);
}

void PanelWin::SaveGold() { ResultScreen::SaveGold(game()); }
