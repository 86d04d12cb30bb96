/*
 * Shows the result of a lost match and offers the ways on from it: skip the level for a video,
 * retry it invisible for a video, or replay it from the lobby. Enabling the screen frees the
 * camera, fills in the figures, saves the gold and then asks for an interstitial. The video
 * buttons only ask for the ad; their effect waits in the CallBack methods, which act on a
 * completed video while the screen is still active. Each way on sets the game manager's flags
 * first, switches the panel, and reloads the level after that.
 */
#include "screens/PanelLose.h"

#include "core/ControlPanel.h"
#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "levels/LoadLevel.h"
#include "screens/ResultScreen.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEvents.h"
#include "services/SoundManager.h"

namespace {

/// Asks for a rewarded video whose answer reaches `method` of the screen while it lives.
void askVideo(PanelLose& screen, void (PanelLose::*method)(bool)) {
    AdMediationManager* ads = AdMediationManager::instance(screen.game());
    if (!ads) return;
    // The answer can come long after this call returns. The captured reference yields null once
    // the screen is gone, where a plain pointer would dangle.
    platform::Ref<PanelLose> self(&screen);
    ads->ShowRewardedAd([self, method](bool completed) {
        if (PanelLose* s = self.get()) (s->*method)(completed);
    });
}

}  // namespace

const platform::OperationTable& PanelLose::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<PanelLose>({
        {"SkipLevel", &PanelLose::SkipLevel},
        {"CallBackSkipLevel", &PanelLose::CallBackSkipLevel},
        {"Booster", &PanelLose::Booster},
        {"CallBackReloadWithInvisible", &PanelLose::CallBackReloadWithInvisible},
        {"ReloadLevel", &PanelLose::ReloadLevel},
    });
    return table;
}

void PanelLose::onEnable() {
    ResultScreen::detachLookCamera(game());
    const GameManager* gm = GameManager::instance(game());
    const bool seeker = gm && gm->playerIsGrubble;
    // The item button leads a hider to the invisible retry, so a seeker does not get it. onDisable
    // shows it again, which lets the next loss start from a visible button whatever the side.
    if (seeker && btnItem) btnItem->setActive(false);
    ResultScreen::showMatchFigures(game(), txtRescued.get(), txtGoldRescued.get(), goldCollected.get());
    SaveGold();
    if (AdMediationManager* ads = AdMediationManager::instance(game())) ads->ShowInterstitial();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::failLevel(seeker));
}

void PanelLose::onDisable() {
    if (btnItem) btnItem->setActive(true);
}

void PanelLose::SkipLevel() {
    SoundManager::PlayClick(game());
    askVideo(*this, &PanelLose::CallBackSkipLevel);
}

void PanelLose::CallBackSkipLevel(bool completed) {
    // A reward that arrives after the player has left the screen skips nothing.
    if (!completed || !isActiveAndEnabled()) return;
    // A skip returns to the lobby on the hider side, and the reload below must already find that
    // side set.
    if (GameManager* gm = GameManager::instance(game())) gm->playerIsGrubble = false;
    if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::Lobby);
    LoadLevel* loader = LoadLevel::instance(game());
    // The level advances before the reload is requested. Without a loader the level count passed
    // is 1, and no reload follows.
    InfoPlayer::AdvanceLevel(game(), loader ? loader->allLevel : 1);
    if (loader) loader->EventLoadLevel();
    // The level skipped to, not the level lost.
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REWARD_AD_SHOW_SKIP_LEVEL_);
}

void PanelLose::Booster() {
    SoundManager::PlayClick(game());
    askVideo(*this, &PanelLose::CallBackReloadWithInvisible);
}

void PanelLose::CallBackReloadWithInvisible(bool completed) {
    if (!completed || !isActiveAndEnabled()) return;
    // The flag is raised before the reload so that it is in place when the new copy is set up. The
    // side stays as it was, since this path goes straight into a match and not through the lobby.
    if (GameManager* gm = GameManager::instance(game())) gm->isPlayerInvisible = true;
    SoundManager::PlayClick(game());
    // The display starts its countdown at once; the reloaded level's set-up then starts the
    // match, whose switch to the display finds it shown already.
    if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::GamePlay);
    if (LoadLevel* loader = LoadLevel::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REWARD_AD_SHOW_RELOAD_INVISIBLE_LEVEL_);
}

void PanelLose::ReloadLevel() {
    SoundManager::PlayClick(game());
    // A replay keeps the level number: unlike the skip, it never calls AdvanceLevel.
    if (GameManager* gm = GameManager::instance(game())) gm->playerIsGrubble = false;
    if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::Lobby);
    if (LoadLevel* loader = LoadLevel::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REPLAY_LEVEL_);
}

void PanelLose::SaveGold() { ResultScreen::SaveGold(game()); }
