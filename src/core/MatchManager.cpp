#include "core/MatchManager.h"

#include "characters/Character.h"
#include "core/ScreenSwitcher.h"
#include "profile/PlayerProfile.h"
#include "levels/LevelLoader.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "screens/MatchHud.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/Sounds.h"

using platform::Routine;

MatchManager* MatchManager::instance(platform::Game& game) { return platform::instanceOf<MatchManager>(game); }

const platform::OperationTable& MatchManager::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<MatchManager>({
        {"ChacracterPlayeGame", &MatchManager::ChacracterPlayeGame},
        {"PlayGame", &MatchManager::PlayGame},
        {"InvisibleStarGame", &MatchManager::InvisibleStarGame},
        {"OnOffOutLine", &MatchManager::OnOffOutLine},
    });
    return table;
}

void MatchManager::onCreate() {
    platform::setInstance(game(), this);
    listCharacter.clear();
}

void MatchManager::onStart() {
    isOnOutLine = true;
    if (txtGold) txtGold->text = std::to_string(PlayerProfile::profile(game()).GoldPlayer);
}

void MatchManager::PlayGame() {
    isPlayGame = true;
    resultDecided_ = false;
    speedMove = speedMovePlayer;
    lifePlayer = 3;
    if (particalWin) particalWin->setActive(false);
    if (questionMask) questionMask->setActive(false);
    grubblePlay = false;
    goldLevelNow = goldCollect = goldRescued = 0;
    if (!playerIsGrubble && parentCharacterAI && parentCharacterAI->childCount() > 0)
        if (auto* first = parentCharacterAI->child(0).getComponent<Character>()) first->isPlayer = true;
    invoke("ChacracterPlayeGame", 0.1f);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::GamePlay);
    Sounds::PlayClick(game());

    // The start-of-level event goes out once per level and install.
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    const int level = profile.LevelPlayer + 1;
    if (levelLogNow == level) return;
    const std::string key = PlayerProfile::keyLogEventStartLevel(profile.LevelPlayer);
    if (game().prefs().getInt(key) != 0) return;
    game().prefs().setInt(key, 1);
    levelLogNow = level;
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::START_GAME_TUMBO_LEVEL_);
}

void MatchManager::ChacracterPlayeGame() { actionPlayCharacterAi.raise(); }

void MatchManager::CheckEndTimeGamePlay() {
    if (playerIsGrubble) {
        ShowWinLose(countSeek > 3);
        return;
    }
    if (countSeek >= captureGoal()) {
        ShowWinLose(false);
    } else if (characterIsPlayer && characterIsPlayer->isCharacterPlayGame) {
        ShowWinLose(true);
    }
    // Otherwise the player was caught, which has already started a loss.
}

void MatchManager::CountSeek(bool isPlus) {
    MatchHud* display = MatchHud::instance(game());
    if (isPlus) {
        if (display) display->setDot(countSeek, display->sprRedDot);
        ++countSeek;
        return;
    }
    --countSeek;
    if (countSeek >= 0 && display) display->setDot(countSeek, display->sprNormalDot);
}

void MatchManager::SetGold(int gold) {
    goldLevelNow += gold;
    showGold();
}

void MatchManager::showGold() {
    if (txtGold) txtGold->text = std::to_string(PlayerProfile::profile(game()).GoldPlayer + goldLevelNow);
}

void MatchManager::ShowWinLose(bool isWin) {
    // A later decision (the timer running out after a capture, the player's own capture
    // reaching the goal) would otherwise replace the result on the screen.
    if (resultDecided_) return;
    resultDecided_ = true;
    isPlayGame = false;
    // Invisibility belongs to the match it was bought for: still set at the next level load, it
    // would start that level's match on its own.
    isPlayerInvisible = false;
    if (audioStepPlayer) audioStepPlayer->stop();
    endGame.raise();
    startRoutine(DelayShowWinLose(isWin));
}

Routine MatchManager::DelayShowWinLose(bool isWin) {
    Sounds* sounds = Sounds::instance(game());
    if (isWin) {
        if (particalWin) particalWin->setActive(true);
        if (sounds) sounds->PlaySoundWinLose(true);
        CharacterWin.raise();
        co_await platform::seconds(2);
        if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::Win);
        co_return;
    }
    co_await platform::seconds(2);
    if ((sounds = Sounds::instance(game()))) sounds->PlaySoundWinLose(false);
    CharacterLose.raise();
    co_await platform::seconds(2);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->ActivePanel(ScreenId::Lose);
}

void MatchManager::InvisibleStarGame() {
    Sounds::PlayClick(game());
    if (Ads* ads = Ads::instance(game())) {
        platform::Ref<MatchManager> self(this);
        ads->ShowRewardedAd([self](bool completed) {
            if (self) self->CallBackReloadWithInvisible(completed);
        });
    }
}

void MatchManager::CallBackReloadWithInvisible(bool completed) {
    if (!completed) return;
    isPlayerInvisible = true;
    Sounds::PlayClick(game());
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REWARD_AD_SHOW_START_INVISIBLE_LEVEL_);
}

bool MatchManager::CheckDuplicateTargetOfGrubble(platform::Vec3 target) const {
    for (const auto& seeker : listGrubble) {
        if (!seeker || !seeker->_navMeshAgent) continue;
        if (!platform::math::approximately(seeker->_navMeshAgent->destination(), target)) return true;
    }
    return false;
}

void MatchManager::OnOffOutLine() {
    isOnOutLine = !isOnOutLine;
    if (imgOnOffOutLine) imgOnOffOutLine->sprite = isOnOutLine ? sprOnOutLine : sprOffOutLine;
    (isOnOutLine ? turnOnOutLine : turnOffOutLine).raise();
}
