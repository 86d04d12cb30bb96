#include "characters/BiteSound.h"

#include "services/Sounds.h"

const platform::OperationTable& BiteSound::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<BiteSound>({
        {"Bite", &BiteSound::Bite},
    });
    return table;
}

void BiteSound::Bite() { Sounds::playEffect(game(), audioCan.get()); }
