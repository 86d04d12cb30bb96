/*
 * Runs the display of a match from its countdowns to its boost. onEnable() starts two routines
 * side by side: one lays out the capture dots, the other counts the hiding time down, starts the
 * hunt and hands over to the match timer, which reports the time-up. The two countdowns share
 * lastTickSecond, which works because they run one after the other. Events of the match manager,
 * followed from onStart() to onDestroy(), repaint the dots, question mark and outline icon. A
 * boost goes from the button through the video's answer to its own countdown, and endBoost()
 * closes it.
 */
#include "screens/MatchHud.h"

#include <cmath>
#include <cstdio>

#include "core/MatchManager.h"
#include "platform/core/Instance.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/Sounds.h"

using platform::Routine;

namespace {

const platform::Color kTimerWhite{1, 1, 1, 1};
const platform::Color kTimerRed{1, 0, 0, 1};
constexpr float kFinalSeconds = 6.0f;  // the timer turns red and ticks from here [s]

void show(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

void tick(platform::Game& game) {
    if (Sounds* sm = Sounds::instance(game)) Sounds::playEffect(game, sm->tickSource.get());
}

}  // namespace

MatchHud* MatchHud::instance(platform::Game& game) { return platform::instanceOf<MatchHud>(game); }

const platform::OperationTable& MatchHud::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<MatchHud>({
        {"onBoostPressed", &MatchHud::onBoostPressed},
        {"onBoostVideoDone", &MatchHud::onBoostVideoDone},
    });
    return table;
}

void MatchHud::onStart() {
    platform::setInstance(game(), this);
    followMatch();
}

void MatchHud::onDestroy() {
    // Mirrors followMatch(): each handler added there is removed here, so the manager is not left
    // calling a destroyed display.
    if (MatchManager* gm = match_.get()) {
        gm->captureCounted.remove(this, &MatchHud::paintCapture);
        gm->rescueCounted.remove(this, &MatchHud::paintRescue);
        gm->matchStarting.remove(this, &MatchHud::hideQuestionMark);
        gm->pursuitStarted.remove(this, &MatchHud::showQuestionMark);
        gm->pursuitEnded.remove(this, &MatchHud::hideQuestionMark);
        gm->outlineSettingChanged.remove(this, &MatchHud::showOutlineSetting);
    }
}

void MatchHud::followMatch() {
    // From the first time the display shows to its end, whether shown or not: a hider freed
    // after the match still takes its dot back.
    if (match_ || !(match_ = MatchManager::instance(game()))) return;
    match_->captureCounted.add(this, &MatchHud::paintCapture);
    match_->rescueCounted.add(this, &MatchHud::paintRescue);
    match_->matchStarting.add(this, &MatchHud::hideQuestionMark);
    match_->pursuitStarted.add(this, &MatchHud::showQuestionMark);
    match_->pursuitEnded.add(this, &MatchHud::hideQuestionMark);
    match_->outlineSettingChanged.add(this, &MatchHud::showOutlineSetting);
}

void MatchHud::paintCapture() {
    // The count already includes this capture, so the third capture paints dot 2.
    if (const MatchManager* gm = match_.get()) paintCaptureDot(gm->caughtCount() - 1, caughtDotSprite);
}

void MatchHud::paintRescue() {
    const MatchManager* gm = match_.get();
    // The count is already one lower here: a rescue that takes it from 3 to 2 frees dot 2. Dots
    // fill in order of the count, whichever hider was caught.
    if (gm && gm->caughtCount() >= 0) paintCaptureDot(gm->caughtCount(), freeDotSprite);
}

void MatchHud::showQuestionMark() { show(questionMark.get(), true); }

void MatchHud::hideQuestionMark() { show(questionMark.get(), false); }

void MatchHud::showOutlineSetting() {
    const MatchManager* gm = match_.get();
    if (gm && outlineToggleIcon) outlineToggleIcon->sprite = gm->outlinesShown() ? outlinesOnSprite : outlinesOffSprite;
}

