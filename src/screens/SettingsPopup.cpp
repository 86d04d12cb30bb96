/*
 * Applies the player's settings, keeps them, and pauses the match while the popup is open. On and
 * off flags and the look sensitivity live in the profile, while display options and volumes live
 * in the display's window settings. Most handlers change the stored value first and then redraw
 * from it, so the captions follow what was really set. Opening and closing both go through
 * toggleOpen, also when a lost window focus opens the popup. isOpen is the shared state: the pause
 * system reads it through the popupHolds callback, and the focus handling checks it before
 * toggling.
 */
#include "screens/SettingsPopup.h"

#include <cmath>
#include <cstdio>

#include "core/MatchManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Display.h"
#include "platform/sdk/SdkOverlays.h"
#include "platform/ui/UiSystem.h"
#include "screens/MatchHud.h"
#include "services/Ads.h"
#include "services/GamePause.h"
#include "services/Sounds.h"

using Profile = PlayerProfile::Profile;

namespace {

void pick(platform::Image* image, bool on, const platform::Sprite& whenOn, const platform::Sprite& whenOff) {
    if (image) image->sprite = on ? whenOn : whenOff;
}

// A paused track resumes where it stopped, and play() is called only when nothing is playing.
// Applying "on" twice therefore does not restart the music.
void music(platform::Game& game, bool on) {
    Sounds* sm = Sounds::instance(game);
    platform::AudioSource* source = sm ? sm->musicSource.get() : nullptr;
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
        {"toggleOpen", &SettingsPopup::toggleOpen},
        {"toggleVibration", &SettingsPopup::toggleVibration},
        {"toggleSound", &SettingsPopup::toggleSound},
        {"toggleMusic", &SettingsPopup::toggleMusic},
        {"showSensitivity", &SettingsPopup::showSensitivity},
        {"buyAdRemoval", &SettingsPopup::buyAdRemoval},
        {"toggleFullscreen", &SettingsPopup::toggleFullscreen},
        {"toggleVsync", &SettingsPopup::toggleVsync},
        {"nextAntialiasing", &SettingsPopup::nextAntialiasing},
        {"nextUiScale", &SettingsPopup::nextUiScale},
        {"changeVolumes", &SettingsPopup::changeVolumes},
    });
    return table;
}

void SettingsPopup::onCreate() {
    platform::setInstance(game(), this);
    // The newest popup holds the pause while open, as instance() finds it.
    game().slot<GamePause>().popupHolds = [&g = game()] {
        // The popup is looked up at each call and not captured, so the callback answers false once
        // no popup is registered.
        const SettingsPopup* settings = instance(g);
        return settings && settings->isOpen;
    };
}

void SettingsPopup::onStart() {
    const Ads* ads = Ads::instance(game());
    // Ad removal bought earlier leaves nothing to sell, so the button is hidden from the start.
    if (ads && ads->adsRemoved != 0 && removeAdsButton) removeAdsButton->setActive(false);
    applySavedSettings();
}

void SettingsPopup::applySavedSettings() {
    // The profile stores "off" flags, so 0, the value of an untouched profile, means on and each
    // test below is inverted.
    const Profile& p = PlayerProfile::profile(game());
    pick(soundIcon.get(), p.soundOff == 0, soundOnSprite, soundOffSprite);
    pick(musicIcon.get(), p.musicOff == 0, musicOnSprite, musicOffSprite);
    music(game(), p.musicOff == 0);
    pick(vibrationIcon.get(), p.vibrationOff == 0, vibrationOnSprite, vibrationOffSprite);
    showDisplayOptions();
    // The UI system keeps its own scale and has to be given the stored one, as nextUiScale does
    // after a change.
    game().slot<platform::UiSystem>().setUiScale(game().slot<platform::Display>().settings().uiScale);
    applyVolumes(game());
}

