// The recording of input: what the latch applied, frame by frame, whatever its source.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

using testsupport::quiet;

TEST(InputRecorder, KeepsEachFramesTimeScreenAndEventsFromTheWindowAndFromInjection) {
    Game game(quiet());
    Input& input = game.slot<Input>();
    InputRecorder recorder(game);

    game.step(0.25f);  // nothing happened
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    // The key arrives by the window's route and the click by injection, both before the same step,
    // so one recorded frame must hold both in the order they came.
    input.handleEvent(key);  // as the window delivers it
    input.injectClick({100, 200});
    game.step(0.125f);
    input.setScreenSize({800, 600});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handleEvent(focus);
    game.step(0.5f);

    const auto& f = recorder.frames();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].dt, 0.25f);
    ASSERT_TRUE(f[0].screen);
    // The first frame always has a size to report, since nothing was recorded before it; later
    // frames carry one only if it changed.
    EXPECT_EQ(*f[0].screen, (Vec2{1280, 720}));
    EXPECT_TRUE(f[0].events.empty());

    using T = InputEvent::Type;
    EXPECT_EQ(f[1].dt, 0.125f);
    EXPECT_FALSE(f[1].screen) << "only changes are kept";
    std::vector<T> types;
    for (const auto& e : f[1].events)
        types.push_back(e.type);
    // The key comes first, followed by the five events that a single injected click turns into.
    EXPECT_EQ(types, (std::vector<T>{T::KeyDown, T::PointerMove, T::MouseButtonDown, T::PointerDown, T::MouseButtonUp,
                                     T::PointerUp}));
    EXPECT_EQ(f[1].events[0].key, Key::W);
    EXPECT_EQ(f[1].events[3].position, (Vec2{100, 200}));

    // The focus loss is kept as the game saw it: W let go.
    ASSERT_TRUE(f[2].screen);
    EXPECT_EQ(*f[2].screen, (Vec2{800, 600}));
    ASSERT_EQ(f[2].events.size(), 1u);
    EXPECT_EQ(f[2].events[0].type, T::KeyUp);
    EXPECT_EQ(f[2].events[0].key, Key::W);
}

TEST(InputRecorder, FedBackTheEventsGiveTheSameHeldState) {
    // Declared outside the block so that the copied frames outlive the recorder and the game they
    // came from.
    std::vector<InputFrame> frames;
    {
        Game game(quiet());
        Input& input = game.slot<Input>();
        InputRecorder recorder(game);
        const int pad = input.connectVirtualGamepad();
        game.step(0.1f);
        input.injectPadAxis(pad, PadAxis::LeftX, 0.8f);
        input.injectKey(Key::D, true);
        input.injectFingerDown(3, {50, 60});
        game.step(0.1f);
        frames = recorder.frames();
    }
    Game replay(quiet());
    Input& input = replay.slot<Input>();
    // The second game never connects a pad itself: the recorded events must bring the connection
    // as well as the stick's tilt. Each frame's events go in before its step, since the step is
    // what applies them, and the recorded dt keeps the timing the same.
    for (const InputFrame& f : frames) {
        for (const InputEvent& e : f.events)
            input.inject(e);
        replay.step(f.dt);
    }
    EXPECT_TRUE(input.isDown(Key::D));
    // The bound lies below the injected 0.8 because the dead zone rescales the tilt.
    EXPECT_GT(input.leftStick().x, 0.7f);
    ASSERT_EQ(input.fingerCount(), 1);
    // Index 0 is the mouse pointer, so the first finger is at index 1.
    EXPECT_EQ(input.pointers()[1].position, (Vec2{50, 60}));
}

}  // namespace
