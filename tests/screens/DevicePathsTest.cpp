// Every way through the screens, walked with each kind of device as a person holds it: the
// mouse, a finger, the keyboard (Tab walks the focus, Enter presses, Esc is the settings
// button) and a gamepad (the d-pad moves the focus, A presses, start, back and B are the
// settings button). Everything goes in through the Input's injection calls, as the window's
// events do, so what a player cannot reach fails here.
#include "screens/ScreenFixture.h"

#include <cmath>
#include <functional>

#include "platform/input/Input.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "support/Tuning.h"

namespace {

using platform::Button;
using platform::Input;
using platform::Key;
using platform::PadAxis;
using platform::PadButton;
using platform::Vec2;

// Mouse and Touch act at a position on the screen, while Keys and Pad must first bring the focus
// onto a button; press() and settingsButton() branch on that difference.
enum class Device { Mouse, Touch, Keys, Pad };
const char* nameOf(Device d) {
    switch (d) {
        case Device::Mouse: return "mouse";
        case Device::Touch: return "touch";
        case Device::Keys: return "keyboard";
        case Device::Pad: return "gamepad";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new device is left without a name.
    return "?";
}
// The tests that cover all devices loop over this array, so a new enumerator is walked only once
// it is added here too.
constexpr Device kDevices[] = {Device::Mouse, Device::Touch, Device::Keys, Device::Pad};

// Call start() before anything else here: the helpers go through `game`, and `device` and `pad`
// get their values for the walk there. One test starts several games in turn, so a reference taken
// from input() or uiSystem() must not be kept across a start().
struct DevicePaths : ScreenFixture {
    Device device = Device::Mouse;
    // The id that connectVirtualGamepad() returns, passed to each pad injection; -1 until start()
    // has run.
    int pad = -1;

    // Gives each walk a new game, so nothing a previous walk opened or pressed carries over. The
    // order matters: input() reads `game`, and ui.lookArea is read only after build(). The virtual
    // pad is connected for every device, so mouse, touch and keyboard walks also run with a
    // gamepad present. The closing step runs one frame before the first input.
    void start(Device d) {
        game = std::make_unique<platform::Game>(MatchFixture::quiet());
        device = d;
        build();
        pad = input().connectVirtualGamepad();
        look->setLookArea(ui.lookArea);
        step();
    }
    Input& input() { return game->slot<Input>(); }
    platform::UiSystem& uiSystem() { return game->slot<platform::UiSystem>(); }

    // The point is in the same coordinates that the injection calls take, with y growing upwards.
    // A widget without a frame fails the test but does not end the walk, which goes on with the
    // default frame.
    Vec2 centre(const platform::Widget& w) {
        platform::UiFrame f;
        EXPECT_TRUE(w.frame(f)) << w.object().name();
        return f.screenBounds().center();
    }
    // Press and release both go in before the single step, so one frame has to notice a key that
    // is already up again. The effect can be checked as soon as this returns.
    void tapKey(Key k) {
        input().injectKey(k, true);
        input().injectKey(k, false);
        step();
    }
    void tapPad(PadButton b) {
        input().injectPadButton(pad, b, true);
        input().injectPadButton(pad, b, false);
        step();
    }
    /// Moves the keyboard or pad focus onto `target`, as a player would; false when it never gets there.
    bool focusOn(const Button& target) {
        // The focus is looked at before each move, so a target that already has it costs no input.
        // The bound of 24 ends the search when the focus circles or sticks without reaching the
        // target; the caller then gets false.
        for (int i = 0; i < 24; ++i) {
            const platform::Widget* now = uiSystem().focused();
            if (now == &target) return true;
            if (device == Device::Keys) {
                tapKey(Key::Tab);
                continue;
            }
            // As a player does: first to the target's row, then along it.
            const Vec2 d = now ? centre(target) - centre(*now) : Vec2{0, 1};
            // A target 200 right and 100 up gives d = (200, 100): 100 is over 40, so DpadUp. Once
            // the focus is in a row only 10 away, d = (200, 10) counts as the same row and gives
            // DpadRight. With nothing focused, d = (0, 1) stays under 40 and has no x above 0, so
            // the press is DpadLeft.
            tapPad(std::fabs(d.y) > 40 ? (d.y > 0 ? PadButton::DpadUp : PadButton::DpadDown)
                                       : (d.x > 0 ? PadButton::DpadRight : PadButton::DpadLeft));
        }
        return false;
    }
    /// Presses `b` with the device of this walk.
    void press(Button& b) {
        // Worked out for every device, so a button without a frame fails the test even when the
        // keyboard or pad can focus it.
        const Vec2 at = centre(b);
        switch (device) {
            case Device::Mouse: input().injectClick(at); break;
            case Device::Touch:
                // Finger 3 stays clear of fingers 1 and 2, which hold the stick and the view in
                // the move-and-look test.
                input().injectFingerDown(3, at);
                input().injectFingerUp(3, at);
                break;
            case Device::Keys:
                // A failed ASSERT returns from press() only: the failure is recorded, Enter is not
                // sent, no frame is stepped here, and the calling walk continues.
                ASSERT_TRUE(focusOn(b)) << b.object().parent()->name() << " is out of the keyboard's reach";
                input().injectKey(Key::Enter, true);
                input().injectKey(Key::Enter, false);
                break;
            case Device::Pad:
                ASSERT_TRUE(focusOn(b)) << b.object().parent()->name() << " is out of the gamepad's reach";
                input().injectPadButton(pad, PadButton::A, true);
                input().injectPadButton(pad, PadButton::A, false);
                break;
        }
        // One frame handles the input, so callers can check the outcome right after press().
        step();
    }
    /// The settings button: a click or a tap on the gear, Esc, the pad's start.
    void settingsButton() {
        // Keys and pad have a direct button for this and need no focus, so it works wherever the
        // focus is; mouse and touch have to hit the gear itself.
        if (device == Device::Keys)
            tapKey(Key::Escape);
        else if (device == Device::Pad)
            tapPad(PadButton::Start);
        else
            press(*ui.settingsButton);
    }

    // `root` is dereferenced, so it must not be null. Inside press() the local `at` hides this
    // method.
    Button& at(platform::SceneObject* root, const std::string& path) { return buttonAt(*root, path); }
    void startHiderMatch() {
        // Goes straight into a match without the lobby or the tutorial. The hiders must exist
        // before front() is taken, and the tuning and the player's character are set before
        // startMatch().
        addHiders(6);
        testsupport::tune(*gm, [](MatchTuning& t) { t.hidersSpared = 2; });
        gm->setPlayerCharacter(gm->hiders().front());
        gm->playerCharacter()->inMatch = true;
        gm->startMatch();
        step();
    }
};

TEST_F(DevicePaths, EveryScreenIsWalkedWithEachDevice) {
    struct Path {
        const char* name;
        // The walk gets the fixture as an argument because the lambdas capture nothing. An ASSERT
        // inside one ends that walk alone; the loop goes on to the next path.
        std::function<void(DevicePaths&)> walk;
    };
    const Path paths[] = {
        {"hide, its tutorial, the match",
         [](DevicePaths& t) {
             t.press(t.at(t.ui.lobbyRoot, "typePlay/btnHide"));
             // Fatal, because the next press needs the tutorial card to be showing.
             ASSERT_TRUE(t.ui.tutorialRoot->activeSelf());
             t.press(t.at(t.ui.tutorialRoot, "card/btnOK"));
             EXPECT_EQ(t.profile().hiderTutorialSeen, 1);
             EXPECT_EQ(t.shownScreen(), ScreenId::Match);
             EXPECT_FALSE(t.gm->playerIsSeeker());
         }},
        {"the pink monster, its tutorial, the match",
         [](DevicePaths& t) {
             t.press(t.at(t.ui.lobbyRoot, "typePlay/btnSeekPink"));
             ASSERT_TRUE(t.ui.tutorialRoot->activeSelf());
             t.press(t.at(t.ui.tutorialRoot, "card/btnOK"));
             EXPECT_EQ(t.shownScreen(), ScreenId::Match);
             EXPECT_TRUE(t.gm->playerIsSeeker());
             EXPECT_FALSE(t.gm->blueSeekerChosen());
         }},
        {"the blue monster",
         [](DevicePaths& t) {
             // Marked as seen beforehand, so the button leads directly to the match; the pink path
             // covers the tutorial on the way.
             t.profile().seekerTutorialSeen = 1;
             t.press(t.at(t.ui.lobbyRoot, "typePlay/btnSeek"));
             EXPECT_EQ(t.shownScreen(), ScreenId::Match);
             EXPECT_TRUE(t.gm->blueSeekerChosen());
         }},
        {"the invisible start asks for a video",
         [](DevicePaths& t) {
             t.press(t.at(t.ui.lobbyRoot, "typePlay/btnStartInvisible"));
             // A set callback is the sign that a video was asked for; the walk does not run the
             // reward.
             EXPECT_TRUE(t.ads->rewardCallback);
         }},
        {"settings in a match: pause, a toggle, the outline, resume",
         [](DevicePaths& t) {
             t.startHiderMatch();
             t.settingsButton();
             ASSERT_TRUE(t.ui.settings->isOpen);
             EXPECT_EQ(t.game->time().timeScale, 0);
             // These presses come while timeScale is 0, so the popup has to take input and change
             // the profile in a paused game.
             for (const char* name : {"btnSound", "btnMusic", "btnVibrate"})
                 t.press(t.at(t.ui.settingsRoot, std::string("popupSetting/card/") + name));
             EXPECT_EQ(t.profile().soundOff, 1);
             EXPECT_EQ(t.profile().musicOff, 1);
             EXPECT_EQ(t.profile().vibrationOff, 1);
             // Mouse and touch close with the popup's own button; keys and pad use the same button
             // that opened it, which therefore has to work as a toggle.
             if (t.device == Device::Mouse || t.device == Device::Touch)
                 t.press(t.at(t.ui.settingsRoot, "popupSetting/card/btnClose"));
             else
                 t.settingsButton();
             EXPECT_FALSE(t.ui.settings->isOpen);
             EXPECT_EQ(t.game->time().timeScale, 1);
             // Read first and compared afterwards, so the check holds whichever way the outlines
             // start.
             const bool outline = t.gm->outlinesShown();
             t.press(t.at(t.ui.matchHudRoot, "btnOutline"));
             EXPECT_NE(t.gm->outlinesShown(), outline);
         }},
        {"the speed boost asks for a video",
         [](DevicePaths& t) {
             t.startHiderMatch();
             t.press(t.at(t.ui.matchHudRoot, "btnSpeedUp"));
             EXPECT_TRUE(t.ads->rewardCallback);
             EXPECT_EQ(t.game->time().timeScale, 1) << "no video ready: refused, the match runs on";
         }},
        {"win: the spin, then next level",
         [](DevicePaths& t) {
             t.startHiderMatch();
             // Shown directly, so the walk does not have to win the match; the step runs a frame
             // before the first button is pressed.
             t.panel->show(ScreenId::Win);
             t.step();
             t.press(t.at(t.ui.winRoot, "spin/btnSpin"));
             EXPECT_TRUE(t.ads->rewardCallback);
             // Read after the spin, so the count must rise by exactly one from btnNextLevel alone.
             const int level = t.profile().levelsPassed;
             t.press(t.at(t.ui.winRoot, "btnNextLevel"));
             EXPECT_EQ(t.shownScreen(), ScreenId::Lobby);
             EXPECT_EQ(t.profile().levelsPassed, level + 1);
         }},
        {"win: replay",
         [](DevicePaths& t) {
             t.startHiderMatch();
             t.panel->show(ScreenId::Win);
             t.step();
             t.press(t.at(t.ui.winRoot, "btnReplay"));
             EXPECT_EQ(t.shownScreen(), ScreenId::Lobby);
         }},
        {"lose: skip and booster ask for videos, replay goes back",
         [](DevicePaths& t) {
             t.startHiderMatch();
             t.panel->show(ScreenId::Lose);
             t.step();
             t.press(t.at(t.ui.loseRoot, "offers/btnSkipLevel"));
             EXPECT_TRUE(t.ads->rewardCallback);
             // Cleared so that btnItem has to set it again; the callback left by btnSkipLevel
             // would otherwise satisfy the next check.
             t.ads->rewardCallback = nullptr;
             t.press(t.at(t.ui.loseRoot, "offers/btnItem"));
             EXPECT_TRUE(t.ads->rewardCallback);
             t.press(t.at(t.ui.loseRoot, "btnReplay"));
             EXPECT_EQ(t.shownScreen(), ScreenId::Lobby);
         }},
    };
    // Every path runs once per device, each in a new game. The hide path depends on this: it sets
    // hiderTutorialSeen to 1, yet expects the tutorial again on the next device.
    for (Device d : kDevices)
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(nameOf(d)) + ": " + p.name);
            start(d);
            p.walk(*this);
        }
}

