/*
 * Turns the argument list into a ParseResult: options to run with, or the text and exit status to
 * stop with. Each flag writes through a reference into a local, and where a validator is attached
 * it vets the raw text before conversion. The simulate subcommand collects its values apart from
 * the main ones, and they are copied in after a successful parse. Exclusions between flags are
 * wired last, once the options they point to exist. What the parser throws becomes the help text
 * or a one-line error.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <CLI/CLI.hpp>
#include <spdlog/fmt/fmt.h>

#include "app/ShotSceneNames.h"

namespace app {

namespace {

// The most frames a run may ask for: about 190 days at 60 frames a second, far past anything
// a run is for, and a count every clock of the game still tells apart.
constexpr std::uint64_t kMostFrames = 1'000'000'000;

// Range messages read as sentences once the flag's name is put before them ("--frames must be
// a whole number from 1 to 1000000000"); see the ParseError handler.
CLI::Validator wholeNumber(std::uint64_t low, std::uint64_t high) {
    // Captured by value below, because the validator is called long after this function has
    // returned.
    const std::string message = "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // Digits alone pass, because strtoull would accept "-1" and wrap it round to the
            // largest value. Twenty characters is the length of 18446744073709551615, the largest
            // 64-bit number.
            if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), ::isdigit)) return message;
            errno = 0;
            const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
            // Twenty digits can still be too large: 99999999999999999999 comes back as the 64-bit
            // maximum, and only ERANGE tells it from that number typed in full. errno is cleared
            // first because strtoull leaves it alone on success. An empty string means the value
            // is accepted.
            return errno == ERANGE || v < low || v > high ? message : std::string();
        },
        "", "");
}

CLI::Validator secondsBetween(float low, float high) {
    const std::string message = fmt::format("must be a number of seconds from {} to {}", low, high);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            const float v = std::strtof(text.c_str(), &end);
            // The check on end refuses trailing text such as "0.5s". isfinite is needed for "nan",
            // which both range comparisons would let through.
            return text.empty() || *end != '\0' || !std::isfinite(v) || v < low || v > high ? message : std::string();
        },
        "", "");
}

// Stops a flag given an empty value, as in --data-dir "", from reaching the options as an empty
// path.
CLI::Validator notEmpty(std::string what) {
    return CLI::Validator([=](std::string& text) { return text.empty() ? "must name " + what : std::string(); }, "",
                          "");
}

// A recording replaces its file only once it is finished, by renaming its own new file over
// it: the name must be free or a regular file, in a directory that exists.
CLI::Validator recordingFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) return "must name a file";
            std::error_code ec;
            const std::filesystem::path path(text);
            // symlink_status looks at a link itself rather than its target, so a link is refused
            // even when it points to a regular file: the final rename would replace the link. With
            // ec passed, a failed lookup gives a file type to test instead of an exception.
            const auto status = std::filesystem::symlink_status(path, ec);
            if (status.type() != std::filesystem::file_type::not_found &&
                status.type() != std::filesystem::file_type::regular)
                return "must name a regular file (" + text + " is not one)";
            // A bare name such as "run.rec" has an empty parent path, which is no directory, so
            // the current one is tested.
            const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
            if (!std::filesystem::is_directory(dir, ec)) return "must name a file in a directory that exists";
            return {};
        },
        "", "");
}

// The simulate command's flags; `level` takes a number or "all".
CLI::App* addSimulate(CLI::App& cli, SimulateOptions& o, std::string& level, std::string& side) {
    // The options hold references to o, level and side, so these must outlive the parse. The
    // subcommand is returned so that the caller can ask whether it was used.
    auto* sim = cli.add_subcommand("simulate", "Play headless matches in parallel and print figures per level");
    // Kept as text because "all" fits no integer; the value passes if either check accepts it.
    sim->add_option("--level", level, "The level number to play, or all (default all)")
        ->check(CLI::Range(1, 100000) | CLI::IsMember({"all"}));
    sim->add_option("--side", side, "The side the bot plays: hide or seek (default hide)")
        ->check(CLI::IsMember({"hide", "seek"}));
    sim->add_option("--matches", o.matches, "Matches per level (default 20)")->check(CLI::Range(1, 100000));
    sim->add_option("--threads", o.threads, "Matches played at once (default 1)")->check(CLI::Range(1, 256));
    // Separate from the main --seed: "simulate --seed 5" sets o.seed and leaves cl.seed and
    // seedGiven untouched.
    sim->add_option("--seed", o.seed, "Base of every match's seed (default 1)");
    return sim;
}
}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    CLI::App cli{"Grubble: a 3D hide-and-seek game. Hide among the workers, or hunt them as Grubble.", "grubble"};
    cli.add_flag("--headless", cl.headless, "Run without a window, audio or renderer");
    cli.add_option("--data-dir", cl.dataDir, "Where saves and logs are kept (default $XDG_DATA_HOME/grubble)")
        ->check(notEmpty("a directory"));
    cli.add_option("--assets-dir", cl.assetsDir,
                   "Where the game's assets are (default $GRUBBLE_ASSETS, else the installed ones)")
        ->check(CLI::ExistingDirectory);
    auto* seed = cli.add_option("--seed", cl.seed, "Seed of the game's random generator")
                     ->check(wholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    cli.add_option("--frames", cl.frameLimit, "Stop after this many frames")->check(wholeNumber(1, kMostFrames));
    cli.add_option("--fixed-dt", cl.fixedDt, "Step this fixed frame time in seconds")
        ->check(secondsBetween(0.0001f, 1.0f));
    auto* screenshot =
        cli.add_option("--screenshot", cl.screenshotPath,
                       "Write the frame to this PNG file after --frames frames (default 1) and exit; needs a display");

    cli.add_flag("--check-levels", cl.checkLevels, "Check every level template and its navmesh, then exit");
    // A first bound, needing no assets; refuseWhatCannotRun compares the number with the levels
    // really there.
    cli.add_option("--preview-level", cl.previewLevel, "Show level template N from above")
        ->check(wholeNumber(1, 100000));
    cli.add_option("--ads", cl.adFill, "How the ad stand-in fills: always, never or flaky")
        ->check(CLI::IsMember({"always", "never", "flaky"}));
    cli.add_option("--autoplay", cl.autoplaySide, "A bot plays the player's side: hide, seek or alternate")
        ->check(CLI::IsMember({"hide", "seek", "alternate"}));
    cli.add_option("--matches", cl.matches, "How many matches the bot plays")->check(CLI::Range(1, 100000));
    cli.add_option("--shot-scene", cl.shotScene,
                   "With --screenshot: picture this moment (lobby, hiding, cone, caught, win, lose, shop, settings, "
                   "video, purchase)")
        ->check(CLI::IsMember(shotSceneNames()))
        ->needs(screenshot);

    SimulateOptions simulate;
    std::string simLevel = "all", simSide = "hide";
    auto* sim = addSimulate(cli, simulate, simLevel, simSide);
    // Declared after the flags it conflicts with: get_option throws when a name is not registered
    // yet, so the exclusions below depend on this order.
    auto* record = cli.add_option("--record", cl.recordingPath, "Record the run and its input to this file")
                       ->check(recordingFile());
    // A replay takes its seed, frame times and settings from the file.
    cli.add_option("--replay", cl.replayPath, "Play a recorded run back headless and check it ends the same")
        ->check(CLI::ExistingFile)
        ->excludes(record, seed, cli.get_option("--fixed-dt"), cli.get_option("--ads"), cli.get_option("--autoplay"),
                   cli.get_option("--matches"), cli.get_option("--screenshot"), cli.get_option("--preview-level"),
                   cli.get_option("--check-levels"), cli.get_option("--frames"));
    // A shot scene arranges the game by hand, which no recording of the input could replay.
    record->excludes(cli.get_option("--preview-level"))
        ->excludes(cli.get_option("--check-levels"))
        ->excludes(cli.get_option("--shot-scene"));

    // This overload of parse takes its arguments from the back, so they go in reversed:
    // {"grubble", "--seed", "7"} becomes {"7", "--seed"} once the program name, now last, is
    // dropped.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();  // the program name
    ParseResult result;
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so it must be caught first or --help would end with
        // status 2. Here exitCode keeps its 0.
        result.stdoutText = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // ParseResult promises a one-line error, so anything after the first line break is cut.
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        // "--frames: must be ..." reads as "--frames must be ...".
        if (auto must = what.find(": must "); must != std::string::npos && what.starts_with("--")) what.erase(must, 1);
        result.exitCode = 2;
        result.stderrText = "grubble: " + what + " (see --help)\n";
        return result;
    }
    // Counting the uses of the flag tells an explicit --seed 0 from no seed at all, which the
    // value cannot.
    cl.seedGiven = seed->count() > 0;
    if (sim->parsed()) {
        // With "all", level keeps the default from SimulateOptions.
        if (simLevel != "all") simulate.level = std::stoi(simLevel);
        simulate.seeker = simSide == "seek";
        cl.simulate = simulate;
    }
    // Set on this path alone, so empty options tell the caller to print the text and exit.
    result.options = cl;
    return result;
}

}  // namespace app
