#pragma once
// --replay FILE: plays a recorded run back headless, frame by frame with the recorded frame
// times, the recorded input fed through the platform's input, from the recorded seed,
// settings and profile, in memory (the player's own saves are never touched), and checks
// that it ends as the recording did.

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "devtools/replay/MatchLog.h"
#include "devtools/replay/ReplayFile.h"

namespace app {

class ReplayPlayer {
public:
    /// A game set up as the recorded one was, before its first frame; `base` gives the assets
    /// and the log.
    ReplayPlayer(const ReplayFile& file, platform::GameOptions base = {});

    /// Steps every recorded frame; returns the outcome.
    ReplayOutcome play();
    platform::Game& game() { return *game_; }
    /// The first way `got` differs from what `file` recorded; empty when it does not.
    static std::string difference(const ReplayOutcome& recorded, const ReplayOutcome& got);

private:
    const ReplayFile& file_;
    std::unique_ptr<platform::Game> game_;
    platform::Ref<MatchLog> log_;
};

/// The --replay run: 0 when it ends as recorded, 1 when it does not, 2 for a bad file.
int runReplay(const CommandLine& cl);

}  // namespace app
