/*
 * Checks batches of simulated matches and the command line that sets them up. A run takes a list
 * of levels and gives back one set of figures for each, which must not depend on how many threads
 * shared the work. One match is also played on its own with the home folder redirected, to see
 * that nothing is written there. The flag tests go through the real parser, and a level beyond the
 * last is refused only when the simulation runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "devtools/simulate/SimulatedMatch.h"
#include "devtools/simulate/Simulation.h"

namespace {

namespace fs = std::filesystem;

// Only the thread count varies between callers, so any difference in the figures comes from the
// threading. Four matches are enough for each of four threads to have one.
app::SimulateOptions smallRun(int threads) {
    app::SimulateOptions o;
    o.level = 1;  // the smallest level: five hiders, a short timer
    o.matches = 4;
    o.threads = threads;
    o.seed = 7;
    return o;
}

TEST(Simulation, SameSeedsGiveTheSameFiguresWhateverTheThreads) {
    const auto one = app::Simulation(smallRun(1)).run({1});
    const auto four = app::Simulation(smallRun(4)).run({1});
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(four.size(), 1u);
    EXPECT_EQ(one[0].matches(), 4);
    EXPECT_EQ(one[0].unfinished(), 0);
    EXPECT_EQ(one[0].line(false), four[0].line(false));
    // The line above is text and could hide a small difference by rounding, so the figures
    // themselves are compared as well.
    EXPECT_DOUBLE_EQ(one[0].meanSeconds(), four[0].meanSeconds());
    EXPECT_DOUBLE_EQ(one[0].longestStuck(), four[0].longestStuck());
    // Guards against two runs that agree only because nothing was played.
    EXPECT_GT(one[0].meanSeconds(), 0.0);
}

TEST(Simulation, MatchSeedsDependOnLevelAndIndex) {
    using app::SimulatedMatch;
    // The same three numbers repeat their seed, and moving any one of them by one changes it.
    EXPECT_EQ(SimulatedMatch::seedOf(3, 2, 5), SimulatedMatch::seedOf(3, 2, 5));
    EXPECT_NE(SimulatedMatch::seedOf(3, 2, 5), SimulatedMatch::seedOf(3, 2, 6));
    EXPECT_NE(SimulatedMatch::seedOf(3, 2, 5), SimulatedMatch::seedOf(3, 3, 5));
    EXPECT_NE(SimulatedMatch::seedOf(3, 2, 5), SimulatedMatch::seedOf(4, 2, 5));
}

// A simulated match keeps its profile and log in memory: the player's data dir stays empty.
TEST(Simulation, AMatchTouchesNoFile) {
    const fs::path home = fs::temp_directory_path() / ("grubble-sim-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate what getenv returned. After that the old
    // pointer is only compared with null, to tell an unset variable from an empty one.
    const std::string keptXdg = oldXdg ? oldXdg : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    // Runs after both variables point into the empty folder, so a profile or log written under
    // either would be found there.
    const app::MatchFigures figures = app::SimulatedMatch(1, true, 11).play();
    ::setenv("HOME", oldHome.c_str(), 1);
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(figures.finished);
    // The message is built only on failure, when the folder has an entry; on an empty folder there
    // would be no first path to read.
    EXPECT_TRUE(fs::is_empty(home)) << fs::begin(fs::recursive_directory_iterator(home))->path();
    fs::remove_all(home);
}

app::ParseResult parse(std::vector<std::string> args) {
    // Puts the program name and the subcommand in front, so callers list only the flags under
    // test.
    args.insert(args.begin(), {"grubble", "simulate"});
    return app::parseCommandLine(args);
}

TEST(Simulation, ReadsItsFlags) {
    const auto r = parse({"--level", "3", "--side", "seek", "--matches", "50", "--threads", "6", "--seed", "9"});
    // ASSERT, because the next line dereferences both optionals.
    ASSERT_TRUE(r.options && r.options->simulate);
    const app::SimulateOptions& s = *r.options->simulate;
    EXPECT_EQ(s.level, 3);
    EXPECT_TRUE(s.seeker);
    EXPECT_EQ(s.matches, 50);
    EXPECT_EQ(s.threads, 6);
    EXPECT_EQ(s.seed, 9u);
    const auto all = parse({"--level", "all"});
    ASSERT_TRUE(all.options && all.options->simulate);
    // "all" is stored as no level, and leaving out --side means the hiders' side.
    EXPECT_FALSE(all.options->simulate->level);
    EXPECT_FALSE(all.options->simulate->seeker);
    EXPECT_FALSE(app::parseCommandLine({"grubble"}).options->simulate);
}

TEST(Simulation, BadArgumentsGiveOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--level", "0"},   {"--level", "x"},      {"--level", "-2"}, {"--side", "both"}, {"--matches", "0"},
        {"--threads", "0"}, {"--threads", "many"}, {"--seed", "abc"}, {"--bogus"},        {"--level"},
    };
    for (const auto& args : bad) {
        const auto r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // The first line break has to be the last character, so a message with a second line
        // fails.
        EXPECT_EQ(r.stderrText.find('\n'), r.stderrText.size() - 1) << r.stderrText;
    }
    app::SimulateOptions beyond = smallRun(1);
    // 13 is a well-formed level number; it is refused against the count of 12 passed to
    // runAndPrint.
    beyond.level = 13;
    // Capturing has to start before the run, and reading the text back ends it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::Simulation(beyond).runAndPrint(12), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "grubble: there is no level 13 (levels 1 to 12 ship)\n");
}

}  // namespace
