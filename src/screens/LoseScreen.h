#pragma once
// The lose screen. Showing it pays the match gold into the saved balance, requests an
// interstitial and logs the loss. It offers skip level and, to a hider, a restart under
// invisibility, each for a rewarded video, and replay.

#include "platform/core/Game.h"
#include "platform/ui/TextLabel.h"

class LoseScreen : public platform::Behaviour<LoseScreen> {
public:
    static constexpr const char* kClassName = "LoseScreen";

    platform::Ref<platform::TextLabel> rescueCountLabel;
    platform::Ref<platform::TextLabel> rescueGoldLabel;
    platform::Ref<platform::TextLabel> pickupGoldLabel;
    platform::Ref<platform::TextLabel> titleLabel;              ///< the result, by its cause
    platform::Ref<platform::TextLabel> countCaptionLabel;       ///< FREED, or CAUGHT for a seeker
    platform::Ref<platform::TextLabel> goldCaptionLabel;        ///< RESCUE GOLD, or CAPTURE GOLD for a seeker
    platform::Ref<platform::SceneObject> invisibleRetryButton;  ///< the booster button; hidden after a seeker's loss

    void onEnable() override;
    void onDisable() override;

    void onSkipLevelPressed();
    void onSkipLevelVideoDone(bool completed);
    /// The booster button: the same level again, the player invisible at first.
    void onInvisibleRetryPressed();
    void onInvisibleRetryVideoDone(bool completed);
    void onReplayPressed();
    void payMatchGold();

    static const platform::OperationTable& operationTable();
};
