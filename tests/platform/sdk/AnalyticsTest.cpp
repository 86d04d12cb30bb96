/*
 * Drives the Analytics slot of a Game by stepping frames by hand, then compares what it kept in
 * memory with the JSON lines it wrote to analytics.ndjson in a temporary directory. Events logged
 * before collection is decided are held, then written or discarded by the decision. The dependency
 * tests pair a worker thread with the game thread: an answer may be ready early, but its
 * continuation is expected to run inside a step. The disk test repeats the writing under a file
 * size limit in a child process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iterator>

#include <fstream>
#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "SdkTestSupport.h"
#include "platform/sdk/Analytics.h"

using namespace platform;
using namespace sdktest;

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that is missing reads as no lines, because the first getline fails. A malformed or blank
// line makes json::parse throw, which fails the calling test, so a cut line cannot pass unnoticed.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

/// Steps until `done` holds, for work that a worker thread finishes.
template <class F> bool stepUntil(Game& game, F done) {
    // The condition is tested before stepping, so work that is already done costs no frame. The
    // cap of 2000 rounds with a 1 ms sleep gives a worker at least two seconds of real time, then
    // lets the test fail instead of hanging.
    for (int i = 0; i < 2000 && !done(); ++i) {
        game.step(kDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more because the loop can end on its counter straight after a step that made the
    // condition true.
    return done();
}

TEST(Analytics, WritesOneJsonLinePerEventOnceCollectionIsOn) {
    // Declared before the game so that it is destroyed after it; the directory goes away once the
    // game using it is gone.
    TempDir data;
    GameOptions o = quiet();
    o.dataDir = data.path();
    Game game(o);
    Analytics& analytics = game.slot<Analytics>();
    const auto file = data.path() / "analytics.ndjson";

    stepFor(game, 1);
    analytics.logEvent("PLAY_WORKER_LEVEL_001");
    stepFor(game, 0.5f);
    analytics.logEvent("START_GAME_TUMBO_LEVEL_001");
    EXPECT_EQ(analytics.pendingCount(), 2u) << "events sent during start-up wait for the decision";
    // Holds both when the file does not exist yet and when it exists but is empty.
    EXPECT_TRUE(readLines(file).empty());

    analytics.setAnalyticsCollectionEnabled(true);
    stepFor(game, 2);
    analytics.logEvent("INTER_AD_SHOW");

    // Read while the game is still alive, so the events must reach the file without waiting for
    // shutdown.
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // The steps so far add up to 8 frames (1.0 s), 4 more (1.5 s) and 16 more (3.5 s). The first
    // two events keep the time at which they were logged, although they were written after the
    // decision. Frames of 0.125 s add up exactly, which allows the strict comparison below.
    const std::pair<const char*, double> expect[] = {
        {"PLAY_WORKER_LEVEL_001", 1.0}, {"START_GAME_TUMBO_LEVEL_001", 1.5}, {"INTER_AD_SHOW", 3.5}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].at("name"), expect[i].first);
        EXPECT_DOUBLE_EQ(lines[i].at("gameTime").get<double>(), expect[i].second) << "game time of the call";
        EXPECT_TRUE(lines[i].at("wallTime").is_string());
        // Three keys and no more: name, gameTime and wallTime.
        EXPECT_EQ(lines[i].size(), 3u) << lines[i].dump();
        EXPECT_EQ(analytics.events()[i].name, expect[i].first);
    }
    // The wall clock value changes from run to run, so just its length is compared: 24 characters,
    // with milliseconds and a final Z.
    EXPECT_EQ(lines[0].at("wallTime").get<std::string>().size(), std::string("2024-01-01T00:00:00.000Z").size());
}

TEST(Analytics, DisabledCollectionDropsEventsAndAGameWithoutDataDirKeepsThemInMemory) {
    Game game(quiet());
    Analytics& analytics = game.slot<Analytics>();
    analytics.logEvent("A");
    // Turning collection off discards A, which was waiting for the decision, and then B on
    // arrival. Turning it on again brings neither back.
    analytics.setAnalyticsCollectionEnabled(false);
    analytics.logEvent("B");
    analytics.setAnalyticsCollectionEnabled(true);
    analytics.logEvent("C");
    EXPECT_EQ(analytics.eventNames(), std::vector<std::string>{"C"});
}

TEST(Analytics, TheDependencyCheckAnswersOnTheGameThreadWhenTheGameSteps) {
    for (DependencyStatus simulated : {DependencyStatus::Available, DependencyStatus::UnavailableUpdating}) {
        Game game(quiet());
        Analytics& analytics = game.slot<Analytics>();
        analytics.simulateDependencyStatus(simulated);
        std::optional<DependencyStatus> got;
        std::thread::id ranOn;
        analytics.checkAndFixDependenciesAsync().continueWith([&](DependencyStatus s) {
            got = s;
            ranOn = std::this_thread::get_id();
        });
        // Gives the worker time to answer, so the next check shows that a finished answer is held
        // back until a step.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(got) << "nothing runs between frames";
        ASSERT_TRUE(stepUntil(game, [&] { return got.has_value(); }));
        EXPECT_EQ(*got, simulated);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    }
}

TEST(Analytics, AContinuationAttachedAfterTheCheckFinishedStillRuns) {
    Game game(quiet());
    Analytics& analytics = game.slot<Analytics>();
    DependencyTask task = analytics.checkAndFixDependenciesAsync();
    bool first = false, late = false;
    task.continueWith([&](DependencyStatus) { first = true; });
    ASSERT_TRUE(stepUntil(game, [&] { return first; }));
    task.continueWith([&](DependencyStatus) { late = true; });
    // The result is already known here, yet continueWith does not call back from inside itself;
    // the next step does.
    EXPECT_FALSE(late);
    game.step(kDt);
    EXPECT_TRUE(late);
}

TEST(Analytics, HeldForTheNextFrameTheAnswerComesInThatFrameWhateverTheWorkerDoes) {
    // Recorded and replayed runs need the frame fixed: the first step delivers, never earlier,
    // whether the worker is slow or had answered before the continuation was attached.
    for (bool slowWorker : {true, false}) {
        Game game(quiet());
        Analytics& analytics = game.slot<Analytics>();
        analytics.deliverOnNextFrame(true);
        analytics.simulateDependencyStatus(DependencyStatus::UnavailableOther);
        // With 300 ms the worker is still busy when the single step below runs; with 0 ms and the
        // sleep that follows, it has had time to answer before the continuation is attached.
        analytics.simulateDependencyDelay(std::chrono::milliseconds(slowWorker ? 300 : 0));
        std::optional<DependencyStatus> got;
        DependencyTask task = analytics.checkAndFixDependenciesAsync();
        if (!slowWorker) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        task.continueWith([&](DependencyStatus s) { got = s; });
        EXPECT_FALSE(got) << "nothing runs between frames";
        game.step(kDt);
        ASSERT_TRUE(got) << "delivered in the first frame after the check started";
        EXPECT_EQ(*got, DependencyStatus::UnavailableOther);
    }
}

// On a disk that fills up, an event that does not fit whole is left out: the file never
// holds a cut line, and the events before it read as they were written.
TEST(Analytics, AFullDiskLeavesNoCutLine) {
    TempDir data;
    // The statement runs in a child process, so the lowered limit and the ignored signal do not
    // reach the other tests. SIGXFSZ would by default end the process at the limit; ignored, it
    // turns the write into an ordinary failure that the code under test has to handle. The child
    // leaves through _Exit without running destructors, so nothing is flushed or tidied at
    // shutdown.
    EXPECT_EXIT(
        {
            GameOptions o = quiet();
            o.dataDir = data.path();
            Game game(o);
            Analytics& analytics = game.slot<Analytics>();
            analytics.setAnalyticsCollectionEnabled(true);
            analytics.logEvent("PLAY_WORKER_LEVEL_001");
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = std::filesystem::file_size(data.path() / "analytics.ndjson") + 100;
            setrlimit(RLIMIT_FSIZE, &limit);  // room for one more line and part of a third
            for (int i = 0; i < 5; ++i)
                analytics.logEvent("WIN_WORKER_LEVEL_001");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    const std::string text = readFile(data.path() / "analytics.ndjson");
    // Must stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "no cut line at the end";
    const auto lines = readLines(data.path() / "analytics.ndjson");  // every line parses
    // The PLAY event written before the limit, plus the first of the five WIN events.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("name"), "WIN_WORKER_LEVEL_001");
}

}  // namespace
