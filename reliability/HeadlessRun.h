#pragma once
// What the reliability programs share: the data dir a run plays in, the command line and the
// quiet options of a headless game on it, and the check of the saved profile as the next
// launch would find it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "platform/core/Game.h"

namespace reliability {

class HeadlessRun {
public:
    /// `asked`, or when it is empty a fresh dir under the temp dir named after `tool` and this process.
    static std::filesystem::path dataDir(const std::filesystem::path& asked, std::string_view tool);
    /// A headless game's command line: the seed, the data dir and how the ads fill.
    static app::CommandLine commandLine(std::uint64_t seed, const std::filesystem::path& dataDir, std::string ads);
    /// Options for that game, with its log kept off the console.
    static platform::GameOptions quietOptions(const app::CommandLine& cl);
    /// Opens the store in `dir` afresh and compares its ints with `expected`; empty when every
    /// key agrees and opening logged nothing, else what differs (`whose` had the expected values).
    static std::string checkReopened(const std::filesystem::path& dir, const std::map<std::string, int>& expected,
                                     std::string_view whose);
};

}  // namespace reliability
