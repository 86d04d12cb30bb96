#pragma once
// A recording of the calls the game makes into the SDK stand-ins, in order, with the
// unscaled game time of each. Off unless a test (or a debugging session) switches it on.
// Entries name the operation only: keys, tokens and ad unit ids never appear here.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Game.h"

namespace platform {

struct SdkJournal {
    struct Entry {
        std::string call;  ///< "ads.loadRewardedAd", "social.init", ...
        double time = 0;   ///< unscaled game time of the call [s]
    };

    bool recording = false;
    std::vector<Entry> entries;

    /// The calls in order, without their times.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.call);
        return out;
    }
    /// The times of every call named `call`, oldest first.
    std::vector<double> timesOf(std::string_view call) const {
        std::vector<double> out;
        for (const Entry& e : entries)
            if (e.call == call) out.push_back(e.time);
        return out;
    }
};

/// Notes one SDK call in the game's journal when it is recording.
inline void noteSdkCall(Game& game, std::string_view call) {
    if (SdkJournal* j = game.findSlot<SdkJournal>(); j && j->recording)
        j->entries.push_back({std::string(call), game.time().unscaledTime});
}

}  // namespace platform
