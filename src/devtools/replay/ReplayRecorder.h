#pragma once
// --record FILE: keeps what a run started from (seed, settings, profile) and every frame's
// input as the platform's input latched it, whoever made it (a person at the window, the
// autoplay bot), and writes it with the run's outcome when the run ends.

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "devtools/replay/MatchLog.h"
#include "devtools/replay/ReplayFile.h"
#include "platform/input/InputRecorder.h"

namespace app {

class ReplayRecorder {
public:
    /// Starts recording `game`, made from `cl`, before its first frame.
    ReplayRecorder(platform::Game& game, const CommandLine& cl, std::filesystem::path path);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// False (with `error`) when the file cannot be written: checked before the run starts,
    /// so nobody plays a match whose recording is lost.
    bool writable(std::string& error) const;
    /// Writes the file; false with one line on stderr when it cannot.
    bool save();
    /// The recording as it would be saved now.
    ReplayFile recording() const;

private:
    platform::Game& game_;
    std::filesystem::path path_;
    ReplayFile header_;
    platform::InputRecorder input_;
    platform::Ref<MatchLog> log_;
};

/// With --record, a recorder for `game`; nullptr without it, and nullptr with `failed` set
/// (and one line on stderr) when the file cannot be written.
std::unique_ptr<ReplayRecorder> recordIfAsked(platform::Game& game, const CommandLine& cl, bool& failed);

/// The outcome of `game` now: its match results (from `log`), analytics events and profile.
ReplayOutcome outcomeOf(platform::Game& game, const MatchLog& log);

}  // namespace app
