#include "screens/SettingsPopup.h"

#include <cmath>
#include <cstdio>

#include "core/MatchManager.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/SdkOverlays.h"
#include "screens/MatchHud.h"
#include "services/Ads.h"
#include "services/GamePause.h"
#include "services/Sounds.h"

using Profile = PlayerProfile::Profile;

namespace {

void pick(platform::Image* image, bool on, const platform::Sprite& whenOn, const platform::Sprite& whenOff) {
    if (image) image->sprite = on ? whenOn : whenOff;
}

void music(platform::Game& game, bool on) {
    Sounds* sm = Sounds::instance(game);
    platform::AudioSource* source = sm ? sm->musicGame.get() : nullptr;
    if (!source) return;
    if (!on)
        source->pause();
    else if (source->isPaused())
        source->resume();
    else if (!source->isPlaying())
        source->play();
}

}  // namespace

SettingsPopup* SettingsPopup::instance(platform::Game& game) { return platform::instanceOf<SettingsPopup>(game); }

const platform::OperationTable& SettingsPopup::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<SettingsPopup>({
        {"ActiveSetting", &SettingsPopup::ActiveSetting},
        {"SettingVibate", &SettingsPopup::SettingVibate},
        {"OnOffSound", &SettingsPopup::OnOffSound},
        {"OnOffMusic", &SettingsPopup::OnOffMusic},
        {"SettingSensitive", &SettingsPopup::SettingSensitive},
        {"BuyRemoveAds", &SettingsPopup::BuyRemoveAds},
    });
    return table;
}

void SettingsPopup::onCreate() { platform::setInstance(game(), this); }

void SettingsPopup::onStart() {
    const Ads* ads = Ads::instance(game());
    if (ads && ads->removeAds != 0 && btnRemoveAds) btnRemoveAds->setActive(false);
    SetupSetting();
}

void SettingsPopup::SetupSetting() {
    const Profile& p = PlayerProfile::profile(game());
    pick(imgSound.get(), p.settingSound == 0, soundOn, soundOff);
    pick(imgMusic.get(), p.settingMusic == 0, musicOn, musicOff);
    music(game(), p.settingMusic == 0);
    pick(imgVibrate.get(), p.settingRung == 0, rungOn, rungOff);
}

void SettingsPopup::ActiveSetting() {
    Profile& p = PlayerProfile::profile(game());
    if (isActive) {
        isActive = false;
        if (sliderSensitive) p.set(&Profile::sensivitePlayer, sliderSensitive->value());
        if (popupSetting) popupSetting->setActive(false);
        GamePause::Resume(game());  // a window still hidden keeps the match paused
    } else {
        game().time().timeScale = 0;
        isActive = true;
        if (sliderSensitive) {
            const MatchManager* gm = MatchManager::instance(game());
            const float proposed = p.sensivitePlayer != 0 ? p.sensivitePlayer : gm ? gm->speedRotatePlayer : 0.0f;
            sliderSensitive->setValueWithoutNotify(proposed);
        }
        SettingSensitive();
        if (popupSetting) popupSetting->setActive(true);
    }
    Sounds::PlayClick(game());
}

void SettingsPopup::SettingSensitive() {
    if (txtSensitive && sliderSensitive) txtSensitive->text = FormatSensitive(sliderSensitive->value());
}

void SettingsPopup::PauseOnFocusLoss() {
    if (!matchWantsPause()) return;
    if (platform::sdkOverlayShowing(game())) {
        // The overlay has the input; the popup opening under it would be pressed blind.
        stopRoutine("PauseWhenUncovered");
        startRoutine("PauseWhenUncovered", PauseWhenUncovered());
        return;
    }
    ActiveSetting();
}

bool SettingsPopup::matchWantsPause() {
    const MatchManager* gm = MatchManager::instance(game());
    const MatchHud* display = MatchHud::instance(game());
    return !isActive && gm && gm->isPlayGame && display && display->isActiveAndEnabled();
}

platform::Routine SettingsPopup::PauseWhenUncovered() {
    while (platform::sdkOverlayShowing(game()))
        co_await platform::nextFrame();
    if (matchWantsPause()) ActiveSetting();
}

bool SettingsPopup::toggle(int Profile::*setting) {
    Profile& p = PlayerProfile::profile(game());
    const bool on = p.*setting == 1;
    p.set(setting, on ? 0 : 1);
    return on;
}

void SettingsPopup::SettingVibate() {
    pick(imgVibrate.get(), toggle(&Profile::settingRung), rungOn, rungOff);
    Sounds::PlayClick(game());
}

void SettingsPopup::OnOffSound() {
    pick(imgSound.get(), toggle(&Profile::settingSound), soundOn, soundOff);
    Sounds::PlayClick(game());  // switching sound on clicks; switching it off is silent
}

void SettingsPopup::OnOffMusic() {
    const bool on = toggle(&Profile::settingMusic);
    pick(imgMusic.get(), on, musicOn, musicOff);
    music(game(), on);
    Sounds::PlayClick(game());
}

void SettingsPopup::BuyRemoveAds() {
    platform::Ref<SettingsPopup> self(this);
    game().slot<platform::Purchases>().buyProduct(
        kProductRemoveAds,
        [self](platform::PurchaseStatus status, const std::string& message, const platform::Product& product) {
            if (self) self->ProductBoughtCallback(status, message, product);
        });
}

void SettingsPopup::ProductBoughtCallback(platform::PurchaseStatus status, const std::string& message,
                                           const platform::Product& product) {
    if (status != platform::PurchaseStatus::Success) {
        game().log().info("Buy product failed: {}", message);
        return;
    }
    if (product.kind != platform::ProductKind::Consumable) return;
    Ads* ads = Ads::instance(game());
    if (ads) ads->removeAds = 1;
    game().prefs().setInt(PlayerProfile::kKeyRemoveAds, 1);
    if (btnRemoveAds) btnRemoveAds->setActive(false);
    if (ads) ads->HideBanner();
}

std::string SettingsPopup::FormatSensitive(float value) {
    // Half-way values round away from zero, as the format does (0.25 reads 0.3).
    const double tenths = std::round(value * 10.0f);  // in float, as the slider holds it
    if (tenths == 0) return "0";
    char text[48];
    if (std::fmod(tenths, 10.0) == 0)
        std::snprintf(text, sizeof text, "%.0f", tenths / 10.0);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}
