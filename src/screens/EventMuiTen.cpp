/*
 * Writes the multiplier X that an event reports into one label and the level's gold times it into
 * the other, keeping X in numberX.
 */
#include "screens/EventMuiTen.h"

#include <string>

#include "core/GameManager.h"

const platform::OperationTable& EventMuiTen::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<EventMuiTen>({
        {"EventGetNumberX", &EventMuiTen::EventGetNumberX},
    });
    return table;
}

void EventMuiTen::EventGetNumberX(int X) {
    numberX = X;
    if (txtX) txtX->text = "X" + std::to_string(X);
    const GameManager* gm = GameManager::instance(game());
    // Widened before multiplying; without a manager the product is 0.
    if (txtGold) txtGold->text = std::to_string(static_cast<long long>(gm ? gm->goldLevelNow : 0) * numberX);
}
