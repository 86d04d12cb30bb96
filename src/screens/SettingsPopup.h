#pragma once
// The settings popup: vibration, sound effects and music on and off, the look sensitivity,
// and the purchase that removes ads. While it is open game time stands still (time scale 0),
// which pauses a match in progress; it also opens by itself when the window loses focus in a
// match, and only the player closes it again. Settings flags read on at 0; a toggle turns 1 into 0 and
// anything else into 1, and writes its key at once. The sensitivity is stored when the popup
// closes. The display options (fullscreen, vsync, antialiasing, UI scale) and the two volumes
// apply at once and are kept in settings.json.

#include <string>

#include "platform/core/Game.h"
#include "platform/sdk/Purchases.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "profile/PlayerProfile.h"

class SettingsPopup : public platform::Behaviour<SettingsPopup> {
public:
    static constexpr const char* kClassName = "SettingsPopup";
    static SettingsPopup* instance(platform::Game& game);
    /// The product of the ad removal.
    static constexpr const char* kRemoveAdsProductId = "removeads";

    bool isOpen = false;  ///< the popup is open
    platform::Ref<platform::SceneObject> popupWindow;
    platform::Ref<platform::SceneObject> removeAdsButton;
    platform::Ref<platform::Image> vibrationIcon;
    platform::Ref<platform::Image> musicIcon;
    platform::Ref<platform::Image> soundIcon;
    platform::Sprite vibrationOnSprite, vibrationOffSprite;
    platform::Sprite musicOnSprite, musicOffSprite;
    platform::Sprite soundOnSprite, soundOffSprite;
    platform::Ref<platform::TextLabel> sensitivityLabel;
    platform::Ref<platform::Slider> sensitivitySlider;
    // The display and audio options, kept in settings.json (not in the profile).
    platform::Ref<platform::Slider> effectsVolumeSlider;
    platform::Ref<platform::Slider> musicVolumeSlider;
    platform::Ref<platform::TextLabel> fullscreenLabel;
    platform::Ref<platform::TextLabel> vsyncLabel;
    platform::Ref<platform::TextLabel> antialiasingLabel;
    platform::Ref<platform::TextLabel> uiScaleLabel;

    void onCreate() override;
    void onStart() override;

    /// The settings button: opens the popup when closed, closes it when open.
    void toggleOpen();
    void toggleVibration();
    void toggleSound();
    void toggleMusic();
    /// The slider moved: shows its value (stored only when the popup closes).
    void showSensitivity();
    void buyAdRemoval();
    void toggleFullscreen();
    void toggleVsync();
    /// Antialiasing 1, 2, 4, 8 samples, round again.
    void nextAntialiasing();
    /// UI scale 100 %, 90 %, 80 %, 70 %, round again.
    void nextUiScale();
    /// A volume slider moved: the channel follows at once and the value is kept.
    void changeVolumes();
    /// The options' captions and sliders as the display settings are now.
    void showDisplayOptions();
    /// The saved volumes onto the audio channels (at start, and when a slider moves).
    static void applyVolumes(platform::Game& game);
    /// The window lost focus: opens the popup when a match is being played, so the match waits
    /// for the player. Over an ad or the purchase dialog it opens once they close, if the match
    /// is still being played then; never over the lobby, the tutorial or a result screen.
    void pauseOnFocusLoss();
    void onPurchaseDone(platform::PurchaseStatus status, const std::string& message, const platform::Product& product);
    /// Icons and music as the saved settings say.
    void applySavedSettings();

    /// The format "0.#": at most one decimal, no trailing zero (2.5 reads 2.5, 3 reads 3).
    static std::string formatSensitivity(float value);

    static const platform::OperationTable& operationTable();

private:
    /// A match is running on the in-match display and the popup is closed.
    bool matchWantsPause();
    /// Waits for the ad or purchase dialog over the game to close, then pauses the match.
    platform::Routine pauseWhenUncovered();
    /// Turns a settings flag: 1 becomes 0 (on), anything else 1 (off). True when now on.
    bool flipSetting(int PlayerProfile::Profile::*setting);
};
