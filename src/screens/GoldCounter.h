#pragma once
// The gold counter of the top bar: the saved balance, and during a match the balance with the
// match's gold added as it is earned. Paying the match gold shows the new balance.

#include "core/MatchManager.h"
#include "platform/core/Game.h"
#include "platform/ui/TextLabel.h"

class GoldCounter : public platform::Behaviour<GoldCounter> {
public:
    static constexpr const char* kClassName = "GoldCounter";
    static GoldCounter* instance(platform::Game& game);

    platform::Ref<platform::TextLabel> label;  ///< the counter's text

    void onStart() override;
    void onDestroy() override;

    /// The saved balance.
    void showBalance();
    /// The saved balance and the match gold not yet paid into it.
    void showBalanceWithMatchGold();

private:
    platform::Ref<MatchManager> match_;
};
