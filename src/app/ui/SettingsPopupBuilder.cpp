/*
 * Builds the gear button and the popup it opens, both wired to one SettingsPopup component on the
 * root. Similar controls are described in small local tables, and a loop turns each entry into a
 * button, binds its operation by name and stores the resulting image or label in the component.
 * The gear sits beside the popup window and not inside it, so it remains when the window is
 * hidden.
 */
#include "app/ui/SettingsPopupBuilder.h"

#include "app/ui/ScreenBuilders.h"
#include "app/ui/ScreenPieces.h"
#include "app/ui/UiKit.h"
#include "platform/ui/Slider.h"
#include "screens/SettingsPopup.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

SettingsPopup& buildSettingsPopup(SceneObject& root, GameScreens& out) {
    SettingsPopup& settings = root.addComponent<SettingsPopup>();
    ButtonParts gear =
        button(root, "btnSetting", kTopLeft, {62, -52}, {84, 84}, "", {pal::kGlass, Icon::Settings, 30, 30, true});
    // Replaces the kGlass tint the button was created with.
    gear.face->sprite.color = {0.16f, 0.2f, 0.38f, 0.9f};
    gear.button->bind(settings, "toggleOpen");
    out.settingsButton = gear.button;

    SceneObject& popup = fill(root, "popupSetting");
    popup.setActive(false);
    settings.popupWindow = &popup;
    // The dim layer is a child of the popup, so it comes and goes with it, and it is made before
    // the card so that it lies beneath.
    dimBackdrop(popup);
    // Rows from the top: the switches, the display options, one slider a row (Left and Right
    // move a focused slider, so nothing else shares its row), the ad removal.
    SceneObject& box = card(popup, "card", kCentre, {0, 0}, {980, 680}, pal::kCard, 36);
    label(box, "title", kTop, {0, -50}, {600, 70}, "SETTINGS", inkText(52));
    ButtonParts close =
        button(box, "btnClose", kTopRight, {-18, -18}, {76, 76}, "", {pal::kRed, Icon::Close, 30, 30, true});
    // Gear and close button call the same toggle, so this one closes the popup simply because it
    // can be pressed only while the popup is open.
    close.button->bind(settings, "toggleOpen");
    // Lets the cancel input press this button while the popup shows.
    close.button->cancels = true;

    // One row of the switch table. The pointers lead to fields of the settings component, which
    // the loop below fills through them; they are used only during this build.
    struct Toggle {
        const char* name;
        const char* caption;
        Color colour;
        const char* operation;
        Ref<Image>* image;
        Sprite* on;
        Sprite* off;
        Icon iconOn, iconOff;
    };
    const Toggle toggles[] = {
        {"btnSound", "SOUND", pal::kBlue, "toggleSound", &settings.soundIcon, &settings.soundOnSprite,
         &settings.soundOffSprite, Icon::Sound, Icon::SoundOff},
        {"btnMusic", "MUSIC", pal::kPink, "toggleMusic", &settings.musicIcon, &settings.musicOnSprite,
         &settings.musicOffSprite, Icon::Music, Icon::MusicOff},
        {"btnVibrate", "VIBRATION", pal::kOrange, "toggleVibration", &settings.vibrationIcon,
         &settings.vibrationOnSprite, &settings.vibrationOffSprite, Icon::Vibration, Icon::VibrationOff},
    };
    float x = -300;
    // x runs through -300, 0 and 300, giving each switch its place with the caption 67 below its
    // centre. The button starts with its "on" icon, and both sprites are stored so the popup can
    // exchange them.
    for (const Toggle& t : toggles) {
        ButtonParts b = button(box, t.name, kCentre, {x, 205}, {96, 96}, "", {t.colour, t.iconOn, 30, 30, true});
        *t.on = Sprite::ofIcon(t.iconOn, pal::kWhite);
        *t.off = Sprite::ofIcon(t.iconOff, {1, 1, 1, 0.75f});
        *t.image = b.icon;
        b.button->bind(settings, t.operation);
        label(box, "caption", kCentre, {x, 138}, {180, 28}, t.caption, inkText(22));
        x += 300;
    }

    // The display: each button names what it is set to and steps on when pressed.
    struct Option {
        const char* name;
        const char* operation;
        Ref<TextLabel>* caption;
    };
    // Each operation name must match one that SettingsPopup offers, and each label pointer
    // receives the text of its button.
    const Option options[] = {{"btnFullscreen", "toggleFullscreen", &settings.fullscreenLabel},
                              {"btnVsync", "toggleVsync", &settings.vsyncLabel},
                              {"btnAntialiasing", "nextAntialiasing", &settings.antialiasingLabel},
                              {"btnUiScale", "nextUiScale", &settings.uiScaleLabel}};
    x = -345;
    // The centres are -345, -115, 115 and 345. Buttons 210 wide at steps of 230 leave gaps of 20
    // and reach from -450 to 450, inside the card's half width of 490.
    for (const Option& o : options) {
        // All four buttons start with the same placeholder text; the popup can write the real
        // setting through the label stored below.
        ButtonParts b =
            button(box, o.name, kCentre, {x, 60}, {210, 60}, "WINDOWED", {pal::kPurple, Icon::None, 24, 22});
        b.button->bind(settings, o.operation);
        *o.caption = b.text;
        x += 230;
    }

    // Makes one captioned slider at height y and returns it unbound, so the caller chooses the
    // operation. The caption covers x from -455 to -205 and the slider from -180 to 260, which
    // leaves the right end of the row free for a value.
    const auto sliderRow = [&](const char* name, const char* caption, float y, float min, float max) -> Slider& {
        label(box, "caption", kCentre, {-330, y}, {250, 34}, caption, inkText(22, Align::Left));
        Slider& s = element(box, name, kCentre, {40, y}, {440, 56}).addComponent<Slider>();
        s.minValue = min;
        s.maxValue = max;
        s.trackColor = {0.13f, 0.15f, 0.27f, 0.18f};
        s.fillColor = pal::kBlue;
        s.handleColor = pal::kBlue;
        return s;
    };
    // Both volume sliders report to the same operation, so changeVolumes runs whichever of them
    // moves.
    settings.effectsVolumeSlider =
        &sliderRow("sliderEffects", "EFFECTS VOLUME", -30, 0, 1).bind(settings, "changeVolumes");
    settings.musicVolumeSlider = &sliderRow("sliderMusic", "MUSIC VOLUME", -100, 0, 1).bind(settings, "changeVolumes");
    // Degrees of turn per pixel of drag per second of frame: at 60 frames a second the default
    // of 8 turns a drag across the whole screen by about half a turn.
    Slider& s = sliderRow("sliderSensitive", "LOOK SENSITIVITY", -170, 2.0f, 20.0f);
    s.bind(settings, "showSensitivity");
    settings.sensitivitySlider = &s;
    // Starts at x = 300, in the space to the right of the slider, which ends at 260.
    settings.sensitivityLabel = &label(box, "txtSensitive", kCentre, {350, -170}, {100, 56}, "0", inkText(40));

    ButtonParts removeAds =
        button(box, "btnRemoveAds", kBottom, {0, 62}, {360, 80}, "REMOVE ADS", {pal::kGreen, Icon::Video, 34});
    // The cross is a sibling of the icon, placed 14 right of and 14 below the icon's own position.
    // Taking that position from the icon keeps the two together wherever button puts it, provided
    // both are anchored at the centre.
    SceneObject& cross =
        element(*removeAds.icon->object().parent(), "cross", kCentre,
                removeAds.icon->object().getComponent<UiRect>()->anchoredPosition + Vec2{14, -14}, {30, 30});
    picture(cross, Sprite::circle(pal::kRed));
    picture(element(cross, "x", kCentre, {0, 0}, {20, 20}), Sprite::ofIcon(Icon::Cross, pal::kWhite));
    removeAds.button->bind(settings, "buyAdRemoval");
    settings.removeAdsButton = removeAds.root;
    // Tied to the popup and not to the root: the root stays active, so only the popup's showing
    // marks the moment it opens.
    focusOnShow(popup, close.button);
    return settings;
}

}  // namespace app::ui