void SettingsPopup::showDisplayOptions() {
    const platform::Display& display = game().slot<platform::Display>();
    const platform::WindowSettings& w = display.settings();
    if (fullscreenLabel) fullscreenLabel->text = display.fullscreen() ? "FULLSCREEN" : "WINDOWED";
    if (vsyncLabel) vsyncLabel->text = w.vsync ? "VSYNC ON" : "VSYNC OFF";
    if (antialiasingLabel)
        antialiasingLabel->text = w.antialiasing <= 1 ? "AA OFF" : "AA " + std::to_string(w.antialiasing) + "X";
    // Rounding keeps a scale held slightly low from losing a percent: 0.8999 reads 90%, where
    // truncation would give 89%.
    if (uiScaleLabel) uiScaleLabel->text = "UI " + std::to_string(static_cast<int>(std::lround(w.uiScale * 100))) + "%";
    // The sliders are set without notifying, because this only mirrors stored values and must not
    // come back as a change made by the player.
    if (effectsVolumeSlider) effectsVolumeSlider->setValueWithoutNotify(w.effectsVolume);
    if (musicVolumeSlider) musicVolumeSlider->setValueWithoutNotify(w.musicVolume);
}

void SettingsPopup::toggleFullscreen() {
    platform::Display& display = game().slot<platform::Display>();
    display.setFullscreen(!display.fullscreen());
    showDisplayOptions();
    Sounds::playClick(game());
}

void SettingsPopup::toggleVsync() {
    platform::Display& display = game().slot<platform::Display>();
    display.setVsync(!display.settings().vsync);
    showDisplayOptions();
    Sounds::playClick(game());
}

void SettingsPopup::nextAntialiasing() {
    platform::Display& display = game().slot<platform::Display>();
    // The settings are copied, one field is changed, and the whole set is handed back, so the
    // other options keep their values.
    platform::WindowSettings next = display.settings();
    next.antialiasing = next.antialiasing >= 8 ? 1 : next.antialiasing * 2;
    display.changeSettings(next);
    showDisplayOptions();
    Sounds::playClick(game());
}

void SettingsPopup::nextUiScale() {
    platform::Display& display = game().slot<platform::Display>();
    platform::WindowSettings next = display.settings();
    const int percent = static_cast<int>(std::lround(next.uiScale * 100));
    // The step is taken in whole percent so that float error does not build up from press to
    // press. 100 gives 90, then 80, then 70, and 70 or less returns to 100. An odd value such as
    // 85 goes to 75, then 65, then 100.
    next.uiScale = percent <= 70 ? 1.0f : static_cast<float>(percent - 10) / 100.0f;
    display.changeSettings(next);
    game().slot<platform::UiSystem>().setUiScale(next.uiScale);
    showDisplayOptions();
    Sounds::playClick(game());
}

void SettingsPopup::changeVolumes() {
    platform::Display& display = game().slot<platform::Display>();
    platform::WindowSettings next = display.settings();
    // A slider that is not wired up leaves its stored volume as it is.
    if (effectsVolumeSlider) next.effectsVolume = effectsVolumeSlider->value();
    if (musicVolumeSlider) next.musicVolume = musicVolumeSlider->value();
    display.changeSettings(next);
    applyVolumes(game());
}

void SettingsPopup::applyVolumes(platform::Game& game) {
    const platform::WindowSettings& w = game.slot<platform::Display>().settings();
    platform::AudioSystem& audio = game.slot<platform::AudioSystem>();
    audio.setVolume(platform::AudioChannel::Effects, w.effectsVolume);
    audio.setVolume(platform::AudioChannel::Music, w.musicVolume);
}

void SettingsPopup::toggleOpen() {
    Profile& p = PlayerProfile::profile(game());
    if (isOpen) {
        // isOpen must drop before GamePause::resume is called, because popupHolds reports it and
        // would still claim the pause.
        isOpen = false;
        if (sensitivitySlider) p.set(&Profile::lookSensitivity, sensitivitySlider->value());
        if (popupWindow) popupWindow->setActive(false);
        GamePause::resume(game());  // a window still hidden keeps the match paused
    } else {
        game().time().timeScale = 0;
        isOpen = true;
        if (sensitivitySlider) {
            const MatchManager* gm = MatchManager::instance(game());
            // A stored sensitivity of 0 means that none has been chosen yet. The slider then
            // proposes the match's default, or 0 without a match manager, and closing the popup
            // stores whatever the slider holds.
            const float proposed = p.lookSensitivity != 0 ? p.lookSensitivity
                                   : gm                   ? gm->tuning().defaultLookSensitivity
                                                          : 0.0f;
            sensitivitySlider->setValueWithoutNotify(proposed);
        }
        // Setting the slider without notifying leaves its label behind, so the label is refreshed
        // by hand.
        showSensitivity();
        showDisplayOptions();  // F11 may have changed the window since
        if (popupWindow) popupWindow->setActive(true);
    }
    Sounds::playClick(game());
}

