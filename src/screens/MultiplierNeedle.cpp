/*
 * Turns each multiplier reported by the needle's animation into two label texts, the multiplier
 * itself and the match gold times it.
 */
#include "screens/MultiplierNeedle.h"

#include <string>

#include "core/MatchManager.h"

const platform::OperationTable& MultiplierNeedle::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<MultiplierNeedle>({
        {"EventGetNumberX", &MultiplierNeedle::onSectorEntered},
    });
    return table;
}

void MultiplierNeedle::onSectorEntered(int X) {
    currentMultiplier = X;
    if (multiplierLabel) multiplierLabel->text = "X" + std::to_string(X);
    const MatchManager* gm = MatchManager::instance(game());
    // At 50 gold and a multiplier of 3 this shows 150; without a manager it shows 0.
    if (multipliedGoldLabel)
        multipliedGoldLabel->text =
            std::to_string(static_cast<long long>(gm ? gm->matchGold() : 0) * currentMultiplier);
}
