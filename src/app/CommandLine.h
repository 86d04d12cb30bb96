#pragma once
// The command line of the grubble binary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/SimulateOptions.h"

namespace app {

struct CommandLine {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;  ///< where the level templates and configs are, over the found ones
    std::uint64_t seed = 0;                          ///< 0: a seed from the clock
    bool seedGiven = false;
    std::optional<std::uint64_t> frameLimit;  ///< stop after this many frames
    std::optional<float> fixedDt;             ///< step this frame time [s] instead of the clock
    /// Write the last frame (after --frames frames, default 1) to this PNG file and exit.
    std::optional<std::filesystem::path> screenshotPath;
    /// Load every level template, build its navmesh, check it and exit.
    bool checkLevels = false;
    /// Show level template N from above (with --screenshot, a picture of it).
    std::optional<int> previewLevel;
    /// How the ad stand-in fills: "always", "never" or "flaky" (default: assets/config/ads.json).
    std::optional<std::string> adFill;
    /// The side the bot plays: "hide", "seek" or "alternate" (a headless run plays hide).
    std::optional<std::string> autoplaySide;
    /// How many matches the bot plays before the game stops.
    int matches = 1;
    /// `grubble simulate ...`: play matches headless, in parallel, and print figures per level.
    std::optional<SimulateOptions> simulate;
    /// With --screenshot: the moment to picture (one of shotSceneNames()); the frame is
    /// written once the game has reached it.
    std::optional<std::string> shotScene;
    /// Record the run (seed, settings, starting profile, every frame's input) to this file.
    std::optional<std::filesystem::path> recordingPath;
    /// Play a recorded run back headless and check it ends as recorded.
    std::optional<std::filesystem::path> replayPath;
};

/// The outcome of parsing: either options to run with, or an exit code and the text to print
/// (help on stdout with status 0; a one-line error on stderr with status 2).
struct ParseResult {
    std::optional<CommandLine> options;
    int exitCode = 0;
    std::string stdoutText;
    std::string stderrText;
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

}  // namespace app
