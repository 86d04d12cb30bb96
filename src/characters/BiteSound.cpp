/*
 * Plays the assigned bite sound whenever the operation named "Bite" is called on this component.
 */
#include "characters/BiteSound.h"

#include "services/Sounds.h"

const platform::OperationTable& BiteSound::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<BiteSound>({
        {"Bite", &BiteSound::onBite},
    });
    return table;
}

void BiteSound::onBite() { Sounds::playEffect(game(), biteAudio.get()); }