void SettingsPopup::showSensitivity() {
    if (sensitivityLabel && sensitivitySlider) sensitivityLabel->text = formatSensitivity(sensitivitySlider->value());
}

void SettingsPopup::pauseOnFocusLoss() {
    if (!matchWantsPause()) return;
    if (platform::sdkOverlayShowing(game())) {
        // The overlay has the input; the popup opening under it would be pressed blind.
        stopRoutine("PauseWhenUncovered");
        // The earlier wait is stopped first, so losing focus several times under one overlay
        // leaves a single routine waiting.
        startRoutine("PauseWhenUncovered", pauseWhenUncovered());
        return;
    }
    toggleOpen();
}

bool SettingsPopup::matchWantsPause() {
    const MatchManager* gm = MatchManager::instance(game());
    const MatchHud* display = MatchHud::instance(game());
    // The closed popup is part of the condition because the callers act through toggleOpen, which
    // would close one that is already open.
    return !isOpen && gm && gm->matchRunning() && display && display->isActiveAndEnabled();
}

platform::Routine SettingsPopup::pauseWhenUncovered() {
    while (platform::sdkOverlayShowing(game()))
        co_await platform::nextFrame();
    // The match may have ended, or the player may have opened the popup, during the wait, so the
    // condition is tested again.
    if (matchWantsPause()) toggleOpen();
}

bool SettingsPopup::flipSetting(int Profile::*setting) {
    Profile& p = PlayerProfile::profile(game());
    // The old value decides: a flag of 1 was off, so it becomes 0 and the result is true. The
    // callers pass that result straight on as the new "on" state.
    const bool on = p.*setting == 1;
    p.set(setting, on ? 0 : 1);
    return on;
}

void SettingsPopup::toggleVibration() {
    pick(vibrationIcon.get(), flipSetting(&Profile::vibrationOff), vibrationOnSprite, vibrationOffSprite);
    Sounds::playClick(game());
}

void SettingsPopup::toggleSound() {
    pick(soundIcon.get(), flipSetting(&Profile::soundOff), soundOnSprite, soundOffSprite);
    Sounds::playClick(game());  // switching sound on clicks; switching it off is silent
}

void SettingsPopup::toggleMusic() {
    const bool on = flipSetting(&Profile::musicOff);
    pick(musicIcon.get(), on, musicOnSprite, musicOffSprite);
    music(game(), on);
    Sounds::playClick(game());
}

void SettingsPopup::buyAdRemoval() {
    // The store answers later, and the reference lets that answer be dropped if the popup is gone
    // by then.
    platform::Ref<SettingsPopup> self(this);
    game().slot<platform::Purchases>().buyProduct(
        kRemoveAdsProductId,
        [self](platform::PurchaseStatus status, const std::string& message, const platform::Product& product) {
            if (self) self->onPurchaseDone(status, message, product);
        });
}

void SettingsPopup::onPurchaseDone(platform::PurchaseStatus status, const std::string& message,
                                   const platform::Product& product) {
    if (status != platform::PurchaseStatus::Success) {
        game().log().info("Buy product failed: {}", message);
        return;
    }
    if (product.kind != platform::ProductKind::Consumable) return;
    Ads* ads = Ads::instance(game());
    if (ads) ads->adsRemoved = 1;
    // The field on Ads covers the running session and the preference covers later starts. The
    // preference is written even when there is no Ads object, so the purchase is still remembered.
    game().prefs().setInt(PlayerProfile::kAdsRemovedKey, 1);
    if (removeAdsButton) removeAdsButton->setActive(false);
    if (ads) ads->hideBanner();
}

std::string SettingsPopup::formatSensitivity(float value) {
    // Half-way values round away from zero, as the format does (0.25 reads 0.3).
    const double tenths = std::round(value * 10.0f);  // in float, as the slider holds it
    // Values that round to nothing end here, which also keeps a small negative such as -0.04 from
    // printing as "-0".
    if (tenths == 0) return "0";
    char text[48];
    // Whole tenths decide the form: 3 gives 30, divisible by 10, and prints "3"; 2.5 gives 25 and
    // prints "2.5".
    if (std::fmod(tenths, 10.0) == 0)
        std::snprintf(text, sizeof text, "%.0f", tenths / 10.0);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}