TEST_F(DevicePaths, KeysAndThePadOpenTheSettingsWhereverThePlayerIs) {
    struct Case {
        const char* name;
        std::function<void(DevicePaths&)> open;
    };
    const Case cases[] = {
        {"Esc", [](DevicePaths& t) { t.tapKey(Key::Escape); }},
        {"start", [](DevicePaths& t) { t.tapPad(PadButton::Start); }},
        {"back", [](DevicePaths& t) { t.tapPad(PadButton::Back); }},
        {"B", [](DevicePaths& t) { t.tapPad(PadButton::B); }},
    };
    for (const Case& c : cases) {
        // Esc is tried in this setup too, since tapKey() does not look at `device`.
        start(Device::Pad);
        startHiderMatch();
        c.open(*this);
        EXPECT_TRUE(ui.settings->isOpen) << c.name;
        c.open(*this);
        EXPECT_FALSE(ui.settings->isOpen) << c.name << " closes it again";
    }
}

TEST_F(DevicePaths, AScreenThatOpensFocusesItsMainButtonForKeysAndThePadOnly) {
    for (Device d : kDevices) {
        start(d);
        startHiderMatch();
        // Each device is used just before the screen opens, so it is the latest one in use when
        // the focus is decided.
        if (d == Device::Keys) tapKey(Key::W);  // walking with the keys
        if (d == Device::Pad) tapPad(PadButton::X);
        if (d == Device::Mouse || d == Device::Touch) press(at(ui.matchHudRoot, "btnOutline"));
        panel->show(ScreenId::Win);
        step();
        const bool keys = d == Device::Keys || d == Device::Pad;
        // Compares two booleans: keys and pad must have btnNextLevel focused, mouse and touch must
        // not.
        EXPECT_EQ(uiSystem().focused() == &at(ui.winRoot, "btnNextLevel"), keys) << nameOf(d);
    }
}

