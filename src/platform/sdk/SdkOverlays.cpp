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
    if (Purchases* purchases = game.findSlot<Purchases>(); purchases && purchases->pointerDown(pos, screen)) return true;
    if (AdNetwork* ads = game.findSlot<AdNetwork>(); ads && ads->pointerDown(pos, screen)) return true;
    return false;
}

}  // namespace platform
