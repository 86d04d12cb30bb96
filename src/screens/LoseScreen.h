#pragma once
// The lose screen. Showing it pays the match gold into the saved balance, requests an
// interstitial and logs the loss. It offers skip level and, to a hider, a restart under
// invisibility, each for a rewarded video, and replay.

#include "platform/core/Game.h"
#include "platform/ui/TextLabel.h"

class LoseScreen : public platform::Behaviour<LoseScreen> {
public:
    static constexpr const char* kClassName = "LoseScreen";

    platform::Ref<platform::TextLabel> txtRescued;
    platform::Ref<platform::TextLabel> txtGoldRescued;
    platform::Ref<platform::TextLabel> goldCollected;
    platform::Ref<platform::SceneObject> btnItem;  ///< the booster button; hidden after a seeker's loss

    void onEnable() override;
    void onDisable() override;

    void SkipLevel();
    void CallBackSkipLevel(bool completed);
    /// The booster button: the same level again, the player invisible at first.
    void Booster();
    void CallBackReloadWithInvisible(bool completed);
    void ReloadLevel();
    void SaveGold();

    static const platform::OperationTable& operationTable();
};
