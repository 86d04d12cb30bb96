// The lobby's side choice and tutorials, and the settings popup.
#include "screens/ScreenFixture.h"

#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Display.h"
#include "platform/sdk/Purchases.h"
#include "platform/ui/UiSystem.h"
#include "support/Tuning.h"

namespace {

// Presses go to the lobby's own buttons, found by path under typePlay, so a button that is renamed
// or moved breaks these tests at the lookup. What a press did is then read from the active flags,
// the shown screen, the match manager and the saved preferences.
struct LobbyTest : ScreenFixture {
    platform::Button& lobbyButton(const char* name) { return buttonAt(*ui.lobbyRoot, std::string("typePlay/") + name); }
    // Three flags have to agree. The root and the page are switched separately, so an active page
    // under an inactive root does not count, and a lobby root that is still active means the
    // tutorial did not replace the lobby.
    bool tutorialShows(platform::SceneObject* page) const {
        return ui.tutorialRoot->activeSelf() && page->activeSelf() && !ui.lobbyRoot->activeSelf();
    }
};

TEST_F(LobbyTest, EachSidesTutorialShowsUntilItIsConfirmedOnce) {
    build();
    TutorialScreen& tutorial = *ui.tutorial;

    // Fresh profile, hide: the hider's page first, then the match.
    lobbyButton("btnHide").click();
    // The press must stop at the tutorial page. The match may not run and the seen flag may not be
    // stored until btnOK is clicked, which does both and also brings up the Match screen.
    EXPECT_TRUE(tutorialShows(tutorial.hiderPage.get()));
    EXPECT_FALSE(tutorial.seekerPage->activeSelf());
    EXPECT_FALSE(gm->matchRunning());
    buttonAt(*ui.tutorialRoot, "card/btnOK").click();
    EXPECT_EQ(game->prefs().getInt("isFirstWorker"), 1);
    EXPECT_FALSE(ui.tutorialRoot->activeSelf());
    EXPECT_TRUE(gm->matchRunning());
    EXPECT_EQ(shownScreen(), ScreenId::Match);

    // Back in the lobby: hide starts at once; seek still wants its own tutorial, after the
    // level was reloaded for the seeker.
    panel->show(ScreenId::Lobby);
    EXPECT_TRUE(ui.lobby->sideChoice->activeSelf());
    // No btnOK this time: isFirstWorker is already 1, so the same button leads straight to the
    // match. The seeker's flag is separate and still unset, which is why btnSeek below stops at a
    // page of its own.
    lobbyButton("btnHide").click();
    EXPECT_EQ(shownScreen(), ScreenId::Match);
    panel->show(ScreenId::Lobby);
    // The label already names the current level, so it is emptied first. Finding LEVEL 1 in it
    // afterwards proves that the level was loaded again and that the text is not a leftover.
    ui.levelLabel->text.clear();
    lobbyButton("btnSeek").click();
    EXPECT_EQ(ui.levelLabel->text, "LEVEL 1") << "reloaded for the seeker side";
    EXPECT_TRUE(gm->playerIsSeeker());
    EXPECT_TRUE(gm->blueSeekerChosen());
    EXPECT_TRUE(tutorialShows(tutorial.seekerPage.get()));
    EXPECT_FALSE(tutorial.hiderPage->activeSelf());
    buttonAt(*ui.tutorialRoot, "card/btnOK").click();
    EXPECT_EQ(game->prefs().getInt("isFirstGrubble"), 1);
    EXPECT_EQ(shownScreen(), ScreenId::Match);
}

TEST_F(LobbyTest, EscLeavesATutorialForTheLobbyWithTheTutorialStillUnseen) {
    build();
    // Both sides run on one build. The second pass can press its button only if Esc really brought
    // the first pass back to the lobby, and its tutorial opens only while its seen flag is still
    // 0.
    for (const char* side : {"btnHide", "btnSeek"}) {
        lobbyButton(side).click();
        ASSERT_TRUE(ui.tutorialRoot->activeSelf()) << side;
        ui.levelLabel->text.clear();
        // Press and release go in before the single step, so one frame handles the whole key
        // stroke and no key stays down for the next side.
        game->slot<platform::Input>().injectKey(platform::Key::Escape, true);
        game->slot<platform::Input>().injectKey(platform::Key::Escape, false);
        step();
        EXPECT_FALSE(ui.tutorialRoot->activeSelf()) << side;
        EXPECT_TRUE(ui.lobby->sideChoice->activeSelf()) << side << ": the choice of side again";
        // This matters for btnSeek, which makes the player a seeker before the tutorial is
        // confirmed. Leaving by Esc has to undo that choice; for btnHide the side never changed.
        EXPECT_FALSE(gm->playerIsSeeker()) << side << ": the lobby's level is the hider's";
        EXPECT_FALSE(gm->matchRunning());
        EXPECT_FALSE(ui.settings->isOpen) << side << ": back one step, not the settings";
    }
    EXPECT_EQ(game->prefs().getInt("isFirstWorker"), 0);
    EXPECT_EQ(game->prefs().getInt("isFirstGrubble"), 0);
}

TEST_F(LobbyTest, SeekButtonsChooseTheMonstersColour) {
    struct Case {
        const char* button;
        bool blue;
    };
    for (const Case c : {Case{"btnSeek", true}, Case{"btnSeekPink", false}}) {
        game = std::make_unique<platform::Game>(MatchFixture::quiet());
        build();
        profile().seekerTutorialSeen = 1;
        // The opposite colour is set first, so the click itself must change it. Without this, a
        // button that ignored the colour could pass on whatever value was there before.
        gm->chooseBlueSeeker(!c.blue);
        lobbyButton(c.button).click();
        EXPECT_TRUE(gm->playerIsSeeker()) << c.button;
        EXPECT_EQ(gm->blueSeekerChosen(), c.blue) << c.button;
        EXPECT_EQ(shownScreen(), ScreenId::Match) << c.button;
        EXPECT_EQ(count("PLAY_GRUBBLE_LEVEL_001"), 1) << c.button;
    }
}

TEST_F(LobbyTest, HideAfterChoosingASeekerColourStillAsksForTheHidersTutorial) {
    build();
    profile().seekerTutorialSeen = 1;  // the seeker's tutorial was seen, not the hider's
    // The call is made directly, with no button pressed. It must leave the player a hider and open
    // the hider's page even though seekerTutorialSeen is 1, so one side's flag may not stand in
    // for the other's.
    ui.lobby->chooseSeekerColour(false);
    EXPECT_FALSE(gm->playerIsSeeker());
    EXPECT_TRUE(tutorialShows(ui.tutorial->hiderPage.get()));
}

struct SettingsTest : ScreenFixture {
    SettingsPopup& settings() { return *ui.settings; }
    platform::Button& popupButton(const std::string& name) {
        return buttonAt(*ui.settingsRoot, "popupSetting/card/" + name);
    }
    platform::AudioSource* click() { return sounds->clickSource.get(); }
};

TEST_F(SettingsTest, TogglesTurnOneOnAndAnythingElseOffAndSaveAtOnce) {
    // Pointers to members let one loop check three switches that differ only in their data: the
    // button, the preference key, the profile field, the icon and its two sprites. The fields are
    // "off" flags, so 0 means on.
    struct Setting {
        const char* button;
        const char* key;
        int PlayerProfile::Profile::*field;
        platform::Ref<platform::Image> SettingsPopup::*image;
        platform::Sprite SettingsPopup::*on;
        platform::Sprite SettingsPopup::*off;
    };
    const Setting all[] = {
        {"btnVibrate", "settingRung", &PlayerProfile::Profile::vibrationOff, &SettingsPopup::vibrationIcon,
         &SettingsPopup::vibrationOnSprite, &SettingsPopup::vibrationOffSprite},
        {"btnSound", "settingSound", &PlayerProfile::Profile::soundOff, &SettingsPopup::soundIcon,
         &SettingsPopup::soundOnSprite, &SettingsPopup::soundOffSprite},
        {"btnMusic", "settingMusic", &PlayerProfile::Profile::musicOff, &SettingsPopup::musicIcon,
         &SettingsPopup::musicOnSprite, &SettingsPopup::musicOffSprite},
    };
    // The saved value, then the value expected after the first and the second press. The rule is
    // that 1 becomes 0 and anything else becomes 1. From 2, the first press stores 1 and the icon
    // stays off; the second stores 0 and the icon turns on.
    struct Start {
        int value;
        int first, second;
    };
    for (const Setting& s : all)
        for (const Start st : {Start{0, 1, 0}, Start{1, 0, 1}, Start{2, 1, 0}}) {
            SCOPED_TRACE(std::string(s.key) + " from " + std::to_string(st.value));
            game = std::make_unique<platform::Game>(MatchFixture::quiet());
            build();
            // The value is written after build(), so applySavedSettings() is called to bring the
            // icon into line with it before the first check.
            profile().set(s.field, st.value);
            settings().applySavedSettings();
            SettingsPopup& m = settings();
            EXPECT_EQ((m.*s.image)->sprite, st.value == 0 ? m.*s.on : m.*s.off) << "a saved 2 reads as off";
            settings().toggleOpen();
            step();
            for (int expected : {st.first, st.second}) {
                popupButton(s.button).click();
                EXPECT_EQ(profile().*s.field, expected);
                EXPECT_EQ(game->prefs().getInt(s.key), expected);
                EXPECT_EQ((m.*s.image)->sprite, expected == 0 ? m.*s.on : m.*s.off);
                // Music is the one switch here with a lasting sound to look at, so its source has
                // to start or stop with the press itself, with no step in between.
                if (s.field == &PlayerProfile::Profile::musicOff) {
                    EXPECT_EQ(sounds->musicSource->isPlaying(), expected == 0);
                }
                // The value after the press decides about the click. For btnSound starting from 0,
                // the first press sets soundOff to 1 and stays silent, while the second sets it
                // back to 0 and is heard.
                EXPECT_EQ(playedNow(click()), profile().soundOff == 0) << "a click only with sound on";
                step();
            }
        }
}

TEST_F(SettingsTest, PopupPausesTheGameAndStoresTheSensitivityOnlyWhenItCloses) {
    build();
    // A stored sensitivity of 0 stands for "not chosen yet", and the popup then proposes the tuned
    // default. Since 8.25 is tuned after build(), the popup must read the tuning when it opens and
    // not earlier.
    testsupport::tune(*gm, [](MatchTuning& t) { t.defaultLookSensitivity = 8.25f; });
    settings().toggleOpen();
    EXPECT_TRUE(settings().isOpen);
    EXPECT_TRUE(settings().popupWindow->activeSelf());
    EXPECT_EQ(game->time().timeScale, 0);
    EXPECT_FLOAT_EQ(settings().sensitivitySlider->value(), 8.25f) << "a fresh profile proposes the default";
    EXPECT_EQ(settings().sensitivityLabel->text, "8.3");

    settings().sensitivitySlider->setValue(12.5f);
    EXPECT_EQ(settings().sensitivityLabel->text, "12.5");
    EXPECT_EQ(profile().lookSensitivity, 0);
    EXPECT_EQ(game->prefs().getFloat("sensivitePlayer"), 0) << "nothing stored while open";

    // Esc presses the settings button, which closes the popup.
    game->slot<platform::Input>().injectKey(platform::Key::Escape, true);
    // The time scale is still 0 in this step, so reading the key and closing the popup may not
    // depend on scaled time. Otherwise a paused game could never be resumed with Esc.
    step();
    EXPECT_FALSE(settings().isOpen);
    EXPECT_FALSE(settings().popupWindow->activeSelf());
    EXPECT_EQ(game->time().timeScale, 1);
    EXPECT_FLOAT_EQ(profile().lookSensitivity, 12.5f);
    EXPECT_FLOAT_EQ(game->prefs().getFloat("sensivitePlayer"), 12.5f);

    // The profile now holds 12.5 and no longer 0, so the slider takes the stored value and leaves
    // the tuned 8.25 aside.
    settings().toggleOpen();
    EXPECT_FLOAT_EQ(settings().sensitivitySlider->value(), 12.5f) << "the stored value comes back";
}

TEST_F(SettingsTest, DisplayAndVolumeOptionsApplyAtOnceAndLeaveTheProfileAlone) {
    build();
    settings().toggleOpen();
    auto& uiSystem = game->slot<platform::UiSystem>();
    auto& display = game->slot<platform::Display>();
    auto& audio = game->slot<platform::AudioSystem>();
    // Plain auto makes a copy, so later writes cannot change the snapshot. It is compared while
    // the popup is still open, because closing stores the sensitivity and would make the two
    // differ for a reason that has nothing to do with these options.
    const auto valuesBefore = game->prefs().values();

    const char* scales[] = {"UI 90%", "UI 80%", "UI 70%", "UI 100%"};
    // Four presses go once round the ring: 90, 80, 70, then from the smallest back to 100. The
    // antialiasing loop below does the same from 4X, passing through OFF after 8X.
    for (const char* want : scales) {
        popupButton("btnUiScale").click();
        EXPECT_EQ(settings().uiScaleLabel->text, want);
        EXPECT_FLOAT_EQ(uiSystem.uiScale(), display.settings().uiScale) << want << ": the UI follows at once";
    }
    EXPECT_EQ(settings().antialiasingLabel->text, "AA 4X");
    for (const char* want : {"AA 8X", "AA OFF", "AA 2X", "AA 4X"}) {
        popupButton("btnAntialiasing").click();
        EXPECT_EQ(settings().antialiasingLabel->text, want);
    }
    // The starting state is read and not assumed, so the check holds for either default: the press
    // must flip it and the label must name the new state.
    const bool vsync = display.settings().vsync;
    popupButton("btnVsync").click();
    EXPECT_NE(display.settings().vsync, vsync);
    EXPECT_EQ(settings().vsyncLabel->text, vsync ? "VSYNC OFF" : "VSYNC ON");

    settings().musicVolumeSlider->setValue(0.25f);
    settings().effectsVolumeSlider->setValue(0.5f);
    EXPECT_FLOAT_EQ(audio.volume(platform::AudioChannel::Music), 0.25f);
    EXPECT_FLOAT_EQ(audio.volume(platform::AudioChannel::Effects), 0.5f);
    EXPECT_FLOAT_EQ(display.settings().musicVolume, 0.25f);
    // Volume and the on/off switch are independent: moving the music slider to 0.25 changes the
    // display settings and the audio channel but may not touch musicOff.
    EXPECT_EQ(profile().musicOff, 0) << "the switches keep their own meaning";
    EXPECT_EQ(game->prefs().values(), valuesBefore) << "kept in settings.json, not in the profile";
}

TEST_F(SettingsTest, SensitivityReadsWithAtMostOneDecimal) {
    struct Case {
        float value;
        const char* text;
    };
    // Rounding is to the nearest tenth with halves going up, and a zero decimal is dropped. So
    // 0.25 reads 0.3 and 0.96 reads 1. The float 0.35f lies slightly below 0.35 and must still
    // read 0.4, which formatting its exact value with one decimal would not give.
    for (const Case c : {Case{2.5f, "2.5"}, Case{3, "3"}, Case{0.25f, "0.3"}, Case{0.35f, "0.4"}, Case{1.0f, "1"},
                         Case{0.96f, "1"}, Case{0.04f, "0"}, Case{0.1f, "0.1"}})
        EXPECT_EQ(SettingsPopup::formatSensitivity(c.value), c.text) << c.value;
}

TEST_F(SettingsTest, RemovingAdsHidesTheButtonAndTheBanner) {
    build();
    run(1);  // the banner has loaded and shows
    auto& network = game->slot<platform::AdNetwork>();
    // The banner has to be up first, or the last check, that it is gone, would prove nothing.
    ASSERT_TRUE(network.bannerShowing(ads->bannerAdUnitId));

    using platform::PurchaseStatus;
    // The product is the consumable kind that would be granted, so the status alone blocks it
    // here. The success further down fails on the kind instead. Between them they show that a
    // grant needs both.
    settings().onPurchaseDone(PurchaseStatus::Failure, "cancelled",
                              {"removeads", platform::ProductKind::Consumable, "", ""});
    EXPECT_TRUE(settings().removeAdsButton->activeSelf());
    const auto lines = game->log().recentLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Buy product failed: cancelled") != l.npos; }));
    settings().onPurchaseDone(PurchaseStatus::Success, "", {"removeads", platform::ProductKind::NonConsumable, "", ""});
    EXPECT_EQ(ads->adsRemoved, 0) << "only the consumable kind grants";

    // Bought through the purchase dialog.
    settings().toggleOpen();
    popupButton("btnRemoveAds").click();
    step();
    auto& purchases = game->slot<platform::Purchases>();
    ASSERT_TRUE(purchases.dialogShowing());
    purchases.pressBuy();
    step();
    EXPECT_EQ(ads->adsRemoved, 1);
    EXPECT_EQ(game->prefs().getInt("removeAds"), 1);
    EXPECT_FALSE(settings().removeAdsButton->activeSelf());
    EXPECT_FALSE(network.bannerShowing(ads->bannerAdUnitId));
}

}  // namespace