void MatchHud::onEnable() {
    if (boostTimeLabel) boostTimeLabel->text.clear();
    show(hidingCountdownGroup.get(), true);
    show(matchTimerGroup.get(), false);
    startRoutine("CountTimeHide", runHidingCountdown());
    startRoutine("LoadDotCharacter", layOutCaptureDots());
    show(onScreenControls.get(), true);
    const MatchManager* gm = MatchManager::instance(game());
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::playLevelPrefix(gm && gm->playerIsSeeker()));
}

void MatchHud::onDisable() {
    show(onScreenControls.get(), false);
    // The boost's countdown ends with the screen; left running, its flag would refuse every
    // later boost of the run.
    endBoost();
}

// ---- routines ---------------------------------------------------------------------------------

Routine MatchHud::runHidingCountdown() {
    MatchManager* gm = MatchManager::instance(game());
    // Without a manager the time is 0, so the countdown ends on its first pass.
    float left = gm ? gm->tuning().hidingTime : 0;
    lastTickSecond = left;
    if (hidingCountdownTitle) hidingCountdownTitle->text = gm && gm->playerIsSeeker() ? "Starting in" : "Time to hide";
    for (;;) {
        // Ticks when the rounded-up time drops: starting at 5 s, 4.98 still rounds up to 5, and
        // the first tick comes at 4 s or just below.
        if (std::ceil(left) < lastTickSecond) {
            lastTickSecond = std::ceil(left);
            tick(game());
        }
        left -= game().time().deltaTime;
        if (hidingCountdownLabel) hidingCountdownLabel->text = std::to_string(static_cast<long long>(std::floor(left)));
        if (left <= 0) {
            if ((gm = MatchManager::instance(game()))) gm->startHunt();
            show(hidingCountdownGroup.get(), false);
            show(matchTimerGroup.get(), true);
            startRoutine("CoutTimeGame", runMatchTimer());
            co_return;
        }
        co_await platform::nextFrame();
    }
}

Routine MatchHud::runMatchTimer() {
    if (matchTimerLabel) matchTimerLabel->color = kTimerWhite;
    if (clockFace) clockFace->setFillAmount(1);
    inFinalSeconds = false;
    const MatchManager* start = MatchManager::instance(game());
    matchTimeLeft = start ? start->tuning().matchTime : 0;
    for (;;) {
        showMatchTime();
        const float dt = game().time().deltaTime;
        matchTimeLeft -= dt;
        if (matchTimeLeft <= kFinalSeconds) {
            if (!inFinalSeconds) {
                inFinalSeconds = true;
                // Entering at 5.98 s stores 6 without a tick; the next tick comes once 5 s or less
                // remain, and the last with the time-up.
                lastTickSecond = std::ceil(matchTimeLeft);
                if (matchTimerLabel) matchTimerLabel->color = kTimerRed;
            }
            if (std::ceil(matchTimeLeft) < lastTickSecond) {
                lastTickSecond = std::ceil(matchTimeLeft);
                tick(game());
            }
        }
        if (clockFace) {
            // Falls by its share of the time left each frame, so it empties as the time runs
            // out; at time-out the share is the whole face.
            const float f = clockFace->fillAmount();
            // matchTimeLeft is already reduced by dt, so 10 s in one-second frames gives 8/9 at 9
            // s left, 7/9 at 8 s and 0 at 1 s. The test against 0 also keeps the division from a
            // zero divisor.
            clockFace->setFillAmount(matchTimeLeft > 0 ? f - f / matchTimeLeft * dt : 0.0f);
        }
        if (matchTimeLeft <= 0) {
            if (MatchManager* gm = MatchManager::instance(game())) gm->onTimeUp();
            co_return;
        }
        co_await platform::nextFrame();
    }
}

