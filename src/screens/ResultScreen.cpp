/*
 * Turns the finished match into what a result screen shows and pays. Figures are read from the
 * match manager and written to whichever labels the caller supplies; a null label is skipped. The
 * side the player was on picks both the numbers and their captions. Showing and paying are
 * separate calls, and without a match manager both do nothing.
 */
#include "screens/ResultScreen.h"

#include <string>

#include "core/MatchManager.h"
#include "platform/core/Math.h"
#include "player/LookCamera.h"
#include "profile/PlayerProfile.h"
#include "screens/GoldCounter.h"

namespace ResultScreen {

namespace {
constexpr const char* kCaughtTitle = "CAUGHT!";
constexpr const char* kTooManyCagedTitle = "TOO MANY CAGED!";
constexpr const char* kSurvivedTitle = "YOU SURVIVED!";
constexpr const char* kAllCaughtTitle = "ALL CAUGHT!";
constexpr const char* kWinTitle = "YOU WIN!";
constexpr const char* kTimeUpTitle = "TIME'S UP!";
constexpr const char* kFreedCaption = "FREED";
constexpr const char* kRescueGoldCaption = "RESCUE GOLD";
constexpr const char* kCaughtCaption = "CAUGHT";
constexpr const char* kCaptureGoldCaption = "CAPTURE GOLD";
}  // namespace

void detachLookCamera(platform::Game& game) {
    LookCamera* look = LookCamera::instance(game);
    if (platform::Transform* camera = look ? look->cameraPoint.get() : nullptr) camera->setParent(nullptr, true);
}

const char* title(MatchOutcome outcome) {
    switch (outcome) {
        case MatchOutcome::Caught: return kCaughtTitle;
        case MatchOutcome::TooManyCaged: return kTooManyCagedTitle;
        case MatchOutcome::Survived: return kSurvivedTitle;
        case MatchOutcome::AllCaught: return kAllCaughtTitle;
        case MatchOutcome::EnoughCaught: return kWinTitle;
        case MatchOutcome::TooFewCaught: return kTimeUpTitle;
        case MatchOutcome::Undecided: break;
    }
    // An undecided match gets an empty title, which showMatchFigures takes as a sign to leave the
    // title label alone.
    return "";
}

void showMatchFigures(platform::Game& game, const Figures& f) {
    const MatchManager* gm = MatchManager::instance(game);
    if (!gm) return;
    const bool seeker = gm->playerIsSeeker();
    // A seeker counts the hiders in cages at the end; its gold is every capture's.
    const int count = seeker ? gm->caughtAtDecision() : gm->rescueCount();
    // For a seeker the number shown and the number paid can differ. With 3 hiders in cages at the
    // end, 5 paid captures and 10 gold each, the screen shows 3 caught and 50 gold.
    const int paid = seeker ? gm->paidCaptureCount() : gm->rescueCount();
    auto show = [](platform::TextLabel* l, const std::string& text) {
        if (l) l->text = text;
    };
    if (const char* t = title(gm->outcome()); *t) show(f.title, t);
    show(f.count, std::to_string(count));
    show(f.countCaption, seeker ? kCaughtCaption : kFreedCaption);
    // The cast comes before the multiplication, so the product is not held to the range of int.
    show(f.gold, std::to_string(static_cast<long long>(paid) * gm->tuning().goldPerRescue));
    show(f.goldCaption, seeker ? kCaptureGoldCaption : kRescueGoldCaption);
    show(f.pickedUp, std::to_string(gm->pickedUpGold()));
}

// Nothing here records that a match has been paid: each call adds matchGold() again, so a screen
// calls it once per match.
void payMatchGold(platform::Game& game) {
    MatchManager* gm = MatchManager::instance(game);
    if (!gm) return;
    PlayerProfile::Profile& profile = PlayerProfile::profile(game);
    // The saturating sum stops at the type's limit, where a plain addition would overflow. The
    // counter is refreshed afterwards so that it reads the new balance.
    profile.set(&PlayerProfile::Profile::gold, platform::math::saturatingAdd(profile.gold, gm->matchGold()));
    if (GoldCounter* counter = GoldCounter::instance(game)) counter->showBalance();
}

}  // namespace ResultScreen
