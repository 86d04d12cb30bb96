#pragma once
// On the first-person hands: the receiver of the rescue reach's "HandRivival" event, which
// needs nothing done.

#include "platform/core/Game.h"

class AniHandRevival : public platform::Behaviour<AniHandRevival> {
public:
    static constexpr const char* kClassName = "AniHandRevival";

    void HandRivival() {}

    static const platform::OperationTable& operationTable() {
        static const platform::OperationTable table = platform::OperationTable::of<AniHandRevival>({
            {"HandRivival", &AniHandRevival::HandRivival},
        });
        return table;
    }
};
