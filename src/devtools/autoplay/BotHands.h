#pragma once
// The autoplay bot's hands: the movement keys held for a direction in the world, and swipes
// on the look area, both through the input a person uses.

#include "platform/core/Game.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace app {

class BotHands {
public:
    explicit BotHands(platform::Game& game) : game_(game) {}

    /// Holds the keys (one or two of W, A, S, D) that walk a character facing `facing`
    /// towards the world direction `direction`; none for a zero direction.
    void walk(platform::Vec3 direction, const platform::Transform& facing);
    void release();
    /// One swipe across the look area, towards the right for a positive `side`, else left.
    void swipe(float side);

private:
    void hold(platform::Key key, bool down);

    platform::Game& game_;
    bool held_[4] = {false, false, false, false};  // W, A, S, D
};

}  // namespace app
