#pragma once
// A recorded run of the game: what it started from, every frame's input, and how it ended.
//
// The file is text, one record a line, fields separated by single spaces; floats are
// written in their shortest exact form, so every value reads back bit for bit:
//
//     grubble-replay 2                       magic and version
//     seed <n>                               the game's random seed
//     ads <latency fill fail: banner, interstitial, rewarded> <interstitial s> <rewarded s>
//         <banner refresh s> <autoClose 0|1>  the ad network as the run had it
//     network <0|1|2>                        reachability: none, carrier, local network
//     ui <scale>                             the UI scale of settings.json (only when not 1)
//     run <fixed dt|-> <autoplay side|-> <matches>   what the command line asked (for people)
//     pref <i|f> <key> <value>               the starting profile, one line per key
//     frame <dt> [<screen w> <screen h>]     a frame; the screen size when it changed
//     e <type> <key> <mouse button> <pointer> <x> <y> <dx> <dy> <pad> <pad button> <axis> <value>
//                                            an input event of the frame above, in order
//     match <level> <hide|seek> <win|lose> <captures> <gold>     each match's result
//     event <name>                           the analytics events, in order
//     final <i|f> <key> <value>              the profile at the end
//     end <frames> <checksum>                FNV-1a 64 of every byte before this line, in hex
//
// Anything else, a missing end line or a wrong checksum makes the whole file unreadable: a
// replay never plays a guess.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputFrame.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/AdNetworkConfig.h"

namespace app {

/// One match as the game decided it.
struct MatchResult {
    int level = 0;        ///< the level number played (LevelPlayer + 1)
    bool seeker = false;  ///< played as the seeker
    bool win = false;
    int captures = 0;  ///< hiders in cages at the decision
    int gold = 0;      ///< gold earned in the match
    bool operator==(const MatchResult&) const = default;
};

/// How a run ended: what a replay must reproduce.
struct ReplayOutcome {
    std::vector<MatchResult> results;
    std::vector<std::string> events;  ///< analytics event names, in order
    platform::PreferenceStore::Values profile;
    bool operator==(const ReplayOutcome&) const = default;
};

struct ReplayFile {
    static constexpr int kVersion = 2;
    /// The largest recording read: hours of play, far short of what a device that never
    /// ends (or a file that is no recording) would feed in.
    static constexpr std::size_t kMostBytes = std::size_t{64} << 20;
    /// The longest frame a recording may step [s]: no run steps more (--fixed-dt is at most 1 s,
    /// a windowed frame at most 0.1 s), and a longer one would leap past every timer at once.
    static constexpr float kLongestFrame = 1.0f;

    std::uint64_t seed = 1;
    platform::AdNetworkConfig ads;  ///< the --ads choice on the config file, autoClose included
    int network = 2;                ///< platform::Reachability as recorded
    float uiScale = 1;              ///< the player's UI scale the run started with
    std::optional<float> fixedDt;   ///< [s]
    std::string autoplay;           ///< the bot's side; empty when a person played
    int matches = 1;
    platform::PreferenceStore::Values profile;  ///< the profile the run started from
    std::vector<platform::InputFrame> frames;
    ReplayOutcome outcome;

    /// The file's text.
    std::string text() const;
    /// Reads a file's text; nullopt with `error` naming the line and what is wrong.
    static std::optional<ReplayFile> parse(const std::string& text, std::string& error);

    /// Writes next to `path` and renames over it, so a failed save leaves what was there.
    bool save(const std::filesystem::path& path, std::string& error) const;
    static std::optional<ReplayFile> load(const std::filesystem::path& path, std::string& error);
};

}  // namespace app
