/*
 * Takes a match from its start to the result screen and keeps the counts in between. PlayGame
 * resets the match state, starts the characters shortly after and opens the game screen; CountSeek
 * and SetGold then update the counts and the display. CheckEndTimeGamePlay turns the captures into
 * a win or a loss, and ShowWinLose lets the first result through, ends the match and starts the
 * routine that stages it. The invisible start runs apart from this: a completed ad sets the flag
 * and has the level loaded again.
 */
#include "core/GameManager.h"

#include "characters/CharaterManager2.h"
#include "core/ControlPanel.h"
#include "core/InfoPlayer.h"
#include "levels/LoadLevel.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "screens/PanelPlayGame.h"
#include "services/AdMediationManager.h"
#include "services/AnalyticsEvents.h"
#include "services/SoundManager.h"

using platform::Routine;

GameManager* GameManager::instance(platform::Game& game) { return platform::instanceOf<GameManager>(game); }

// The table binds names to methods; the delayed call in PlayGame passes such a name, so the
// strings must stay in step with their callers.
const platform::OperationTable& GameManager::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<GameManager>({
        {"ChacracterPlayeGame", &GameManager::ChacracterPlayeGame},
        {"PlayGame", &GameManager::PlayGame},
        {"InvisibleStarGame", &GameManager::InvisibleStarGame},
        {"OnOffOutLine", &GameManager::OnOffOutLine},
    });
    return table;
}

void GameManager::onCreate() {
    platform::setInstance(game(), this);
    listCharacter.clear();
}

void GameManager::onStart() {
    isOnOutLine = true;
    if (txtGold) txtGold->text = std::to_string(InfoPlayer::profile(game()).GoldPlayer);
}

void GameManager::PlayGame() {
    isPlayGame = true;
    resultDecided_ = false;
    speedMove = speedMovePlayer;
    lifePlayer = 3;
    if (particalWin) particalWin->setActive(false);
    if (questionMask) questionMask->setActive(false);
    grubblePlay = false;
    goldLevelNow = goldCollect = goldRescued = 0;
    // When the player hides, the first child of the parent becomes the player, marked before the
    // characters are started 0.1 s later.
    if (!playerIsGrubble && parentCharacterAI && parentCharacterAI->childCount() > 0)
        if (auto* first = parentCharacterAI->child(0).getComponent<CharaterManager2>()) first->isPlayer = true;
    invoke("ChacracterPlayeGame", 0.1f);
    if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::GamePlay);
    SoundManager::PlayClick(game());

    // The start-of-level event goes out once per level and install.
    const InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    const int level = profile.LevelPlayer + 1;
    // levelLogNow stops a repeat in this run, the stored key stops one after a restart. With
    // LevelPlayer 4 the level is 5, while the key is built from 4.
    if (levelLogNow == level) return;
    const std::string key = InfoPlayer::keyLogEventStartLevel(profile.LevelPlayer);
    if (game().prefs().getInt(key) != 0) return;
    game().prefs().setInt(key, 1);
    levelLogNow = level;
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::START_GAME_TUMBO_LEVEL_);
}

void GameManager::ChacracterPlayeGame() { actionPlayCharacterAi.raise(); }

void GameManager::CheckEndTimeGamePlay() {
    if (playerIsGrubble) {
        // As seeker the player needs at least four captures when the time is up: 3 loses, 4 wins.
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

void GameManager::CountSeek(bool isPlus) {
    PanelPlayGame* display = PanelPlayGame::instance(game());
    if (isPlus) {
        // The dot is painted before the count goes up, so the index is zero-based: the third
        // capture paints dot 2. A rescue lowers the count first and so restores that same dot.
        if (display) display->setDot(countSeek, display->sprRedDot);
        ++countSeek;
        return;
    }
    --countSeek;
    if (countSeek >= 0 && display) display->setDot(countSeek, display->sprNormalDot);
}

void GameManager::SetGold(int gold) {
    goldLevelNow += gold;
    showGold();
}

void GameManager::showGold() {
    // The level's gold is added for display only; the profile's figure is left as it is.
    if (txtGold) txtGold->text = std::to_string(InfoPlayer::profile(game()).GoldPlayer + goldLevelNow);
}

void GameManager::ShowWinLose(bool isWin) {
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

Routine GameManager::DelayShowWinLose(bool isWin) {
    SoundManager* sounds = SoundManager::instance(game());
    if (isWin) {
        if (particalWin) particalWin->setActive(true);
        if (sounds) sounds->PlaySoundWinLose(true);
        CharacterWin.raise();
        co_await platform::seconds(2);
        if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::Win);
        co_return;
    }
    co_await platform::seconds(2);
    // Looked up again, since the sound manager found before the wait may be gone two seconds
    // later.
    if ((sounds = SoundManager::instance(game()))) sounds->PlaySoundWinLose(false);
    CharacterLose.raise();
    co_await platform::seconds(2);
    if (ControlPanel* panel = ControlPanel::instance(game())) panel->ActivePanel(TypePanel::Lose);
}

void GameManager::InvisibleStarGame() {
    SoundManager::PlayClick(game());
    if (AdMediationManager* ads = AdMediationManager::instance(game())) {
        // The ad can outlast this object, so the callback holds a Ref and does nothing once the
        // manager is gone.
        platform::Ref<GameManager> self(this);
        ads->ShowRewardedAd([self](bool completed) {
            if (self) self->CallBackReloadWithInvisible(completed);
        });
    }
}

void GameManager::CallBackReloadWithInvisible(bool completed) {
    if (!completed) return;
    // Set before the load, because a level load that finds the flag set starts the match on its
    // own.
    isPlayerInvisible = true;
    SoundManager::PlayClick(game());
    if (LoadLevel* loader = LoadLevel::instance(game())) loader->EventLoadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::REWARD_AD_SHOW_START_INVISIBLE_LEVEL_);
}

bool GameManager::CheckDuplicateTargetOfGrubble(platform::Vec3 target) const {
    for (const auto& seeker : listGrubble) {
        if (!seeker || !seeker->_navMeshAgent) continue;
        if (!platform::math::approximately(seeker->_navMeshAgent->destination(), target)) return true;
    }
    return false;
}

void GameManager::OnOffOutLine() {
    isOnOutLine = !isOnOutLine;
    if (imgOnOffOutLine) imgOnOffOutLine->sprite = isOnOutLine ? sprOnOutLine : sprOffOutLine;
    (isOnOutLine ? turnOnOutLine : turnOffOutLine).raise();
}
