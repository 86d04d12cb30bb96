#include "services/GamePause.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkOverlays.h"
#include "screens/SettingsPopup.h"
#include "services/Ads.h"

bool GamePause::IsHeld(platform::Game& game) {
    const SettingsPopup* settings = SettingsPopup::instance(game);
    const Ads* ads = Ads::instance(game);
    return (settings && settings->isActive) || (ads && ads->isGameHidden) || platform::sdkOverlayShowing(game);
}

void GamePause::Resume(platform::Game& game) { game.time().timeScale = IsHeld(game) ? 0.0f : 1.0f; }
