#pragma once
// The win screen's multiplier needle. Its swing animation reports the multiplier of each
// sector the needle enters, as the animation event "EventGetNumberX".

#include "platform/core/Game.h"
#include "platform/ui/TextLabel.h"

class MultiplierNeedle : public platform::Behaviour<MultiplierNeedle> {
public:
    static constexpr const char* kClassName = "MultiplierNeedle";

    int currentMultiplier = 0;  ///< multiplier last reported; 0 until the first report, kept between showings
    platform::Ref<platform::TextLabel> multiplierLabel;      ///< "X" and the multiplier
    platform::Ref<platform::TextLabel> multipliedGoldLabel;  ///< the match gold times the multiplier

    /// The needle points at a sector of multiplier `X`.
    void onSectorEntered(int X);

    static const platform::OperationTable& operationTable();
};
