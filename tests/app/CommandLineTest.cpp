/*
 * Checks how command lines become options, and which are refused at what stage. Parsing alone
 * turns away malformed values, clashing flags and unusable paths with exit code 2 and one line on
 * stderr. A second step, refuseWhatCannotRun, takes options that parsed and turns away what the
 * assets cannot provide. Some tests touch the process environment and the temporary directory, and
 * they restore or remove what they used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "platform/core/Resources.h"

namespace {

// Puts the program name in front, as in a real argument vector, so the tests list only the flags.
app::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "grubble");
    return app::parseCommandLine(args);
}

TEST(CommandLine, ReadsEveryFlag) {
    const auto r =
        parse({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--frames", "10", "--fixed-dt", "0.02"});
    // A failed parse leaves options empty, so this has to be fatal: the lines below dereference
    // it.
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir->string(), "/tmp/x");
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_TRUE(r.options->seedGiven);
    EXPECT_EQ(*r.options->frameLimit, 10u);
    EXPECT_FLOAT_EQ(*r.options->fixedDt, 0.02f);
    // seedGiven tells a seed that was asked for from the default one, which the value alone could
    // not.
    EXPECT_FALSE(parse({}).options->seedGiven);
    const auto tools = parse({"--check-levels", "--preview-level", "3", "--ads", "flaky"});
    ASSERT_TRUE(tools.options);
    EXPECT_TRUE(tools.options->checkLevels);
    EXPECT_EQ(*tools.options->previewLevel, 3);
    EXPECT_EQ(*tools.options->adFill, "flaky");
    const auto bot = parse({"--autoplay", "alternate", "--matches", "20"});
    ASSERT_TRUE(bot.options);
    EXPECT_EQ(*bot.options->autoplaySide, "alternate");
    EXPECT_EQ(bot.options->matches, 20);
    const auto shot = parse({"--shot-scene", "caught", "--screenshot", "c.png"});
    ASSERT_TRUE(shot.options);
    EXPECT_EQ(*shot.options->shotScene, "caught");
    const auto rec = parse({"--record", "/tmp/run.rec", "--autoplay", "seek", "--seed", "4"});
    ASSERT_TRUE(rec.options);
    EXPECT_EQ(rec.options->recordingPath->string(), "/tmp/run.rec");
    EXPECT_FALSE(rec.options->replayPath);
}

TEST(CommandLine, AnAssetsDirGivenWinsOverTheEnvironmentAndTheInstalledOnes) {
    // The game's own lookup, from the environment, else from where the executable is.
    ::unsetenv("GRUBBLE_ASSETS");
    // Taken with the variable unset, this is the baseline that the lookup must return to once the
    // variable is gone again.
    const std::filesystem::path found = platform::Resources::findAssetsDir();
    ::setenv("GRUBBLE_ASSETS", "/tmp/grubble-assets-from-env", 1);
    // Nothing in this test creates that directory; the value of the variable is expected back as
    // it is.
    EXPECT_EQ(platform::Resources::findAssetsDir(), "/tmp/grubble-assets-from-env");
    ::unsetenv("GRUBBLE_ASSETS");
    EXPECT_EQ(platform::Resources::findAssetsDir(), found);

    const std::filesystem::path given = GRUBBLE_TEST_ASSETS;
    const auto r = parse({"--assets-dir", given.string()});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(app::gameOptions(*r.options, true).assetsDir, given);
    EXPECT_TRUE(app::gameOptions(*parse({}).options, true).assetsDir.empty()) << "left to the lookup";
    // A directory that does not exist already fails in the parser. One that exists without holding
    // assets parses, and is refused later by refuseWhatCannotRun.
    EXPECT_FALSE(parse({"--assets-dir", "/no/such/dir"}).options);
}

TEST(CommandLine, BadInputGivesOneLineAndStatusTwo) {
    // Each entry should fail for one reason. /proc/self/exe is the running test binary on Linux, a
    // file that exists, so those replays are refused for the extra flag and not for a missing
    // file. 18446744073709551616 is 2^64, one more than a 64-bit seed can hold, and 1000000001 is
    // one past the frame limit.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--seed", "abc"},
        {"--frames", "-3"},
        {"--fixed-dt", "7"},
        {"--data-dir"},
        {"stray"},
        {"--ads", "sometimes"},
        {"--preview-level", "0"},
        {"--autoplay", "fly"},
        {"--matches", "0"},
        {"--shot-scene", "beach", "--screenshot", "b.png"},
        {"--shot-scene", "lobby"},
        // A replay takes its seed and settings from its file, and only plays a file that is there.
        {"--replay", "/nonexistent/run.rec"},
        {"--replay", "/proc/self/exe", "--seed", "3"},
        {"--replay", "/proc/self/exe", "--record", "b.rec"},
        {"--record", "a.rec", "--preview-level", "2"},
        {"--fixed-dt", "nan"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--seed", ""},
        {"--frames", "1e400"},
        {"--frames", "1000000001"},
        {"--data-dir", ""},
        {"--record", ""},
        {"--record", "/"},
        {"--record", "/nonexistent/run.rec"},
    };
    for (const auto& args : bad) {
        const auto r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // Exactly one newline: a message followed by a usage text, or no message at all, would
        // fail.
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    }
    struct Worded {
        std::vector<std::string> args;
        const char* line;
    };
    // Here the full text is compared, so changing a message or a limit in the parser means
    // changing these lines too.
    const Worded worded[] = {
        {{"--frames", "0"}, "grubble: --frames must be a whole number from 1 to 1000000000 (see --help)\n"},
        {{"--fixed-dt", "inf"}, "grubble: --fixed-dt must be a number of seconds from 0.0001 to 1 (see --help)\n"},
        {{"--seed", "99999999999999999999999"},
         "grubble: --seed must be a whole number from 0 to 18446744073709551615 (see --help)\n"},
        {{"--data-dir", ""}, "grubble: --data-dir must name a directory (see --help)\n"},
    };
    for (const Worded& w : worded)
        EXPECT_EQ(parse(w.args).stderrText, w.line);
    // The highest allowed values, just below the ones refused above, so a limit that is off by one
    // shows on either side.
    const auto top = parse({"--seed", "18446744073709551615", "--frames", "1000000000"});
    ASSERT_TRUE(top.options) << top.stderrText;
    EXPECT_EQ(top.options->seed, 18446744073709551615u);

    // Help leaves options empty as an error does; only the exit code 0 and the text on stdout tell
    // them apart.
    const auto help = parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.stdoutText.find("--seed"), std::string::npos);
}

// A recording only ever replaces a regular file, and only once it is finished: a run that
// names anything else is refused before it starts, and the thing named is left as it was.
TEST(CommandLine, ARecordingIntoSomethingThatIsNotAFileIsRefusedAndLeavesItBe) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("grubble-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "a-dir");
    // Opening a pipe for writing normally blocks until there is a reader, so the refusal has to
    // come without opening it that way.
    ASSERT_EQ(::mkfifo((dir / "a-pipe").c_str(), 0644), 0);
    for (const char* name : {"a-dir", "a-pipe"}) {
        const auto r = parse({"--record", (dir / name).string(), "--headless"});
        EXPECT_FALSE(r.options) << name;
        EXPECT_NE(r.stderrText.find("--record must name a regular file"), std::string::npos) << r.stderrText;
    }
    // Still a pipe, so the refused run has not replaced it with a file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "a-pipe"));
    EXPECT_TRUE(parse({"--record", (dir / "new.rec").string()}).options) << "a new file is fine";
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, WhatTheAssetsCannotServeIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string refusal;  // empty: the run goes on
    };
    const std::string assets = GRUBBLE_TEST_ASSETS;
    // The middle case relies on the test assets having fewer than 100 levels. Its expected text
    // stops before the highest level, so adding levels does not break it.
    const Case cases[] = {
        {{"--assets-dir", assets, "--preview-level", "1"}, ""},
        {{"--assets-dir", assets, "--preview-level", "100"}, "--preview-level must be a level from 1 to "},
        {{"--assets-dir", "/"}, "no game assets in /"},
    };
    for (const Case& c : cases) {
        const auto r = parse(c.args);
        // All the cases must parse: the refusal under test belongs to the step after parsing.
        ASSERT_TRUE(r.options) << r.stderrText;
        const std::string refusal = app::refuseWhatCannotRun(*r.options);
        // Every string starts with the empty one, so a case without a refusal needs an exact
        // comparison.
        if (c.refusal.empty())
            EXPECT_EQ(refusal, "");
        else
            EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
    }
}

}  // namespace
