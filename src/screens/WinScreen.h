#pragma once
// The win screen. Showing it pays the match gold into the saved balance, pops the title
// banner in, requests an interstitial and logs the win. A needle swings over a dial of
// multipliers; the spin button stops it and offers a rewarded video that pays the match gold
// again, so that the match pays the multiplier times its gold in all. Next level and replay
// go back to the lobby.

#include "platform/animation/AnimationController.h"
#include "platform/core/Game.h"
#include "platform/ui/TextLabel.h"
#include "screens/MultiplierNeedle.h"

class WinScreen : public platform::Behaviour<WinScreen> {
public:
    static constexpr const char* kClassName = "WinScreen";

    platform::Ref<MultiplierNeedle> needle;                       ///< the needle's event receiver
    platform::Ref<platform::AnimationController> needleAnimator;  ///< the needle's swing; speed 0 freezes it
    platform::Ref<platform::SceneObject> spinPanel;               ///< the dial, the needle and the spin button
    platform::Ref<platform::TextLabel> rescueCountLabel;
    platform::Ref<platform::TextLabel> rescueGoldLabel;
    platform::Ref<platform::TextLabel> pickupGoldLabel;
    platform::Ref<platform::TextLabel> titleLabel;         ///< the result, by its cause
    platform::Ref<platform::TextLabel> countCaptionLabel;  ///< FREED, or CAUGHT for a seeker
    platform::Ref<platform::TextLabel> goldCaptionLabel;   ///< RESCUE GOLD, or CAPTURE GOLD for a seeker
    platform::Ref<platform::SceneObject> titleBanner;      ///< the title banner that pops in

    void onEnable() override;
    void onDisable() override;

    /// The spin button: stops the needle and asks for the video.
    void onSpinPressed();
    /// The video's answer: on true the match gold is paid (multiplier - 1) times more.
    void onMultiplierVideoDone(bool completed);
    void onNextLevelPressed();
    void onReplayPressed();
    void payMatchGold();

    /// The multiplier the needle stands on, never below 1: a 0 would take the gold back.
    int multiplier() const;

    static const platform::OperationTable& operationTable();

private:
    bool multiplierPaid_ = false;  // this showing has paid its multiplier
};
