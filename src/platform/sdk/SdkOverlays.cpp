/*
 * Routes painting and input to the ad overlay and the purchase dialog, holding no state of its
 * own. Each function looks both up afresh and skips whichever does not exist. Painting goes ads
 * first, dialog last; presses and keys go the other way round, so the topmost overlay answers.
 */
#include "platform/sdk/SdkOverlays.h"

#include "platform/core/Game.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Purchases.h"

namespace platform {

// Only stand-ins the game has made are looked at: drawing never creates one.

bool sdkOverlayShowing(const Game& game) {
    const AdNetwork* ads = game.findSlot<AdNetwork>();
    const Purchases* purchases = game.findSlot<Purchases>();
    return (ads && ads->overlayShowing()) || (purchases && purchases->dialogShowing());
}

void paintSdkOverlays(const Game& game, ImDrawList& drawList, Vec2 screen) {
    if (const AdNetwork* ads = game.findSlot<AdNetwork>()) ads->paint(drawList, screen);
    if (const Purchases* purchases = game.findSlot<Purchases>()) purchases->paint(drawList, screen);
}

bool sdkPointerDown(Game& game, Vec2 pos, Vec2 screen) {
    // The dialog is drawn on top, so it answers first.
    if (Purchases* purchases = game.findSlot<Purchases>(); purchases && purchases->pointerDown(pos, screen))
        return true;
    // Reached only when there is no open dialog, since an open one takes every press.
    if (AdNetwork* ads = game.findSlot<AdNetwork>(); ads && ads->pointerDown(pos, screen)) return true;
    return false;
}

namespace {

enum class Answer { None, Confirm, Back };

// Folds keys and pad buttons into one of two intents; anything else, key releases included, gives
// None.
Answer answerOf(const InputEvent& e) {
    using T = InputEvent::Type;
    if (e.type == T::KeyDown) {
        if (e.key == Key::Escape || e.key == Key::Backspace) return Answer::Back;
        if (e.key == Key::Enter || e.key == Key::Space) return Answer::Confirm;
    } else if (e.type == T::PadButtonDown) {
        if (e.padButton == PadButton::B || e.padButton == PadButton::Back) return Answer::Back;
        if (e.padButton == PadButton::A || e.padButton == PadButton::Start) return Answer::Confirm;
    }
    return Answer::None;
}

}  // namespace

bool sdkKeyDown(Game& game, const InputEvent& press) {
    const Answer answer = answerOf(press);
    // Unmapped keys report false even while the dialog is open, so the caller must block them from
    // the game through sdkOverlayShowing().
    if (answer == Answer::None) return false;
    if (Purchases* purchases = game.findSlot<Purchases>(); purchases && purchases->dialogShowing()) {
        if (answer == Answer::Confirm)
            purchases->pressBuy();
        else
            purchases->pressCancel();
        return true;
    }
    // The ad is considered only when no dialog is open, so one press cannot answer both.
    AdNetwork* ads = game.findSlot<AdNetwork>();
    const AdOverlay* overlay = ads ? ads->overlay() : nullptr;
    if (!overlay) return false;
    // Confirming never throws a reward away: it closes only what has run its course.
    if (answer == Answer::Confirm && !overlay->countdownOver(game.time().unscaledTime)) return false;
    // Back gets here even while the countdown runs; Confirm only after it is over.
    return ads->pressClose();
}

}  // namespace platform
