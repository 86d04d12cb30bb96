/*
 * Works out the pause anew on each call from the popup, the ads and the SDK overlays; no count is
 * kept, so holds need no pairing.
 */
#include "services/GamePause.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkOverlays.h"
#include "services/Ads.h"

bool GamePause::isHeld(platform::Game& game) {
    const std::function<bool()>& popup = game.slot<GamePause>().popupHolds;
    const Ads* ads = Ads::instance(game);
    return (popup && popup()) || (ads && ads->isGameHidden) || platform::sdkOverlayShowing(game);
}

void GamePause::resume(platform::Game& game) { game.time().timeScale = isHeld(game) ? 0.0f : 1.0f; }
