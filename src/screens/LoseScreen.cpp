#include "screens/LoseScreen.h"

#include "core/ScreenSwitcher.h"
#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "levels/LevelLoader.h"
#include "screens/ResultScreen.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/Sounds.h"

namespace {

/// Asks for a rewarded video whose answer reaches `method` of the screen while it lives.
void askVideo(LoseScreen& screen, void (LoseScreen::*method)(bool)) {
    Ads* ads = Ads::instance(screen.game());
    if (!ads) return;
    platform::Ref<LoseScreen> self(&screen);
    ads->ShowRewardedAd([self, method](bool completed) {
        if (LoseScreen* s = self.get()) (s->*method)(completed);
    });
}

}  // namespace

const platform::OperationTable& LoseScreen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<LoseScreen>({
        {"SkipLevel", &LoseScreen::SkipLevel},
        {"CallBackSkipLevel", &LoseScreen::CallBackSkipLevel},
        {"Booster", &LoseScreen::Booster},
        {"CallBackReloadWithInvisible", &LoseScreen::CallBackReloadWithInvisible},
        {"ReloadLevel", &LoseScreen::ReloadLevel},
    });
    return table;
}

void LoseScreen::onEnable() {
    ResultScreen::detachLookCamera(game());
    const MatchManager* gm = MatchManager::instance(game());
    const bool seeker = gm && gm->playerIsGrubble;
    if (seeker && btnItem) btnItem->setActive(false);
    ResultScreen::showMatchFigures(game(), txtRescued.get(), txtGoldRescued.get(), goldCollected.get());
    SaveGold();
    if (Ads* ads = Ads::instance(game())) ads->ShowInterstitial();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::failLevel(seeker));
}

void LoseScreen::onDisable() {
    if (btnItem) btnItem->setActive(true);
}

void LoseScreen::SkipLevel() {
    Sounds::PlayClick(game());
    askVideo(*this, &LoseScreen::CallBackSkipLevel);
}

void LoseScreen::CallBackSkipLevel(bool completed) {
    // A reward that arrives after the player has left the screen skips nothing.
    if (!completed || !isActiveAndEnabled()) return;
    if (MatchManager* gm = MatchManager::instance(game())) gm->playerIsGrubble = false;
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::Lobby);
    LevelLoader* loader = LevelLoader::instance(game());
    PlayerProfile::AdvanceLevel(game(), loader ? loader->allLevel : 1);
    if (loader) loader->EventLoadLevel();
    // The level skipped to, not the level lost.
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REWARD_AD_SHOW_SKIP_LEVEL_);
}

void LoseScreen::Booster() {
    Sounds::PlayClick(game());
    askVideo(*this, &LoseScreen::CallBackReloadWithInvisible);
}

void LoseScreen::CallBackReloadWithInvisible(bool completed) {
    if (!completed || !isActiveAndEnabled()) return;
    if (MatchManager* gm = MatchManager::instance(game())) gm->isPlayerInvisible = true;
    Sounds::PlayClick(game());
    // The display starts its countdown at once; the reloaded level's set-up then starts the
    // match, whose switch to the display finds it shown already.
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::GamePlay);
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REWARD_AD_SHOW_RELOAD_INVISIBLE_LEVEL_);
}

void LoseScreen::ReloadLevel() {
    Sounds::PlayClick(game());
    if (MatchManager* gm = MatchManager::instance(game())) gm->playerIsGrubble = false;
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::Lobby);
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REPLAY_LEVEL_);
}

void LoseScreen::SaveGold() { ResultScreen::SaveGold(game()); }
