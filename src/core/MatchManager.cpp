/*
 * Drives one match through its stages and tells the rest of the game by raising events. startMatch
 * resets the state, announces the match and schedules the characters; captures, rescues and gold
 * then arrive as calls that change a counter and raise its event. onTimeUp or a direct call to
 * decide settles the outcome once, after which a routine plays the sounds and animations and shows
 * the result screen. The lists of characters and the caught count belong to the level, not the
 * match: resetForLevel clears them, openMatch leaves them alone.
 */
#include "core/MatchManager.h"

#include "core/ScreenSwitcher.h"
#include "platform/core/Instance.h"
#include "platform/core/Math.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/PlayerProfile.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/Sounds.h"

using platform::Routine;

MatchManager* MatchManager::instance(platform::Game& game) { return platform::instanceOf<MatchManager>(game); }

const platform::OperationTable& MatchManager::operationTable() {
    // Operations are found by name, and startMatch schedules startCharacters by that string, so
    // renaming an entry means changing its callers too.
    static const platform::OperationTable table = platform::OperationTable::of<MatchManager>({
        {"startCharacters", &MatchManager::startCharacters},
        {"PlayGame", &MatchManager::startMatch},
        {"startInvisible", &MatchManager::startInvisible},
        {"toggleOutlines", &MatchManager::toggleOutlines},
    });
    return table;
}

void MatchManager::onCreate() {
    platform::setInstance(game(), this);
    cast_.hiders.clear();
}

void MatchManager::onStart() { outlinesShown_ = true; }

// ---- tuning ----------------------------------------------------------------------------------

void MatchManager::useTuning(const MatchTuning& tuning) {
    tuning_ = tuning;
    moveSpeed_ = tuning_.baseMoveSpeed;
}

void MatchManager::applyLevelTuning(float matchTime, int hidersSpared, float pursuitConeRange, float pursuitRadius) {
    tuning_.matchTime = matchTime;
    // The side must be set before this call: a later change of side neither brings the spared
    // number back nor clears it.
    tuning_.hidersSpared = playerIsSeeker() ? 0 : hidersSpared;
    tuning_.pursuitConeRange = pursuitConeRange;
    tuning_.pursuitRadius = pursuitRadius;
}

// ---- the match -------------------------------------------------------------------------------

void MatchManager::openMatch() {
    matchRunning_ = true;
    resultDecided_ = false;
    outcome_ = MatchOutcome::Undecided;
    moveSpeed_ = tuning_.baseMoveSpeed;
    seekersHunting_ = false;
    matchGold_ = pickedUpGold_ = rescueCount_ = paidCaptureCount_ = 0;
}

void MatchManager::startMatch() {
    // Comes first, so that listeners of matchStarting already see a running, undecided match.
    openMatch();
    matchStarting.raise();
    invoke("startCharacters", 0.1f);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Match);
    Sounds::playClick(game());

    // The start-of-level event goes out once per level and install.
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    // Saturating, so the largest int stays as it is instead of overflowing.
    const int level = platform::math::saturatingAdd(profile.levelsPassed, 1);
    // The member covers this run and the stored key covers earlier ones; a key found set ends the
    // method before the member is updated.
    if (lastLoggedStartLevel_ == level) return;
    const std::string key = PlayerProfile::startLevelLoggedKey(profile.levelsPassed);
    if (game().prefs().getInt(key) != 0) return;
    game().prefs().setInt(key, 1);
    lastLoggedStartLevel_ = level;
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kStartGameLevelPrefix);
}

void MatchManager::startCharacters() { charactersStart.raise(); }

void MatchManager::startHunt() {
    seekersHunting_ = true;
    hidingOver.raise();
}

void MatchManager::onTimeUp() {
    if (playerIsSeeker()) {
        decide(caughtCount_ >= kSeekerTimeUpGoal);
        return;
    }
    // Checked first, as reaching the goal outweighs a player still in play: with 8 hiders and 2
    // spared, 6 captures lose.
    if (caughtCount_ >= captureGoal()) {
        decide(false);
    } else if (playerCharacter()) {
        decide(true);
    }
    // A caught player is out of play, but the capture has decided the match already: a loss.
}

void MatchManager::decide(bool isWin) {
    if (playerIsSeeker()) {
        // With 7 hiders in the level, a win at 7 captures is AllCaught and a win at 5 is
        // EnoughCaught.
        const bool everyone = caughtCount_ >= static_cast<int>(cast_.hiders.size());
        decide(!isWin ? MatchOutcome::TooFewCaught : everyone ? MatchOutcome::AllCaught : MatchOutcome::EnoughCaught);
    } else {
        // With a goal of 6, a loss at 6 captures is TooManyCaged and a loss at 2 is Caught.
        decide(isWin                           ? MatchOutcome::Survived
               : caughtCount_ >= captureGoal() ? MatchOutcome::TooManyCaged
                                               : MatchOutcome::Caught);
    }
}

