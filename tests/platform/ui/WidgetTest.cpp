/*
 * Drives buttons, sliders, joysticks, drag areas and image fills through a headless game, checking
 * how each reacts to input. Tests place elements on the fixture's canvas, queue input with the
 * inject calls and then call step(), after which widget state, callbacks and focus are asserted.
 * Several events queued before one step are expected to count in the order they were injected, so
 * a press, a drag out and a release can share a frame. Keys and buttons stay down across steps
 * until a release is injected, which is why a second press of the same key is preceded by one.
 * Coordinates are screen pixels with y up, and the middle of the default screen is (640, 360).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

using namespace platform;
using platform::test::UiFixture;

namespace {

// Adds nothing to the fixture but a suite name. GoogleTest builds a new fixture for each test, so
// no canvas, focus or held key carries over from one to the next.
class Widgets : public UiFixture {};

/// A component with a named operation, as screens bind their buttons.
class Counter : public Behaviour<Counter> {
public:
    int presses = 0;
    // Starts at a value no test passes, so an operation that never ran can't be mistaken for one
    // called with its argument.
    int lastArg = -1;
    void Press() { ++presses; }
    void PressWith(int v) { lastArg = v; }
    // Maps the names given to Button::bind to member functions. The table holds member pointers
    // and no object, so one static table, built on the first call, serves the template's counter
    // and its copies alike.
    static const OperationTable& operationTable() {
        static const OperationTable t =
            OperationTable::of<Counter>({{"Press", &Counter::Press}, {"PressWith", &Counter::PressWith}});
        return t;
    }
};

// The button spans x 540 to 740 and y 310 to 410. The first case lets go at (730, 400), just
// inside, and the second at (790, 360), 50 pixels past the right edge.
TEST_F(Widgets, ButtonFiresOnReleaseInsideOnly) {
    SceneObject& o = element("play", {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& button = o.addComponent<Button>();
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    const Vec2 c{640, 360};

    struct Case {
        const char* what;
        Vec2 release;
        int expected;
    };
    const Case cases[] = {
        {"released inside", c + Vec2{90, 40}, 1},
        {"released outside", c + Vec2{150, 0}, 0},
    };
    for (const auto& k : cases) {
        clicks = 0;
        input.injectMouseButton(MouseButton::Left, true, c);
        step();
        EXPECT_TRUE(button.isPressed()) << k.what;
        EXPECT_EQ(clicks, 0) << k.what << ": nothing fires on the press";
        // The pointer is moved before it is released, as a real mouse would, so the button sees it
        // leave before the release arrives.
        input.injectMouseMove(k.release);
        input.injectMouseButton(MouseButton::Left, false, k.release);
        step();
        EXPECT_EQ(clicks, k.expected) << k.what;
        EXPECT_FALSE(button.isPressed()) << k.what;
    }

    // Off and back on before letting go still counts; a press that began elsewhere never does.
    clicks = 0;
    // Two whole gestures run in a single step. The first starts and ends on the button and gives
    // the one click; the second starts 400 pixels to the right and ends on it, giving none.
    // Looking only at the pointer's state at the end of the frame could not tell them apart.
    input.injectMouseButton(MouseButton::Left, true, c);
    input.injectMouseMove(c + Vec2{400, 0});
    input.injectMouseMove(c);
    input.injectMouseButton(MouseButton::Left, false, c);
    input.injectMouseButton(MouseButton::Left, true, c + Vec2{400, 0});
    input.injectMouseMove(c);
    input.injectMouseButton(MouseButton::Left, false, c);
    step();
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    // The count is not reset here, so it must stay at the 1 left by the gestures above.
    input.injectClick(c);
    step();
    EXPECT_EQ(clicks, 1) << "a disabled button ignores presses";
}

// A binding made on a template has to act on the component of the copy that was clicked. Were it
// tied to the object passed to bind, pressing a copy would change the template.
TEST_F(Widgets, BoundOperationsFollowATemplateCopy) {
    std::unique_ptr<SceneObject> tile = game.createTemplate("tile");
    tile->addComponent<UiRect>().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& own = tile->addComponent<Counter>();
    // Both bindings sit on one button, so a single click must run the two operations, the second
    // with the stored 7.
    tile->addComponent<Button>().bind(own, "Press").bind(own, "PressWith", 7);
    SceneObject& copy = game.instantiate(*tile, root);
    step();
    input.injectClick({640, 360});
    step();
    EXPECT_EQ(copy.getComponent<Counter>()->presses, 1);
    EXPECT_EQ(copy.getComponent<Counter>()->lastArg, 7);
    EXPECT_EQ(own.presses, 0) << "the template's own counter is not the copy's target";
}

TEST_F(Widgets, EscAndStartPressTheCancelButton) {
    SceneObject& o = element("settings", {1, 1}, {-60, -60}, {80, 80});
    auto& button = o.addComponent<Button>();
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    ui.setCancelButton(&button);
    const int pad = input.connectVirtualGamepad();
    // Escape is left down while Start is pressed in the next step: the held key must not count
    // again, so the two presses add up to exactly 2.
    input.injectKey(Key::Escape, true);
    step();
    input.injectPadButton(pad, PadButton::Start, true);
    step();
    EXPECT_EQ(clicks, 2);
    o.setActive(false);
    // Letting go first makes the next Escape a new press. Without it the count would stay at 2
    // because the key was already down, and the check on the hidden button would prove nothing.
    input.injectKey(Key::Escape, false);
    input.injectKey(Key::Escape, true);
    step();
    EXPECT_EQ(clicks, 2) << "a hidden settings button is not pressed";
}

TEST_F(Widgets, SliderClampsAndSnaps) {
    SceneObject& o = element("sensitivity", {0.5f, 0.5f}, {0, 0}, {400, 60});
    auto& s = o.addComponent<Slider>();
    struct Case {
        float min, max, step, in, expected;
    };
    // A step of 0 means no snapping. Otherwise the grid starts at the minimum: for 1..2 in steps
    // of 0.3 it is 1, 1.3, 1.6, 1.9, so 2.0 gives 1.9. With a step of 0.5, 4.37 is 8.74 steps and
    // rounds to 9, giving 4.5, while 4.2 is 8.4 steps and gives 4.0. An empty range gives its
    // single value, and NaN gives the minimum.
    const Case cases[] = {
        {0, 10, 0, 4.37f, 4.37f},  {0, 10, 0, -3, 0},        {0, 10, 0, 12, 10},           {0, 10, 0.5f, 4.37f, 4.5f},
        {0, 10, 0.5f, 4.2f, 4.0f}, {1, 2, 0.3f, 2.0f, 1.9f},  // the top is off the grid: the last grid value below it
        {1, 2, 0.3f, -5, 1},       {5, 5, 0, 7, 5},          {0, 10, 1, std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        s.minValue = c.min;
        s.maxValue = c.max;
        s.step = c.step;
        s.setValue(c.in);
        EXPECT_NEAR(s.value(), c.expected, 1e-5f) << c.min << ".." << c.max << " step " << c.step << " in " << c.in;
    }

    // Notified once per change, never for a value that snaps to the same one.
    s.minValue = 0;
    s.maxValue = 10;
    s.step = 1;
    // Set before the callback is attached, so this change is not recorded in seen.
    s.setValue(3);
    std::vector<float> seen;
    s.onValueChanged = [&](float v) { seen.push_back(v); };
    // 3.2 snaps back to the current 3 and stays silent; the 6 that follows is the one change
    // reported.
    s.setValue(3.2f);
    s.setValue(6);
    EXPECT_EQ(seen, std::vector<float>{6});

    // Pressing the far left end and dragging to the far right end.
    input.injectMouseButton(MouseButton::Left, true, {440, 360});
    step();
    EXPECT_EQ(s.value(), 0);
    // The track spans x 440 to 840, so 900 is past its end. The slider keeps following the drag
    // out there and holds at the maximum.
    input.injectMouseMove({900, 360});
    step();
    EXPECT_EQ(s.value(), 10);
}

TEST_F(Widgets, ImageFillIsHeldInRange) {
    auto& img = element("clock", {0.5f, 0.5f}, {0, 0}, {100, 100}).addComponent<Image>();
    // NaN fails every ordered comparison, so a clamp written with plain comparisons can let it
    // through. It has to come out as 0, an empty fill.
    const float cases[][2] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        img.setFillAmount(c[0]);
        EXPECT_EQ(img.fillAmount(), c[1]) << c[0];
    }
}

TEST_F(Widgets, JoystickFromKeysWithDiagonalsNormalised) {
    auto& stick = element("stick", {0, 0}, {200, 200}, {240, 240}).addComponent<Joystick>();
    struct Case {
        std::vector<Key> keys;
        Vec2 expected;
    };
    // W and D together point to (1, 1), of length 1.414; scaled back to length 1, each part is
    // about 0.7071. For W, Up and Right, counting up twice would give (1, 2) and so about (0.447,
    // 0.894), which the expected (d, d) rules out.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{Key::W}, {0, 1}},
        {{Key::Left}, {-1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::Down, Key::A}, {-d, -d}},
        {{Key::A, Key::D}, {0, 0}},               // opposite keys cancel
        {{Key::W, Key::Up, Key::Right}, {d, d}},  // a key and its arrow are one direction
        {{}, {0, 0}},
    };
    for (const auto& c : cases) {
        for (Key k : c.keys)
            input.injectKey(k, true);
        step();
        EXPECT_NEAR(stick.horizontal(), c.expected.x, 1e-5f) << c.keys.size();
        EXPECT_NEAR(stick.vertical(), c.expected.y, 1e-5f) << c.keys.size();
        // Each case lets go of its keys and steps once more, so the next one starts with none
        // held.
        for (Key k : c.keys)
            input.injectKey(k, false);
        step();
    }
}

TEST_F(Widgets, SticksReadKeysOnlyWhileShownAndHoverFollowsTheMouse) {
    // A stick first shown later, one hidden again, and a copy made from a template all read the
    // keys exactly while they are on screen.
    SceneObject& late = element("late", {0, 0}, {200, 200}, {240, 240});
    auto& lateStick = late.addComponent<Joystick>();
    late.setActive(false);
    SceneObject& shown = element("shown", {1, 0}, {-200, 200}, {240, 240});
    auto& shownStick = shown.addComponent<Joystick>();
    // Copied while the original is active and before any step has run, so the copy has to start
    // listening to the keys by itself.
    SceneObject& copy = game.instantiate(shown, shown.parent());
    auto& copyStick = *copy.getComponent<Joystick>();
    const auto pressW = [&] {
        input.injectKey(Key::W, true);
        step();
    };
    const auto releaseW = [&] {
        input.injectKey(Key::W, false);
        step();
    };
    pressW();
    EXPECT_EQ(lateStick.vertical(), 0) << "never shown yet";
    EXPECT_EQ(shownStick.vertical(), 1);
    EXPECT_EQ(copyStick.vertical(), 1) << "a copy reads the keys too";
    releaseW();
    late.setActive(true);
    // Swapped while W is up, so the next press is the first that either stick meets in its new
    // state.
    shown.setActive(false);
    pressW();
    EXPECT_EQ(lateStick.vertical(), 1) << "shown now";
    EXPECT_EQ(shownStick.vertical(), 0) << "hidden sticks let go and read nothing";
    releaseW();

    SceneObject& b = element("button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& button = b.addComponent<Button>();
    EXPECT_FALSE(button.isHovered()) << "no mouse seen yet";
    input.injectMouseMove({640, 360});
    step();
    EXPECT_TRUE(button.isHovered());
    input.injectMouseMove({100, 360});
    step();
    EXPECT_FALSE(button.isHovered());
    input.injectMouseMove({640, 360});
    step();
    // No step follows the hiding, so the hover must be gone at once rather than at the next
    // frame's update.
    b.setActive(false);
    EXPECT_FALSE(button.isHovered()) << "a hidden button is never hovered";
}

TEST_F(Widgets, JoystickFollowsADragAndStopsAtTheRim) {
    ui.setScreenSize({1920, 1080});  // scale 1.5: the stick's 90 units of travel are 135 pixels
    SceneObject& o = element("stick", {0, 0}, {200, 200}, {240, 240});
    auto& stick = o.addComponent<Joystick>();
    stick.radius = 90;
    // The anchor is also the point of the element that the position places, here its bottom-left
    // corner. The centre is therefore 200 + 120 = 320 units along each axis, or 480 pixels at
    // scale 1.5.
    const Vec2 base = centre(o);
    ASSERT_EQ(base, Vec2(480, 480));
    input.injectFingerDown(1, base);
    // 67.5 of the 135 pixels of travel is half a tilt.
    input.injectFingerMove(1, base + Vec2{67.5f, 0});
    step();
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick.vertical(), 0.0f, 1e-4f);

    // About 849 pixels from the base, far beyond the travel: the length is cut to 1 and the
    // direction kept, leaving about -0.7071 on each axis.
    input.injectFingerMove(1, base + Vec2{-600, -600});
    step();
    EXPECT_NEAR(glm::length(stick.direction()), 1.0f, 1e-4f) << "held at the rim";
    EXPECT_NEAR(stick.horizontal(), -std::sqrt(0.5f), 1e-4f);

    // The source pushed furthest wins: a light stick tilt loses to the dragged finger.
    const int pad = input.connectVirtualGamepad();
    input.injectPadAxis(pad, PadAxis::LeftX, 0.6f);
    step();
    EXPECT_NEAR(stick.horizontal(), -std::sqrt(0.5f), 1e-4f);

    input.injectFingerUp(1, base + Vec2{-600, -600});
    step();
    // The bound is loose because the stick's dead zone keeps its default here;
    // RightStickDragsAtItsSpeed sets it to 0 before checking an exact value.
    EXPECT_GT(stick.horizontal(), 0.4f) << "released: the pad's tilt is what is left";
    EXPECT_FALSE(stick.isHeld());
}

// A joystick keeps its finger while it wanders over a button; a second finger looks around.
TEST_F(Widgets, PressedWidgetKeepsItsPointerAndTwoFingersWorkAtOnce) {
    // Created first and stretched over the canvas, so the look area lies behind the stick and the
    // button and gets the touches that miss them.
    SceneObject& look = game.createObject("look", root);
    look.addComponent<UiRect>().stretch();
    auto& drag = look.addComponent<DragArea>();
    std::vector<Vec2> drags;
    drag.onDrag = [&](Vec2 delta) { drags.push_back(delta); };
    SceneObject& stickObject = element("stick", {0, 0}, {150, 150}, {240, 240});
    auto& stick = stickObject.addComponent<Joystick>();
    SceneObject& btn = element("boost", {0, 0}, {210, 500}, {120, 120});  // right above the stick
    auto& button = btn.addComponent<Button>();
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    input.injectFingerDown(1, centre(stickObject));
    input.injectFingerDown(2, {900, 400});  // on the look area
    // From (270, 270) straight up to (270, 560), the button's centre. With no sideways part, the
    // stick reads a full 1 vertically.
    input.injectFingerMove(1, centre(btn));
    input.injectFingerMove(2, {930, 380});
    step();
    EXPECT_EQ(ui.ownerOf(1), &stick);
    EXPECT_EQ(ui.ownerOf(2), &drag);
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-4f);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0], Vec2(30, -20)) << "screen pixels, y up";
    EXPECT_EQ(drag.frameDelta(), Vec2(30, -20));

    // Confirms that the button is what a new touch here would reach, so the missing click below
    // comes from the stick still owning the finger and not from a release that missed the button.
    ASSERT_EQ(ui.handlerAt(centre(btn)), &button);
    input.injectFingerUp(1, centre(btn));
    step();
    EXPECT_EQ(clicks, 0) << "the button never had the finger";
    EXPECT_EQ(stick.vertical(), 0.0f);
    EXPECT_EQ(drag.frameDelta(), Vec2(0)) << "a frame without drags";
    // frameDelta covers the last step alone, while takeDelta still holds the movement gathered
    // since it was last taken, so the earlier drag is there after an idle frame.
    EXPECT_EQ(drag.takeDelta(), Vec2(30, -20));
}

TEST_F(Widgets, RightStickDragsAtItsSpeed) {
    SceneObject& look = game.createObject("look", root);
    look.addComponent<UiRect>().stretch();
    auto& drag = look.addComponent<DragArea>();
    drag.stickSpeed = 600;
    // With no dead zone the 0.5 tilt arrives unchanged, and one frame moves 0.5 * 600 / 60 = 5
    // pixels.
    input.setStickDeadZone(0);
    const int pad = input.connectVirtualGamepad();
    input.injectPadAxis(pad, PadAxis::RightY, 0.5f);
    step();
    EXPECT_NEAR(drag.frameDelta().y, 0.5f * 600 * kDt, 1e-4f);
    EXPECT_EQ(drag.frameDelta().x, 0.0f);
}

TEST_F(Widgets, ArrowsMoveFocusAndEnterPresses) {
    auto& left = element("left", {0.5f, 0.5f}, {-200, 0}, {120, 80}).addComponent<Button>();
    auto& right = element("right", {0.5f, 0.5f}, {200, 0}, {120, 80}).addComponent<Button>();
    int pressed = 0;
    right.onClick = [&] { ++pressed; };
    input.injectKey(Key::Right, true);  // the first press shows the focus
    step();
    ASSERT_EQ(ui.focused(), &left);
    input.injectKey(Key::Right, false);
    input.injectKey(Key::Right, true);
    // Enter is queued behind the arrow in the same step, so focus must already have moved to the
    // right button when Enter is handled.
    input.injectKey(Key::Enter, true);
    step();
    EXPECT_EQ(ui.focused(), &right);
    EXPECT_EQ(pressed, 1);

    // In a match the arrows drive the stick, not the focus.
    element("stick", {0, 0}, {150, 150}, {240, 240}).addComponent<Joystick>();
    input.injectKey(Key::Right, false);
    // Left would take the focus back to the left button if the arrows still moved it. With a
    // joystick on screen it has to stay where it is.
    input.injectKey(Key::Left, true);
    step();
    EXPECT_EQ(ui.focused(), &right);
}

TEST_F(Widgets, TabWalksBothWaysAndEnterStartsFromTheScreensMainButton) {
    Button* buttons[3];
    int pressed[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = &element("b", {0.5f, 0.5f}, {-300.0f + 300.0f * static_cast<float>(i), 0}, {120, 80})
                          .addComponent<Button>();
        // i is captured by value, so each button keeps its own index after the loop ends; pressed
        // is shared by reference.
        buttons[i]->onClick = [&pressed, i] { ++pressed[i]; };
    }
    // An offer is only remembered: nothing is focused until a key is used, and then one Enter both
    // focuses the offered button and presses it.
    ui.offerFocus(buttons[1]);
    EXPECT_EQ(ui.focused(), nullptr) << "no ring for a player who has not touched a key";
    input.injectKey(Key::Enter, true);
    step();
    EXPECT_EQ(pressed[1], 1) << "the first Enter presses the main button";
    EXPECT_EQ(ui.focused(), buttons[1]);

    const auto tab = [&](bool shift) {
        // Shift goes down before Tab and is up again before the step, so the direction has to come
        // from Shift's state at the Tab press, not at the end of the frame.
        if (shift) input.injectKey(Key::LeftShift, true);
        input.injectKey(Key::Tab, true);
        input.injectKey(Key::Tab, false);
        if (shift) input.injectKey(Key::LeftShift, false);
        step();
        return ui.focused();
    };
    EXPECT_EQ(tab(false), buttons[2]);
    EXPECT_EQ(tab(false), buttons[0]) << "round again";
    EXPECT_EQ(tab(true), buttons[2]) << "Shift+Tab goes back, round the other way";
    EXPECT_EQ(tab(true), buttons[1]);
}

TEST_F(Widgets, EscPressesTheTopmostCloseBeforeTheCancelButton) {
    auto& gear = element("gear", {0, 1}, {60, -60}, {80, 80}).addComponent<Button>();
    int opened = 0, closed = 0, behind = 0;
    gear.onClick = [&] { ++opened; };
    // The gear is the fallback and doesn't set cancels, so it gets Escape when no button that does
    // is within reach.
    ui.setCancelButton(&gear);
    auto& under = element("under", {0.5f, 0.5f}, {0, 0}, {80, 80}).addComponent<Button>();
    under.cancels = true;
    under.onClick = [&] { ++behind; };
    SceneObject& popup = game.createObject("popup", root);  // after it: drawn over it
    popup.addComponent<UiRect>().stretch();
    popup.addComponent<Image>();  // blocks what is behind it
    auto& close = element("close", {1, 1}, {-60, -60}, {80, 80}, &popup).addComponent<Button>();
    close.cancels = true;
    close.onClick = [&] { ++closed; };

    const auto esc = [&] {
        input.injectKey(Key::Escape, true);
        // Released at once, so each call of esc is a separate press.
        input.injectKey(Key::Escape, false);
        step();
    };
    esc();
    EXPECT_EQ(closed, 1) << "the popup's close";
    EXPECT_EQ(behind, 0) << "a close under the popup is out of reach";
    popup.setActive(false);
    esc();
    EXPECT_EQ(behind, 1) << "then the next one down";
    under.object().setActive(false);
    esc();
    // The total is checked only at the end, so a 1 also shows that the two earlier presses did not
    // reach the gear.
    EXPECT_EQ(opened, 1) << "and with none, the cancel button";
}

}  // namespace
