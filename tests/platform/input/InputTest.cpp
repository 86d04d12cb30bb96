/*
 * Checks how raw input becomes the per-frame state that game code reads. Events come in either as
 * SDL events through handleEvent or through the inject calls, wait in a queue, and are applied
 * together when the next game.step latches them. After that step the held state, the press and
 * release edges, the pointers and the list of applied events can be read. The tests therefore
 * inject, step, and then check, and the same order matters to other users of Input. The later
 * tests add focus loss and a cover, which change what gets through.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

using testsupport::quiet;

constexpr float kDt = 1.0f / 60.0f;

TEST(Input, KeyEdgesLastOneFrame) {
    Game game(quiet());
    Input& in = game.slot<Input>();
    in.injectKey(Key::W, true);
    EXPECT_FALSE(in.isDown(Key::W)) << "nothing applies before the frame's latch";
    game.step(kDt);
    EXPECT_TRUE(in.isDown(Key::W));
    EXPECT_TRUE(in.wasPressed(Key::W));
    // With no new event the key stays held but its press edge is gone: an edge lasts for the one
    // frame that applied it.
    game.step(kDt);
    EXPECT_TRUE(in.isDown(Key::W));
    EXPECT_FALSE(in.wasPressed(Key::W));
    in.injectKey(Key::W, false);
    game.step(kDt);
    EXPECT_FALSE(in.isDown(Key::W));
    EXPECT_TRUE(in.wasReleased(Key::W));

    // A tap inside one frame still shows both edges.
    in.injectKey(Key::Space, true);
    in.injectKey(Key::Space, false);
    game.step(kDt);
    EXPECT_FALSE(in.isDown(Key::Space));
    EXPECT_TRUE(in.wasPressed(Key::Space));
    EXPECT_TRUE(in.wasReleased(Key::Space));
}

// The window's event pump is another input-phase hook; whichever was added first, the events
// it delivers are seen by the updates of the same frame.
TEST(Input, EventsPumpedDuringTheInputPhaseCountForThatFrame) {
    for (bool pumpFirst : {true, false}) {
        Game game(quiet());
        bool pump = false;
        auto addPump = [&] {
            game.addHook(Phase::Input, [&] {
                if (pump) game.slot<Input>().injectKey(Key::Escape, true);
                pump = false;
            });
        };
        // The first slot call is what brings Input and its latch into being, so adding the pump
        // before or after that call swaps the order of the two hooks.
        if (pumpFirst) addPump();
        Input& in = game.slot<Input>();
        if (!pumpFirst) addPump();
        // A step with the pump idle, so that both hooks have run once before the event is
        // delivered.
        game.step(kDt);
        pump = true;
        game.step(kDt);
        EXPECT_TRUE(in.wasPressed(Key::Escape)) << "pump added " << (pumpFirst ? "first" : "last");
        // The pump clears its flag after one delivery, so exactly one event is due; two would mean
        // that it was applied twice.
        EXPECT_EQ(in.frameEvents().size(), 1u);
    }
}

TEST(Input, SdlEventsBecomeBottomLeftPixelsAndKeys) {
    Game game(quiet());
    Input& in = game.slot<Input>();
    in.setScreenSize({1280, 720});

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    in.handleEvent(e);
    // A was never pressed before this repeat, so if it showed as held, the repeat must have been
    // taken for a press.
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.repeat = 1;  // auto-repeat is not a new press
    in.handleEvent(e);

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 100;
    m.button.y = 50;
    in.handleEvent(m);
    SDL_Event fake = m;  // the mouse events SDL makes up from touches are dropped
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_RIGHT;
    in.handleEvent(fake);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 3;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    in.handleEvent(f);
    game.step(kDt);

    EXPECT_TRUE(in.isDown(Key::D));
    EXPECT_FALSE(in.isDown(Key::A));
    EXPECT_TRUE(in.isDown(MouseButton::Left));
    EXPECT_FALSE(in.isDown(MouseButton::Right));
    // SDL counts y from the top and Input from the bottom: 720 - 50 = 670.
    EXPECT_EQ(in.mousePosition(), Vec2(100, 670));
    ASSERT_EQ(in.fingerCount(), 1);
    const auto pointers = in.pointers();
    // The mouse pointer comes first, then the finger, whose id is the small number 1 and not SDL's
    // 77.
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[1].id, 1);
    // SDL gives finger positions as fractions of the window from its top left: 0.25 * 1280 = 320
    // and (1 - 0.25) * 720 = 540.
    EXPECT_EQ(pointers[1].position, Vec2(320, 540));

    // Losing the window's focus lets go of everything, with release edges.
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.handleEvent(w);
    game.step(kDt);
    EXPECT_FALSE(in.isDown(Key::D));
    EXPECT_TRUE(in.wasReleased(Key::D));
    EXPECT_FALSE(in.isDown(MouseButton::Left));
    EXPECT_EQ(in.fingerCount(), 0);
}

TEST(Input, FocusLossLetsGoOfThePadsToo) {
    // The window hears nothing from a pad in the background: a stick let go there must not
    // keep walking the player when the focus comes back.
    Game game(quiet());
    Input& in = game.slot<Input>();
    const int pad = in.connectVirtualGamepad();
    in.injectPadButton(pad, PadButton::A, true);
    in.injectPadAxis(pad, PadAxis::LeftY, 1);
    in.injectPadAxis(pad, PadAxis::RightTrigger, 0.8f);
    game.step(kDt);
    ASSERT_TRUE(in.isDown(PadButton::A));
    ASSERT_GT(in.leftStick().y, 0.5f);
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    in.inject(lost);
    game.step(kDt);
    EXPECT_FALSE(in.isDown(PadButton::A));
    EXPECT_TRUE(in.wasReleased(PadButton::A));
    // Exactly zero, not merely inside the dead zone: the stored axes are reset, as the trigger
    // below shows.
    EXPECT_EQ(in.leftStick(), Vec2(0));
    EXPECT_EQ(in.gamepad(pad)->axes[static_cast<int>(PadAxis::RightTrigger)], 0);
    // Tilted again once back, it counts again.
    in.injectPadAxis(pad, PadAxis::LeftY, 1);
    game.step(kDt);
    EXPECT_GT(in.leftStick().y, 0.5f);
}

TEST(Input, FingerIdsStaySmallAndAreReusedAfterRelease) {
    Game game(quiet());
    Input& in = game.slot<Input>();
    // The id is handed out by the call itself, before any step applies the event.
    EXPECT_EQ(in.injectFingerDown(10, {1, 1}), 1);
    EXPECT_EQ(in.injectFingerDown(20, {2, 2}), 2);
    in.injectFingerUp(10, {1, 1});
    // Finger 10 gave up id 1 just above, so the new finger takes it although none of these events
    // has been latched yet. Finger 20 keeps id 2 throughout.
    EXPECT_EQ(in.injectFingerDown(30, {3, 3}), 1);
    in.injectFingerMove(20, {5, 6});
    game.step(kDt);
    EXPECT_EQ(in.fingerCount(), 2);
    const auto& ev = in.frameEvents();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().type, InputEvent::Type::PointerMove);
    // The finger went from (2, 2) to (5, 6), so the move carries a delta of (3, 4).
    EXPECT_EQ(ev.back().delta, Vec2(3, 4));
}

TEST(Input, GamepadSticksHaveARadialDeadZone) {
    Game game(quiet());
    Input& in = game.slot<Input>();
    // Set explicitly because the expected values below are worked out from 0.2.
    in.setStickDeadZone(0.2f);
    const int pad = in.connectVirtualGamepad();
    game.step(kDt);
    ASSERT_NE(in.gamepad(pad), nullptr);

    struct Case {
        Vec2 raw;
        Vec2 expected;
    };
    // The dead zone goes by the length of the tilt, not by each axis: (0.1, 0.1) is about 0.14
    // long and counts as nothing. The corner (1, 1) is about 1.41 long and is cut back to 1, which
    // leaves 0.7071 on each axis.
    const Case cases[] = {
        {{0.1f, 0.1f}, {0, 0}},                      // inside the dead zone
        {{0.6f, 0.0f}, {0.5f, 0}},                   // rescaled: (0.6 - 0.2) / 0.8
        {{0.0f, -1.0f}, {0, -1}},                    // full tilt stays full
        {{1.0f, 1.0f}, {0.70710678f, 0.70710678f}},  // a square corner is held to length 1
    };
    for (const auto& c : cases) {
        // Both axes are set before the step, so the latch never pairs a new x with the y of the
        // case before.
        in.injectPadAxis(pad, PadAxis::RightX, c.raw.x);
        in.injectPadAxis(pad, PadAxis::RightY, c.raw.y);
        game.step(kDt);
        const Vec2 s = in.rightStick();
        EXPECT_NEAR(s.x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(s.y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }

    in.injectPadButton(pad, PadButton::Start, true);
    game.step(kDt);
    EXPECT_TRUE(in.wasPressed(PadButton::Start));
    // Returns how many pads were reached. The strength of 2 is clamped to 1, as the pad's own
    // state shows.
    EXPECT_EQ(in.rumble(0.5f, 2.0f, 55), 1);
    EXPECT_EQ(in.gamepad(pad)->rumbleHigh, 1.0f);
    EXPECT_EQ(in.gamepad(pad)->rumbleMs, 55);

    in.disconnectGamepad(pad);
    game.step(kDt);
    EXPECT_EQ(in.gamepad(pad), nullptr);
    // With the only pad gone the call does nothing and reports zero pads.
    EXPECT_EQ(in.rumble(1, 1, 10), 0);
}

// While an ad or the purchase dialog covers the game, injected input is held back as the
// window's is: presses go to the overlay, pads still come and go, nothing else gets through.
TEST(Input, UnderACoverOnlyPressesReachTheOverlayAndPadsStillCount) {
    using T = InputEvent::Type;
    Game game(quiet());
    Input& in = game.slot<Input>();
    in.setScreenSize({1280, 720});
    // Overlay positions are flipped to count from the top and then divided by this scale. The
    // click at (100, 620) becomes (100 / 2, (720 - 620) / 2) = (50, 50), and the right button at
    // (200, 320) becomes (100, 200).
    in.setPointerScale(2);  // overlays take window coordinates, half the pixels
    bool covered = false;
    in.setCover([&] { return covered; });
    const int pad = in.connectVirtualGamepad();
    in.injectKey(Key::W, true);
    in.injectMouseButton(MouseButton::Left, true, {10, 10});
    // The key and the button must be held before the cover appears, so that there is something to
    // let go.
    game.step(kDt);
    ASSERT_TRUE(in.isDown(Key::W));

    covered = true;
    // The cover is asked for during the step, so it is this step that releases what was held, with
    // no input event needed.
    game.step(kDt);
    EXPECT_TRUE(in.covered());
    EXPECT_FALSE(in.isDown(Key::W)) << "what was held is let go when the cover comes up";
    EXPECT_TRUE(in.wasReleased(Key::W));
    EXPECT_FALSE(in.isDown(MouseButton::Left));
    EXPECT_FALSE(in.pointers()[0].down);

    // Only the press of the key is passed on; its release leaves no event.
    in.injectKey(Key::Space, true);
    in.injectKey(Key::Space, false);
    in.injectClick({100, 620});
    in.injectMouseButton(MouseButton::Right, true, {200, 320});
    in.injectFingerDown(5, {40, 700});
    InputEvent wheel;
    wheel.type = T::Wheel;
    wheel.delta = {0, 1};
    in.inject(wheel);
    in.injectPadButton(pad, PadButton::A, true);
    // The stick is dropped outright, unlike the pad button, which reaches the overlay as a key
    // press.
    in.injectPadAxis(pad, PadAxis::LeftX, 1);
    const int second = in.connectVirtualGamepad();
    // Already in window coordinates, so it must come through as (7, 8), neither flipped nor scaled
    // again.
    in.injectOverlayPress({7, 8});  // as a replay brings a recorded one
    game.step(kDt);
    // The fields compared for each event that gets through, in the order the input was injected.
    struct Want {
        T type;
        Vec2 position;
        Key key;
    };
    const Want want[] = {
        {T::OverlayKey, {0, 0}, Key::Space},         {T::OverlayPress, {50, 50}, Key::Unknown},  // the left click, once
        {T::OverlayPress, {100, 200}, Key::Unknown},                                             // any button presses
        {T::OverlayPress, {20, 10}, Key::Unknown},                                               // and a finger
        {T::OverlayKey, {0, 0}, Key::Unknown},                                                   // the pad's A
        {T::PadAdded, {0, 0}, Key::Unknown},         {T::OverlayPress, {7, 8}, Key::Unknown},
    };
    const auto& got = in.frameEvents();
    // An exact count, so that the wheel, the stick, the key's release and the rest of the click
    // are shown to leave nothing behind.
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        EXPECT_EQ(got[i].position, want[i].position) << i;
        EXPECT_EQ(got[i].key, want[i].key) << i;
    }
    // The pad's press carries no keyboard key; the button itself is in padButton.
    EXPECT_EQ(got[4].padButton, PadButton::A);
    // What goes to the overlay must not also show up in the state that game code reads.
    EXPECT_FALSE(in.wasPressed(Key::Space));
    EXPECT_FALSE(in.isDown(MouseButton::Right));
    EXPECT_EQ(in.fingerCount(), 0);
    EXPECT_FALSE(in.isDown(PadButton::A));
    EXPECT_EQ(in.leftStick(), Vec2(0));
    EXPECT_EQ(in.wheel(), Vec2(0));
    EXPECT_NE(in.gamepad(second), nullptr);

    covered = false;
    in.injectClick({100, 620});
    game.step(kDt);
    EXPECT_FALSE(in.covered());
    EXPECT_TRUE(in.wasPressed(MouseButton::Left)) << "once the cover is gone, clicks count again";
}

// A focus loss releases held mouse buttons with events, as it releases keys: listeners see
// them, and a recording replayed from the latched events does not keep them held.
TEST(Input, AFocusLossReleasesHeldMouseButtonsWithEvents) {
    using T = InputEvent::Type;
    // Keeps a copy of every event it hears, so that their order can be checked after the step.
    struct Heard : InputListener {
        std::vector<InputEvent> events;
        void onInputEvent(const InputEvent& e) override { events.push_back(e); }
    } heard;
    Game game(quiet());
    Input& in = game.slot<Input>();
    Game replayGame(quiet());
    Input& replay = replayGame.slot<Input>();
    // Steps the first game and feeds its latched events to the second before stepping that one.
    // The copying has to happen each time, since frameEvents holds only the events of the latest
    // step.
    auto stepBoth = [&] {
        game.step(kDt);
        for (const InputEvent& e : in.frameEvents())
            replay.inject(e);
        replayGame.step(kDt);
    };
    in.injectMouseButton(MouseButton::Right, true, {30, 40});
    in.injectMouseButton(MouseButton::Left, true, {30, 40});
    stepBoth();
    ASSERT_TRUE(replay.isDown(MouseButton::Right));
    // Added only after the presses were latched, so the list holds nothing but what the focus loss
    // causes.
    in.addListener(&heard);
    InputEvent lost;
    lost.type = T::FocusLost;
    in.inject(lost);
    stepBoth();
    in.removeListener(&heard);

    // Three events and no FocusLost among them: listeners hear its consequences, not the loss
    // itself.
    ASSERT_EQ(heard.events.size(), 3u);
    EXPECT_EQ(heard.events[0].type, T::MouseButtonUp);
    // Left is released first although Right was pressed first, so the order does not follow the
    // order of the presses.
    EXPECT_EQ(heard.events[0].mouseButton, MouseButton::Left);
    EXPECT_EQ(heard.events[1].type, T::MouseButtonUp);
    EXPECT_EQ(heard.events[1].mouseButton, MouseButton::Right);
    EXPECT_EQ(heard.events[2].type, T::PointerCancel) << "the left button's pointer is cancelled, not released";
    EXPECT_EQ(heard.events[2].position, Vec2(30, 40));
    // The second game never received the FocusLost event. It ends in the same state only because
    // the releases were sent as events of their own.
    for (Input* i : {&in, &replay}) {
        EXPECT_FALSE(i->isDown(MouseButton::Right));
        EXPECT_TRUE(i->wasReleased(MouseButton::Right));
        EXPECT_FALSE(i->isDown(MouseButton::Left));
        EXPECT_FALSE(i->pointers()[0].down);
    }
}

}  // namespace
