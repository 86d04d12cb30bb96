#include "screens/MatchHud.h"

#include <cmath>
#include <cstdio>

#include "core/MatchManager.h"
#include "platform/core/Instance.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/GamePause.h"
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
    if (Sounds* sm = Sounds::instance(game)) Sounds::playEffect(game, sm->audioOclock.get());
}

}  // namespace

MatchHud* MatchHud::instance(platform::Game& game) { return platform::instanceOf<MatchHud>(game); }

const platform::OperationTable& MatchHud::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<MatchHud>({
        {"EventSpeedUp", &MatchHud::EventSpeedUp},
        {"CallBackEventSpeedUp", &MatchHud::CallBackEventSpeedUp},
    });
    return table;
}

void MatchHud::onStart() { platform::setInstance(game(), this); }

void MatchHud::onEnable() {
    if (txtTimeSpeedUp) txtTimeSpeedUp->text.clear();
    show(countTimeHide.get(), true);
    show(timeHideAndSeek.get(), false);
    startRoutine("CountTimeHide", CountTimeHide());
    startRoutine("LoadDotCharacter", LoadDotCharacter());
    show(controlPlayer.get(), true);
    const MatchManager* gm = MatchManager::instance(game());
    AnalyticsEvents::sendLevel(game(), AnalyticsEvents::playLevel(gm && gm->playerIsGrubble));
}

void MatchHud::onDisable() {
    show(controlPlayer.get(), false);
    // The boost's countdown ends with the screen; left running, its flag would refuse every
    // later boost of the run.
    endSpeedUp();
}

// ---- routines ---------------------------------------------------------------------------------

Routine MatchHud::CountTimeHide() {
    MatchManager* gm = MatchManager::instance(game());
    float left = gm ? gm->timeHide : 0;
    saveTime = left;
    if (txtTitleTime) txtTitleTime->text = gm && gm->playerIsGrubble ? "Starting in" : "Time to hide";
    for (;;) {
        if (std::ceil(left) < saveTime) {
            saveTime = std::ceil(left);
            tick(game());
        }
        left -= game().time().deltaTime;
        if (txtTime) txtTime->text = std::to_string(static_cast<long long>(std::floor(left)));
        if (left <= 0) {
            if ((gm = MatchManager::instance(game()))) {
                gm->grubblePlay = true;
                gm->turnOnRadaGrubble.raise();
            }
            show(countTimeHide.get(), false);
            show(timeHideAndSeek.get(), true);
            startRoutine("CoutTimeGame", CoutTimeGame());
            co_return;
        }
        co_await platform::nextFrame();
    }
}

Routine MatchHud::CoutTimeGame() {
    if (txtTimeGame) txtTimeGame->color = kTimerWhite;
    if (oclock) oclock->setFillAmount(1);
    timeEnd5 = false;
    const MatchManager* start = MatchManager::instance(game());
    timeCountGamePlay = start ? start->timeGame : 0;
    for (;;) {
        convertTime();
        const float dt = game().time().deltaTime;
        timeCountGamePlay -= dt;
        if (timeCountGamePlay <= kFinalSeconds) {
            if (!timeEnd5) {
                timeEnd5 = true;
                saveTime = std::ceil(timeCountGamePlay);
                if (txtTimeGame) txtTimeGame->color = kTimerRed;
            }
            if (std::ceil(timeCountGamePlay) < saveTime) {
                saveTime = std::ceil(timeCountGamePlay);
                tick(game());
            }
        }
        if (oclock) {
            // Falls by its share of the time left each frame, so it empties as the time runs
            // out; at time-out the share is the whole face.
            const float f = oclock->fillAmount();
            oclock->setFillAmount(timeCountGamePlay > 0 ? f - f / timeCountGamePlay * dt : 0.0f);
        }
        if (timeCountGamePlay <= 0) {
            if (MatchManager* gm = MatchManager::instance(game())) gm->CheckEndTimeGamePlay();
            co_return;
        }
        co_await platform::nextFrame();
    }
}

Routine MatchHud::LoadDotCharacter() {
    // The level's hiders join the match manager's list on their first frame.
    co_await platform::seconds(0.1f);
    const MatchManager* gm = MatchManager::instance(game());
    platform::SceneObject* row = parentDot.get();
    if (!gm || !row) co_return;
    const int c = static_cast<int>(gm->listCharacter.size());
    const int n = gm->playerIsGrubble ? c - 2 : c - gm->offsetWin;
    for (int i = 0; i < row->childCount(); ++i) {
        platform::SceneObject& dot = row->child(i);
        if (auto* image = dot.getComponent<platform::Image>()) image->sprite = sprNormalDot;
        if (i < c) {
            dot.setActive(true);
            if (dot.childCount() > 0) dot.child(0).setActive(i >= n);
        } else {
            dot.setActive(false);
        }
    }
}

Routine MatchHud::CountTimeSpeedUp() {
    const MatchManager* start = MatchManager::instance(game());
    float left = start ? start->timeSpeedUp : 0;
    for (;;) {
        left -= game().time().deltaTime;
        if (txtTimeSpeedUp) txtTimeSpeedUp->text = FormatTime(left);
        if (left <= 0) {
            endSpeedUp();
            co_return;
        }
        co_await platform::nextFrame();
    }
}

// ---- operations -------------------------------------------------------------------------------

void MatchHud::EventSpeedUp() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || gm->isSpeedUp || !gm->isPlayGame) return;
    Sounds::PlayClick(game());
    game().time().timeScale = 0;
    Ads* ads = Ads::instance(game());
    if (!ads) {
        CallBackEventSpeedUp(false);  // no ads at all: as a refused video
        return;
    }
    platform::Ref<MatchHud> self(this);
    ads->ShowRewardedAd([self](bool complete) {
        if (self) self->CallBackEventSpeedUp(complete);
    });
}

void MatchHud::CallBackEventSpeedUp(bool complete) {
    // The reward comes at the end of the video, still on screen: time restarts when it closes.
    GamePause::Resume(game());
    MatchManager* gm = MatchManager::instance(game());
    // A reward that arrives once the match is over, or while a boost runs, buys nothing.
    if (!complete || !gm || gm->isSpeedUp || !isActiveAndEnabled()) return;
    gm->speedMove *= 2;
    gm->isSpeedUp = true;
    startRoutine("CountTimeSpeedUp", CountTimeSpeedUp());
    AnalyticsEvents::send(game(), AnalyticsEvents::REWARD_AD_SHOW_X2_SPEED);
}

void MatchHud::endSpeedUp() {
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || !gm->isSpeedUp) return;
    gm->speedMove *= 0.5f;
    gm->isSpeedUp = false;
    if (txtTimeSpeedUp) txtTimeSpeedUp->text.clear();
}

void MatchHud::convertTime() {
    if (txtTimeGame) txtTimeGame->text = FormatTime(timeCountGamePlay);
}

void MatchHud::setDot(int index, const platform::Sprite& sprite) {
    platform::SceneObject* row = parentDot.get();
    if (!row || index < 0 || index >= row->childCount()) return;
    if (auto* image = row->child(index).getComponent<platform::Image>()) image->sprite = sprite;
}

std::string MatchHud::FormatTime(float seconds) {
    const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    return text;
}
