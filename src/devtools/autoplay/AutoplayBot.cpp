#include "devtools/autoplay/AutoplayBot.h"

#include "core/MatchManager.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/sdk/Purchases.h"
#include "platform/sdk/SdkOverlays.h"
#include "platform/ui/UiRect.h"
#include "profile/PlayerProfile.h"

namespace app {

namespace {
constexpr double kThinkTime = 0.6;     // a person's pause before pressing on a new screen [s]
constexpr double kResultLinger = 3.0;  // time spent on a result screen [s]
constexpr double kThinkPeriod = 0.2;   // how often the bot looks at the match and steers [s]
}  // namespace

void AutoplayBot::onCreate() {
    object().keepAcrossLoads();
    // Its own generator, so the bot's choices never shift the game's random sequence.
    random_.reseed(game().options().seed ^ 0x5eedb07ULL);
}

bool AutoplayBot::seekerNext() const {
    if (side == Side::Alternate) return results.size() % 2 == 1;
    return side == Side::Seek;
}

bool AutoplayBot::press(const char* objectName) {
    platform::SceneObject* o = game().findObject(objectName);
    if (!o) return false;
    auto* rect = o->getComponent<platform::UiRect>();
    if (!rect) return false;
    const platform::Rect r = rect->screenRect();
    game().slot<platform::Input>().injectClick(r.center());
    return true;
}

void AutoplayBot::release() {
    if (hider_) hider_->stop();
    if (seeker_) seeker_->stop();
}

void AutoplayBot::answerOverlay(double now) {
    release();
    if (now < nextAnswer_) return;
    nextAnswer_ = now + kThinkTime;
    // Straight to the overlay, so a key meant for it can never reach the game should the ad
    // close before the press is latched.
    platform::InputEvent key;
    key.type = platform::InputEvent::Type::KeyDown;
    const auto* purchases = game().findSlot<platform::Purchases>();
    key.key = purchases && purchases->dialogShowing() ? platform::Key::Escape : platform::Key::Enter;
    game().slot<platform::Input>().injectOverlayKey(key);
}

void AutoplayBot::play(double now) {
    if (now < nextThink_) return;
    nextThink_ = now + kThinkPeriod;
    if (!hider_) hider_ = std::make_shared<HiderPlan>(game(), random_);
    if (!seeker_) seeker_ = std::make_shared<SeekerPlan>(game(), random_);
    MatchManager* gm = MatchManager::instance(game());
    const bool hunting = gm && gm->seekersHunting();
    if (playingSeeker_)
        seeker_->think(hunting);
    else
        hider_->think(now, hunting);
}

void AutoplayBot::update() {
    const double now = game().time().unscaledTime;
    // Under an ad or the purchase dialog the bot still sees the screens, but presses only the
    // overlay: a press on the buttons under it would press nothing (the overlay takes it).
    const bool covered = platform::sdkOverlayShowing(game());
    if (covered) answerOverlay(now);
    MatchManager* gm = MatchManager::instance(game());
    if (!gm || game().scenes().activeScene() != "GameScene") return;

    // The tutorial only shows between the lobby and the match: in play, the bot looks for no
    // screen by name, a search through the whole scene.
    if (gm->matchRunning()) {
        if (matchStart_ < 0) matchStart_ = game().time().time;
        if (!covered) play(game().time().time);
        return;
    }
    if (!covered && game().findObject("TutorialScreen")) {
        press("btnOK");
        return;
    }
    if (noteResult(now, *gm)) {
        // The result counts when its screen comes up, even under the interstitial that opens with it.
        if (now - resultShownAt_ < kResultLinger) return;
        if (static_cast<int>(results.size()) >= matches) {
            game().requestQuit();
            return;
        }
        if (!covered && press(results.back().win ? "btnNextLevel" : "btnReplay")) {
            matchStart_ = -1;
            reported_ = false;
        }
        return;
    }
    if (!covered && game().findObject("LobbyScreen")) {
        if (lobbySince_ < 0) lobbySince_ = now;
        if (now - lobbySince_ < kThinkTime) return;
        playingSeeker_ = seekerNext();
        if (press(playingSeeker_ ? "btnSeek" : "btnHide")) lobbySince_ = -1;
    }
}

bool AutoplayBot::noteResult(double now, const MatchManager& gm) {
    const bool won = game().findObject("WinScreen") != nullptr;
    const bool lost = game().findObject("LoseScreen") != nullptr;
    if (!(won || lost) || matchStart_ < 0) return false;
    if (reported_) return true;
    release();
    reported_ = true;
    resultShownAt_ = now;
    Result r;
    r.level = platform::math::saturatingAdd(PlayerProfile::profile(game()).levelsPassed, 1);
    r.seeker = playingSeeker_;
    r.win = won;
    r.captures = gm.caughtCount();
    r.rescues = gm.rescueCount();
    r.gold = gm.matchGold();
    r.seconds = game().time().time - matchStart_;
    results.push_back(r);
    if (onResult) onResult(r);
    return true;
}

}  // namespace app
