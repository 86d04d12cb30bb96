#pragma once
// A headless game with one canvas, and helpers to place elements and press on them.

#include <gtest/gtest.h>

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/QuietOptions.h"

namespace platform::test {

inline platform::GameOptions quietOptions(std::uint64_t seed = 1) { return testsupport::quiet(seed); }

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    UiFixture() : game(quietOptions()), ui(game.slot<UiSystem>()), input(game.slot<Input>()) {
        root = &game.createObject("canvas");
        canvas = &root->addComponent<Canvas>();
    }

    /// An element pinned to `anchor` of `parent` (the canvas by default).
    SceneObject& element(const char* name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = game.createObject(name, parent ? parent : root);
        o.addComponent<UiRect>().place(anchor, position, size);
        return o;
    }

    static Vec2 centre(const SceneObject& o) { return o.getComponent<UiRect>()->screenRect().center(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            game.step(kDt);
    }

    Game game;
    UiSystem& ui;
    Input& input;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace platform::test
