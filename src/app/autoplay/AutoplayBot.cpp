/*
 * Plays matches unattended by injecting clicks on named buttons and movement keys, and records how
 * each match ended. A frame handles at most one stage, picked from what is on screen: dismiss the
 * tutorial, steer during play, report and leave a result, or choose a side in the lobby. Pauses
 * run on unscaled time, while match length is measured in game time, so a changed time scale
 * affects only the latter.
 */
#include "app/autoplay/AutoplayBot.h"

#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"

namespace app {

using platform::Key;

namespace {
constexpr double kThinkTime = 0.6;      // a person's pause before pressing on a new screen [s]
constexpr double kResultLinger = 3.0;   // time spent on a result screen [s]
constexpr Key kKeys[] = {Key::W, Key::A, Key::S, Key::D};
}  // namespace

void AutoplayBot::onCreate() {
    object().keepAcrossLoads();
    // Its own generator, so the bot's choices never shift the game's random sequence.
    random_.reseed(game().options().seed ^ 0x5eedb07ULL);
}

bool AutoplayBot::seekerNext() const {
    // Alternating goes by matches finished: 0 gives the hider side, 1 the seeker side, 2 the hider
    // side again.
    if (side == Side::Alternate) return results.size() % 2 == 1;
    return side == Side::Seek;
}

// False means the button could not be found; callers that depend on the click then keep their
// state and try again on a later frame.
bool AutoplayBot::press(const char* objectName) {
    platform::SceneObject* o = game().findObject(objectName);
    if (!o) return false;
    auto* rect = o->getComponent<platform::UiRect>();
    if (!rect) return false;
    const platform::Rect r = rect->screenRect();
    game().slot<platform::Input>().injectClick(r.center());
    return true;
}

// An injected key stays down until its release is injected, so each slot is let go and emptied
// before a new choice.
void AutoplayBot::release() {
    for (Key& k : held_) {
        if (k != Key::Unknown) game().slot<platform::Input>().injectKey(k, false);
        k = Key::Unknown;
    }
}

void AutoplayBot::steer(double now) {
    if (now < nextTurn_) return;
    release();
    nextTurn_ = now + random_.range(0.8f, 2.5f);
    // Now and then stand still, as a hiding player does behind cover.
    if (random_.range(0, 5) == 0) return;
    auto& input = game().slot<platform::Input>();
    // The upper bound is left out, so 0 to 3 picks one of the four keys.
    held_[0] = kKeys[random_.range(0, 4)];
    input.injectKey(held_[0], true);
    if (random_.range(0, 3) == 0) {
        held_[1] = kKeys[random_.range(0, 4)];
        if (held_[1] == held_[0]) held_[1] = Key::Unknown;
        else input.injectKey(held_[1], true);
    }
}

void AutoplayBot::update() {
    GameManager* gm = GameManager::instance(game());
    if (!gm || game().scenes().activeScene() != "SampleScene") return;
    const double now = game().time().unscaledTime;

    if (game().findObject("PanelTutorial")) {
        press("btnOK");
        return;
    }
    if (gm->isPlayGame) {
        // Negative means no match seen yet; the first playing frame sets the start.
        if (matchStart_ < 0) matchStart_ = game().time().time;
        steer(now);
        return;
    }
    const bool won = game().findObject("PanelWin") != nullptr;
    const bool lost = game().findObject("PanelLose") != nullptr;
    if ((won || lost) && matchStart_ >= 0) {
        if (!reported_) {
            release();
            reported_ = true;
            resultShownAt_ = now;
            Result r;
            r.level = InfoPlayer::profile(game()).LevelPlayer + 1;
            r.seeker = playingSeeker_;
            r.win = won;
            r.captures = gm->countSeek;
            r.rescues = gm->goldRescued;
            r.gold = gm->goldLevelNow;
            r.seconds = game().time().time - matchStart_;
            results.push_back(r);
            if (onResult) onResult(r);
        }
        if (now - resultShownAt_ < kResultLinger) return;
        if (static_cast<int>(results.size()) >= matches) {
            game().requestQuit();
            return;
        }
        // Clearing the start here keeps a result panel that is still up next frame from being
        // reported again.
        if (press(won ? "btnNextLevel" : "btnReplay")) {
            matchStart_ = -1;
            reported_ = false;
        }
        return;
    }
    if (game().findObject("PanelLobby")) {
        if (lobbySince_ < 0) lobbySince_ = now;
        if (now - lobbySince_ < kThinkTime) return;
        playingSeeker_ = seekerNext();
        if (press(playingSeeker_ ? "btnSeek" : "btnHide")) lobbySince_ = -1;
    }
}

}  // namespace app