Routine MatchHud::layOutCaptureDots() {
    // The level's hiders join the match manager's list on their first frame.
    co_await platform::seconds(0.1f);
    const MatchManager* gm = MatchManager::instance(game());
    platform::SceneObject* row = captureDotRow.get();
    if (!gm || !row) co_return;
    const int c = static_cast<int>(gm->hiders().size());
    const bool seeker = gm->playerIsSeeker();
    // A hider sees which caged hiders the seekers may leave out and still lose; a seeker
    // sees the catches that win it the match: 4 at the time-up, or every hider.
    const int n = c - gm->tuning().hidersSpared;
    const int timeUpGoal = MatchManager::kSeekerTimeUpGoal - 1;
    for (int i = 0; i < row->childCount(); ++i) {
        platform::SceneObject& dot = row->child(i);
        if (auto* image = dot.getComponent<platform::Image>()) image->sprite = freeDotSprite;
        dot.setActive(i < c);
        if (i >= c) continue;
        // With 6 hiders and 2 spared, n is 4, so a hider sees marks on dots 4 and 5.
        if (dot.childCount() > 0) dot.child(0).setActive(!seeker && i >= n);
        // Dots count from 0, so the fourth catch is dot 3. With exactly 4 hiders that is also the
        // last dot and carries only allCaughtGoal; with fewer, no dot has the time-up mark.
        show(dot.find("timeUpGoal"), seeker && i == timeUpGoal && i < c - 1);
        show(dot.find("allCaughtGoal"), seeker && i == c - 1);
    }
}

Routine MatchHud::runBoostCountdown() {
    const MatchManager* start = MatchManager::instance(game());
    float left = start ? start->tuning().speedUpTime : 0;
    for (;;) {
        left -= game().time().deltaTime;
        if (boostTimeLabel) boostTimeLabel->text = formatTime(left);
        if (left <= 0) {
            endBoost();
            co_return;
        }
        co_await platform::nextFrame();
    }
}

// ---- operations -------------------------------------------------------------------------------

void MatchHud::onBoostPressed() {
    MatchManager* gm = MatchManager::instance(game());
    // A press outside a running match or during a boost does nothing, not even the click sound.
    if (!gm || gm->speedBoostActive() || !gm->matchRunning()) return;
    Sounds::playClick(game());
    Ads* ads = Ads::instance(game());
    if (!ads) return;  // no ads at all: as a refused video
    // The video may outlast this display, so the callback holds a Ref and tests it instead of
    // using this.
    platform::Ref<MatchHud> self(this);
    ads->showRewardedAdHoldingTime([self](bool complete) {
        if (self) self->onBoostVideoDone(complete);
    });
}

void MatchHud::onBoostVideoDone(bool complete) {
    MatchManager* gm = MatchManager::instance(game());
    // A reward that arrives once the match is over, or while a boost runs, buys nothing.
    if (!complete || !gm || gm->speedBoostActive() || !isActiveAndEnabled()) return;
    // The flag goes up before the countdown starts, since endBoost() does nothing while it is
    // down.
    gm->startSpeedBoost();
    startRoutine("CountTimeSpeedUp", runBoostCountdown());
    AnalyticsEvents::send(game(), AnalyticsEvents::kBoostVideoRewarded);
}

// Reached from both onDisable() and the countdown. The flag lets only the first call through, so
// the speed is not taken back twice.
void MatchHud::endBoost() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || !gm->speedBoostActive()) return;
    gm->endSpeedBoost();
    if (boostTimeLabel) boostTimeLabel->text.clear();
}

void MatchHud::showMatchTime() {
    if (matchTimerLabel) matchTimerLabel->text = formatTime(matchTimeLeft);
}

void MatchHud::paintCaptureDot(int index, const platform::Sprite& sprite) {
    platform::SceneObject* row = captureDotRow.get();
    // A count of 0 passed through paintCapture() gives -1, and a count beyond the row gives an
    // index past its end; both are ignored.
    if (!row || index < 0 || index >= row->childCount()) return;
    if (auto* image = row->child(index).getComponent<platform::Image>()) image->sprite = sprite;
}

std::string MatchHud::formatTime(float seconds) {
    const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
    // Room for the longest result: the largest 64-bit count of seconds gives 18 digits of minutes,
    // then a colon, two digits and the terminator, 22 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    return text;
}
