#pragma once
// The monkey: seeded random input on whatever screen is up. Mostly presses on buttons that
// are live now, so it really travels through every scene; sometimes a click or a drag
// anywhere, keys, a virtual gamepad's sticks and buttons; on an ad it presses close or the
// ad itself, on the purchase dialog cancel or buy, with presses on the overlay as the window
// makes them. It lives across scene loads.

#include <deque>
#include <string>

#include "platform/core/Game.h"
#include "platform/core/Random.h"
#include "platform/input/InputEvent.h"

namespace reliability {

class MonkeyPlayer : public platform::Behaviour<MonkeyPlayer> {
public:
    static constexpr const char* kClassName = "MonkeyPlayer";

    float actionsPerSecond = 3;  ///< of unscaled time, on average

    void onCreate() override;
    void update();

    /// The last few things the monkey did, oldest first, with their frame numbers.
    std::string recentActions() const;

private:
    void act();
    bool pressLiveButton();
    void clickAnywhere();
    void startDrag();
    void continueDrag();
    void tapKey();
    void movePad();
    void actOnAd();
    void actOnPurchaseDialog();
    void pressOverlay(platform::Vec2 overlayPoint);
    platform::Vec2 randomScreenPoint();
    void remember(std::string what);

    std::deque<std::string> recent_;

    platform::Random random_;
    int padId_ = -1;
    int dragFrames_ = 0;  // frames left of the drag in progress
    platform::Vec2 dragPoint_{0};
    platform::Key heldKey_ = platform::Key::Unknown;
};

}  // namespace reliability
