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
        {"ChacracterPlayeGame", &MatchManager::startCharacters},
        {"PlayGame", &MatchManager::startMatch},
        {"InvisibleStarGame", &MatchManager::startInvisible},
        {"OnOffOutLine", &MatchManager::toggleOutlines},
    });
    return table;
}

void MatchManager::onCreate() {
    platform::setInstance(game(), this);
    hiders.clear();
}

void MatchManager::onStart() {
    outlinesShown = true;
    if (goldLabel) goldLabel->text = std::to_string(PlayerProfile::profile(game()).gold);
}

void MatchManager::startMatch() {
    matchRunning = true;
    resultDecided_ = false;
    moveSpeed = baseMoveSpeed;
    livesLeft = 3;
    if (winEffect) winEffect->setActive(false);
    if (questionMark) questionMark->setActive(false);
    seekersHunting = false;
    matchGold = pickedUpGold = rescueCount = 0;
    if (!playerIsSeeker && hidersRoot && hidersRoot->childCount() > 0)
        if (auto* first = hidersRoot->child(0).getComponent<Character>()) first->isPlayer = true;
    invoke("ChacracterPlayeGame", 0.1f);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Match);
    Sounds::playClick(game());

    // The start-of-level event goes out once per level and install.
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    const int level = profile.levelsPassed + 1;
    if (lastLoggedStartLevel == level) return;
    const std::string key = PlayerProfile::startLevelLoggedKey(profile.levelsPassed);
    if (game().prefs().getInt(key) != 0) return;
    game().prefs().setInt(key, 1);
    lastLoggedStartLevel = level;
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kStartGameLevelPrefix);
}

void MatchManager::startCharacters() { charactersStart.raise(); }

void MatchManager::onTimeUp() {
    if (playerIsSeeker) {
        decide(caughtCount > 3);
        return;
    }
    if (caughtCount >= captureGoal()) {
        decide(false);
    } else if (playerCharacter && playerCharacter->inMatch) {
        decide(true);
    }
    // Otherwise the player was caught, which has already started a loss.
}

void MatchManager::updateCaughtCount(bool isPlus) {
    MatchHud* display = MatchHud::instance(game());
    if (isPlus) {
        if (display) display->paintCaptureDot(caughtCount, display->caughtDotSprite);
        ++caughtCount;
        return;
    }
    --caughtCount;
    if (caughtCount >= 0 && display) display->paintCaptureDot(caughtCount, display->freeDotSprite);
}

void MatchManager::addMatchGold(int gold) {
    matchGold += gold;
    showGold();
}

void MatchManager::showGold() {
    if (goldLabel) goldLabel->text = std::to_string(PlayerProfile::profile(game()).gold + matchGold);
}

void MatchManager::decide(bool isWin) {
    // A later decision (the timer running out after a capture, the player's own capture
    // reaching the goal) would otherwise replace the result on the screen.
    if (resultDecided_) return;
    resultDecided_ = true;
    matchRunning = false;
    // Invisibility belongs to the match it was bought for: still set at the next level load, it
    // would start that level's match on its own.
    playerInvisible = false;
    if (footstepAudio) footstepAudio->stop();
    matchEnded.raise();
    startRoutine(resultSequence(isWin));
}

Routine MatchManager::resultSequence(bool isWin) {
    Sounds* sounds = Sounds::instance(game());
    if (isWin) {
        if (winEffect) winEffect->setActive(true);
        if (sounds) sounds->playResultJingle(true);
        winAnimationsStart.raise();
        co_await platform::seconds(2);
        if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Win);
        co_return;
    }
    co_await platform::seconds(2);
    if ((sounds = Sounds::instance(game()))) sounds->playResultJingle(false);
    loseAnimationsStart.raise();
    co_await platform::seconds(2);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Lose);
}

void MatchManager::startInvisible() {
    Sounds::playClick(game());
    if (Ads* ads = Ads::instance(game())) {
        platform::Ref<MatchManager> self(this);
        ads->showRewardedAd([self](bool completed) {
            if (self) self->onInvisibleVideoDone(completed);
        });
    }
}

void MatchManager::onInvisibleVideoDone(bool completed) {
    if (!completed) return;
    playerInvisible = true;
    Sounds::playClick(game());
    if (LevelLoader* loader = LevelLoader::instance(game())) loader->reloadLevel();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kStartInvisibleVideoPrefix);
}

bool MatchManager::someSeekerHeadsElsewhere(platform::Vec3 target) const {
    for (const auto& seeker : seekers) {
        if (!seeker || !seeker->navAgent) continue;
        if (!platform::math::approximately(seeker->navAgent->destination(), target)) return true;
    }
    return false;
}

void MatchManager::toggleOutlines() {
    outlinesShown = !outlinesShown;
    if (outlineToggleIcon) outlineToggleIcon->sprite = outlinesShown ? outlinesOnSprite : outlinesOffSprite;
    (outlinesShown ? outlinesOn : outlinesOff).raise();
}
