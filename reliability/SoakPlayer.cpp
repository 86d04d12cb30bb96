/*
 * Plays match after match through injected clicks and keys, and checks the profile against a
 * ledger of its own. update() runs a cycle of stages: lobby, playing, result, leaving, then lobby
 * again. A stage moves on only when its press was sent or the awaited screen was found, so a step
 * that is not possible yet is tried again on a later frame. match_ is filled in along the way and
 * joins played once the lobby is back.
 */
#include "reliability/SoakPlayer.h"

#include <spdlog/fmt/fmt.h>

#include "core/MatchManager.h"
#include "levels/LevelLoader.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/UiRect.h"
#include "profile/PlayerProfile.h"

namespace reliability {

using platform::Key;

namespace {
constexpr double kThinkTime = 0.3;     // pause on a new screen before pressing [s]
constexpr double kResultLinger = 1.0;  // time spent on a result screen [s]
// No screen of the game waits this long by itself: a match has a timer, the result sequence
// and the ads end on their own. Past it the game is stuck.
constexpr double kStuck = 900;    // [s] of unscaled time
constexpr double kRepress = 5.0;  // a result screen still up this long after a press [s]
constexpr Key kKeys[] = {Key::W, Key::A, Key::S, Key::D};
}  // namespace

void SoakPlayer::onCreate() {
    object().keepAcrossLoads();
    // Seeded from the game's own seed, so a run with the same seed draws the same steering
    // choices.
    random_.reseed(game().options().seed ^ 0x50a4ULL);
}

void SoakPlayer::update() {
    if (finished()) return;
    const double now = game().time().unscaledTime;
    // Comes ahead of the scene checks below, so a scene load or a tutorial that never ends counts
    // as stuck too.
    if (now - stageSince_ > kStuck) {
        fail(fmt::format("no progress for {:.0f} s in stage {}", kStuck, static_cast<int>(stage_)));
        return;
    }
    MatchManager* gm = MatchManager::instance(game());
    // inMatch() and onResult() use the manager without a null check of their own and rely on this
    // one.
    if (!gm || game().scenes().activeScene() != "GameScene") return;
    // The stage is left as it is while the tutorial is up.
    if (game().findObject("TutorialScreen")) {
        press("btnOK");
        return;
    }
    switch (stage_) {
        case Stage::Lobby: inLobby(now); break;
        case Stage::Playing: inMatch(now); break;
        case Stage::Result: leaveResult(now); break;
        case Stage::Leaving:
            if (!game().findObject("LobbyScreen")) {
                // A press that an ad's overlay took is pressed again once the ad is gone.
                if (now - stageSince_ > kRepress && press(leaveButton_)) stageSince_ = now;
                return;
            }
            {
                const PlayerProfile::Profile& p = PlayerProfile::profile(game());
                const LevelLoader* loader = LevelLoader::instance(game());
                const int allLevel = loader ? loader->levelCount : 1;
                // Counted before the comparison below: a win or a skip moves the player on a
                // level, a replay does not.
                if (match_.win || match_.skipped) ++ledger.advances;
                if (p.levelsPassed != ledger.advances)
                    fail(fmt::format("LevelPlayer is {} after {} advances", p.levelsPassed, ledger.advances));
                // A fresh profile plays the templates in order, then random ones but the first.
                const bool inOrder = p.levelsPassed < allLevel;
                // With 5 templates, 3 levels passed calls for template 3; from 5 passed on,
                // anything from 1 to 4 is accepted.
                if (inOrder ? p.nextTemplate != p.levelsPassed : (p.nextTemplate < 1 || p.nextTemplate >= allLevel))
                    fail(fmt::format("LevelGame {} at LevelPlayer {} of {} templates", p.nextTemplate, p.levelsPassed,
                                     allLevel));
                played.push_back(match_);
                if (onMatch) onMatch(match_);
                if (static_cast<int>(played.size()) >= matchCount) done_ = true;
                stage_ = Stage::Lobby;
                stageSince_ = now;
            }
            break;
    }
}

void SoakPlayer::inLobby(double now) {
    if (!game().findObject("LobbyScreen") || now - stageSince_ < kThinkTime) return;
    if (played.empty() && !started_) {
        const PlayerProfile::Profile& p = PlayerProfile::profile(game());
        // The starting balance and level are the baseline, so a run on a profile that already has
        // progress still adds up.
        ledger = {p.gold, p.levelsPassed};
    }
    // Sides repeat every four turns: btnHide, btnSeek, btnHide, btnSeekPink. With matchesBefore at
    // 3 and nothing played yet, turn is 3, so the match is number 4 and is entered by btnSeekPink.
    const int turn = matchesBefore + static_cast<int>(played.size());
    match_ = MatchRecord{};
    match_.number = turn + 1;
    match_.level = PlayerProfile::profile(game()).levelsPassed + 1;
    match_.seeker = turn % 2 == 1;
    match_.blue = (turn / 2) % 2 == 0;
    const char* button = !match_.seeker ? "btnHide" : match_.blue ? "btnSeek" : "btnSeekPink";
    if (!press(button)) return;
    started_ = false;
    stage_ = Stage::Playing;
    stageSince_ = now;
}

void SoakPlayer::inMatch(double now) {
    MatchManager* gm = MatchManager::instance(game());
    if (gm->matchRunning()) {
        if (!started_) matchStart_ = game().time().time;
        started_ = true;
        steer(now);
        return;
    }
    // matchRunning() is false before the match begins as well as after it ends; started_ tells the
    // two apart.
    if (!started_) return;
    const bool won = game().findObject("WinScreen") != nullptr;
    if (!won && !game().findObject("LoseScreen")) return;
    onResult(now, won);
}

// The screen paid the match's gold as it appeared: the balance must show it at once.
void SoakPlayer::onResult(double now, bool won) {
    // Steering stops with the match, so a key still held would otherwise stay down on the result
    // screen and beyond.
    releaseKeys();
    MatchManager* gm = MatchManager::instance(game());
    match_.win = won;
    match_.gold = gm->matchGold();
    match_.seconds = game().time().time - matchStart_;
    if (match_.seeker != gm->playerIsSeeker()) fail("the match was played on the other side");
    // A ledger of 100 and a match that paid 25 require 125 in both the profile and the store.
    ledger.gold += match_.gold;
    const int balance = PlayerProfile::profile(game()).gold;
    const int stored = game().prefs().getInt("GoldPlayer");
    if (balance != ledger.gold || stored != ledger.gold)
        fail(fmt::format("match {}: gold {} (stored {}), the matches paid {}", match_.number, balance, stored,
                         ledger.gold));
    stage_ = Stage::Result;
    stageSince_ = now;
}

void SoakPlayer::leaveResult(double now) {
    if (now - stageSince_ < kResultLinger) return;
    // Every third loss is skipped: with losses_ at 2, (2 + 1) % 3 is 0. losses_ grows only after
    // the press went out, so a retry picks the same button.
    const bool skip = !match_.win && (losses_ + 1) % 3 == 0;
    leaveButton_ = match_.win ? "btnNextLevel" : skip ? "btnSkipLevel" : "btnReplay";
    if (!press(leaveButton_)) return;
    if (!match_.win) ++losses_;
    match_.skipped = skip;
    stage_ = Stage::Leaving;
    stageSince_ = now;
}

// True means a click was sent, not that the button took it, which is why the leaving stage still
// waits for the lobby.
bool SoakPlayer::press(const char* objectName) {
    if (game().slot<platform::AdNetwork>().overlayShowing()) return false;
    platform::SceneObject* o = game().findObject(objectName);
    auto* rect = o ? o->getComponent<platform::UiRect>() : nullptr;
    if (!rect) return false;
    game().slot<platform::Input>().injectClick(rect->screenRect().center());
    return true;
}

void SoakPlayer::steer(double now) {
    if (now < nextTurn_) return;
    releaseKeys();
    nextTurn_ = now + random_.range(0.8f, 2.5f);
    if (random_.range(0, 5) == 0) return;  // stand still now and then
    // The upper bound is exclusive, so this picks index 0 to 3; likewise the draw above stands
    // still one time in five.
    heldKeys_[0] = kKeys[random_.range(0, 4)];
    game().slot<platform::Input>().injectKey(heldKeys_[0], true);
}

void SoakPlayer::releaseKeys() {
    for (Key& k : heldKeys_) {
        if (k != Key::Unknown) game().slot<platform::Input>().injectKey(k, false);
        k = Key::Unknown;
    }
}

void SoakPlayer::fail(std::string what) {
    // The first fault is kept, since later ones may only follow from it.
    if (fault.empty()) fault = std::move(what);
}

}  // namespace reliability
