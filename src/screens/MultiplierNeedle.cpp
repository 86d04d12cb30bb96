#include "screens/MultiplierNeedle.h"

#include <string>

#include "core/MatchManager.h"

const platform::OperationTable& MultiplierNeedle::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<MultiplierNeedle>({
        {"EventGetNumberX", &MultiplierNeedle::EventGetNumberX},
    });
    return table;
}

void MultiplierNeedle::EventGetNumberX(int X) {
    numberX = X;
    if (txtX) txtX->text = "X" + std::to_string(X);
    const MatchManager* gm = MatchManager::instance(game());
    if (txtGold) txtGold->text = std::to_string(static_cast<long long>(gm ? gm->goldLevelNow : 0) * numberX);
}
