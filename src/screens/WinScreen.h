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

    platform::Ref<MultiplierNeedle> eventMuiTen;                  ///< the needle's event receiver
    platform::Ref<platform::AnimationController> aniMuiTen;  ///< the needle's swing; speed 0 freezes it
    platform::Ref<platform::SceneObject> spin;               ///< the dial, the needle and the spin button
    platform::Ref<platform::TextLabel> txtRescued;
    platform::Ref<platform::TextLabel> txtGoldRescued;
    platform::Ref<platform::TextLabel> goldCollected;
    platform::Ref<platform::SceneObject> bgTitleWin;  ///< the title banner that pops in

    void onEnable() override;
    void onDisable() override;

    /// The spin button: stops the needle and asks for the video.
    void EventSpin();
    /// The video's answer: on true the match gold is paid (multiplier - 1) times more.
    void CallBackXCoin(bool completed);
    void NextLevel();
    void ReloadLevel();
    void SaveGold();

    /// The multiplier the needle stands on, never below 1: a 0 would take the gold back.
    int multiplier() const;

    static const platform::OperationTable& operationTable();

private:
    bool multiplied_ = false;  // this showing has paid its multiplier
};