TEST_F(DevicePaths, EachDeviceMovesAndLooksAtOnce) {
    struct Case {
        Device device;
        std::function<void(DevicePaths&, bool hold)> moveAndLook;  // hold: start, else let go
    };
    const Case cases[] = {
        {Device::Touch,
         [](DevicePaths& t, bool hold) {
             // Two fingers: the left thumb on the stick, the right one dragging on the view.
             const Vec2 stick = t.centre(*t.ui.joystick);
             // Both fingers stay down across the steps that follow, until the call with hold false
             // lifts the same ids where they stopped.
             if (hold) {
                 t.input().injectFingerDown(1, stick);
                 t.input().injectFingerMove(1, stick + Vec2{0, 80});
                 t.input().injectFingerDown(2, {900, 400});
                 t.input().injectFingerMove(2, {960, 400});
             } else {
                 t.input().injectFingerUp(1, stick + Vec2{0, 80});
                 t.input().injectFingerUp(2, {960, 400});
             }
         }},
        {Device::Mouse,
         [](DevicePaths& t, bool hold) {
             // With a mouse the player walks by keyboard, so this case holds W while the mouse
             // drags the view.
             t.input().injectKey(Key::W, hold);
             if (hold) {
                 // The button goes down before the move, which makes the move a drag of 60 to the
                 // right.
                 t.input().injectMouseButton(platform::MouseButton::Left, true, {900, 400});
                 t.input().injectMouseMove({960, 400});
             } else {
                 t.input().injectMouseButton(platform::MouseButton::Left, false, {960, 400});
             }
         }},
        {Device::Pad,
         [](DevicePaths& t, bool hold) {
             // An axis keeps its value until it is set again, so letting go means sending 0.
             t.input().injectPadAxis(t.pad, PadAxis::LeftY, hold ? 1.0f : 0.0f);
             t.input().injectPadAxis(t.pad, PadAxis::RightX, hold ? 1.0f : 0.0f);
         }},
    };
    for (const Case& c : cases) {
        start(c.device);
        startHiderMatch();
        const float yaw = look->character->eulerAngles().y;
        c.moveAndLook(*this, true);
        // The stick is checked after one frame and the turn after a second one, with the input
        // still held. The yaw was read before the hold, so any turn counts from there.
        step();
        EXPECT_GT(ui.joystick->vertical(), 0.5f) << nameOf(c.device);
        step();
        EXPECT_GT(look->character->eulerAngles().y, yaw + 0.01f) << nameOf(c.device) << ": turned right";
        c.moveAndLook(*this, false);
        step();
        EXPECT_EQ(ui.joystick->direction(), Vec2{0}) << nameOf(c.device) << ": let go";
        EXPECT_FALSE(ui.lookArea->isDragging()) << nameOf(c.device);
    }
}

TEST_F(DevicePaths, TheSensitivitySliderStepsWithKeysAndThePadDuringAMatch) {
    for (Device d : {Device::Keys, Device::Pad}) {
        start(d);
        startHiderMatch();  // the arrows move the player until the popup covers the stick
        settingsButton();
        platform::Slider& slider = *ui.settings->sensitivitySlider;
        const float before = slider.value();
        // focusOn() takes a Button, so the slider has its own search with the same bound; the pad
        // goes down through the popup's rows.
        for (int i = 0; i < 24 && uiSystem().focused() != &slider; ++i) {
            if (d == Device::Keys)
                tapKey(Key::Tab);
            else
                tapPad(PadButton::DpadDown);
        }
        // Fatal, because the Right press below would otherwise go to another widget.
        ASSERT_EQ(uiSystem().focused(), &slider) << nameOf(d);
        if (d == Device::Keys)
            tapKey(Key::Right);
        else
            tapPad(PadButton::DpadRight);
        EXPECT_GT(slider.value(), before) << nameOf(d);
        EXPECT_EQ(ui.settings->sensitivityLabel->text, SettingsPopup::formatSensitivity(slider.value()));
    }
}

}  // namespace