void MatchManager::decide(MatchOutcome outcome) {
    // A later decision (the timer running out after a capture, the player's own capture
    // reaching the goal) would otherwise replace the result on the screen.
    if (resultDecided_) return;
    // Set before any event goes out, so a listener that calls decide again is turned away above.
    resultDecided_ = true;
    outcome_ = outcome;
    // Copied, since caughtCount_ can still change after the decision.
    caughtAtDecision_ = caughtCount_;
    // The :: is needed: the new local already hides the function of that name within its own
    // initialiser.
    const bool isWin = ::isWin(outcome);
    matchRunning_ = false;
    // Invisibility belongs to the match it was bought for: still set at the next level load, it
    // would start that level's match on its own.
    playerInvisible_ = false;
    if (footstepAudio_) footstepAudio_->stop();
    matchEnded.raise();
    startRoutine(resultSequence(isWin));
}

Routine MatchManager::resultSequence(bool isWin) {
    Sounds* sounds = Sounds::instance(game());
    if (isWin) {
        if (sounds) sounds->playResultJingle(true);
        winAnimationsStart.raise();
        co_await platform::seconds(2);
        if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Win);
        co_return;
    }
    co_await platform::seconds(2);
    // Fetched again, because the object may have gone during the wait.
    if ((sounds = Sounds::instance(game()))) sounds->playResultJingle(false);
    loseAnimationsStart.raise();
    co_await platform::seconds(2);
    if (ScreenSwitcher* panel = ScreenSwitcher::instance(game())) panel->show(ScreenId::Lose);
}

// ---- the characters --------------------------------------------------------------------------

bool MatchManager::listed(const std::vector<platform::Ref<Character>>& list, const platform::Ref<Character>& c) {
    for (const auto& entry : list)
        if (entry == c) return true;
    return false;
}

void MatchManager::addOnce(std::vector<platform::Ref<Character>>& list, platform::Ref<Character> c) {
    // An empty Ref is dropped here, and so is a character already listed.
    if (c && !listed(list, c)) list.push_back(std::move(c));
}

void MatchManager::addHider(platform::Ref<Character> hider) { addOnce(cast_.hiders, std::move(hider)); }

void MatchManager::addSeeker(platform::Ref<Character> seeker) { addOnce(cast_.seekers, std::move(seeker)); }

void MatchManager::setPlayerCharacter(platform::Ref<Character> player) { cast_.player = std::move(player); }

void MatchManager::resetForLevel() {
    cast_.hiders.clear();
    cast_.seekers.clear();
    caughtCount_ = 0;
}

// ---- counting --------------------------------------------------------------------------------

void MatchManager::countCapture() {
    ++caughtCount_;
    captureCounted.raise();
}

void MatchManager::countRescue() {
    --caughtCount_;
    rescueCounted.raise();
}

void MatchManager::addMatchGold(int gold) {
    matchGold_ = platform::math::saturatingAdd(matchGold_, gold);
    matchGoldChanged.raise();
}

void MatchManager::collectGold(int gold) {
    // Goes into two totals: 5 picked up after a reward of 10 leaves pickedUpGold_ at 5 and
    // matchGold_ at 15.
    pickedUpGold_ = platform::math::saturatingAdd(pickedUpGold_, gold);
    addMatchGold(gold);
}

void MatchManager::countPlayerRescue() {
    ++rescueCount_;
    addMatchGold(tuning_.goldPerRescue);
}

void MatchManager::countPaidCapture() {
    ++paidCaptureCount_;
    addMatchGold(tuning_.goldPerRescue);
}

// ---- invisibility ----------------------------------------------------------------------------

void MatchManager::startInvisible() {
    Sounds::playClick(game());
    if (Ads* ads = Ads::instance(game())) {
        platform::Ref<MatchManager> self(this);
        // The level starts under the video: held, its hiding countdown starts when it closes.
        ads->showRewardedAdHoldingTime([self](bool completed) {
            if (self) self->onInvisibleVideoDone(completed);
        });
    }
}

void MatchManager::onInvisibleVideoDone(bool completed) {
    if (!completed) return;
    // Set before the request goes out, so its listeners already find the player invisible.
    playerInvisible_ = true;
    Sounds::playClick(game());
    levelReloadRequested.raise();
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::kStartInvisibleVideoPrefix);
}

// ---- the speed boost -------------------------------------------------------------------------

void MatchManager::startSpeedBoost() {
    // Works on the current speed, so each start needs one end: 3 becomes 6 and then 3 again, while
    // two starts in a row would give 12.
    moveSpeed_ *= 2;
    speedBoostActive_ = true;
}

void MatchManager::endSpeedBoost() {
    moveSpeed_ *= 0.5f;
    speedBoostActive_ = false;
}

// ---- outlines and the scene ------------------------------------------------------------------

void MatchManager::toggleOutlines() {
    // The flag flips first, so listeners of both events read the new setting.
    outlinesShown_ = !outlinesShown_;
    outlineSettingChanged.raise();
    (outlinesShown_ ? outlinesOn : outlinesOff).raise();
}

void MatchManager::resetOutlines() {
    outlinesShown_ = true;
    // Raises the setting event but not outlinesOn, and does so even when the outlines were shown
    // already.
    outlineSettingChanged.raise();
}

void MatchManager::colourLevelLight(platform::Color color) {
    if (levelLight_) levelLight_->color = color;
}
