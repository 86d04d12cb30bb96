#include "services/GamePause.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkOverlays.h"
#include "screens/SettingsPopup.h"
#include "services/Ads.h"

bool GamePause::isHeld(platform::Game& game) {
    const SettingsPopup* settings = SettingsPopup::instance(game);
    const Ads* ads = Ads::instance(game);
    return (settings && settings->isOpen) || (ads && ads->isGameHidden) || platform::sdkOverlayShowing(game);
}

void GamePause::resume(platform::Game& game) { game.time().timeScale = isHeld(game) ? 0.0f : 1.0f; }
