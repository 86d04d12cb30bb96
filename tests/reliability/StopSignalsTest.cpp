// A headless run asked to stop by SIGTERM or SIGINT ends as a closed window does: the frame
// is finished, the store keeps what the run saved, the summary so far is printed, a recording
// under way is finished, and the exit status is 128 + the signal.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "devtools/replay/ReplayFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::TempDir;

// Starts the game headless with the bot playing many matches, recording, on `dir`.
pid_t startGame(const fs::path& dir) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    std::freopen((dir / "out").c_str(), "w", stdout);
    std::freopen((dir / "err").c_str(), "w", stderr);
    const std::string data = (dir / "data").string(), rec = (dir / "run.rec").string();
    ::execl(GRUBBLE_BINARY, GRUBBLE_BINARY, "--headless", "--autoplay", "hide", "--matches", "1000", "--seed", "3",
            "--assets-dir", GRUBBLE_TEST_ASSETS, "--data-dir", data.c_str(), "--record", rec.c_str(), nullptr);
    ::_exit(127);
}

TEST(StopSignals, AHeadlessRunStoppedBySignalSavesPrintsAndRecordsWhatItHas) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const pid_t game = startGame(dir.path());
        // Signalled once its first match has begun (the tutorial seen and saved, the start
        // logged), far short of 1000 matches; a slow or busy machine only waits longer.
        const fs::path events = dir.path() / "data" / "analytics.ndjson";
        for (int waited = 0; waited < 600; ++waited) {
            std::error_code missing;
            if (fs::file_size(events, missing) > 0 && !missing) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(::kill(game, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFEXITED(status)) << "the game ends by itself, not by the signal";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);

        const std::string out = prefs_test::readFile(dir / "out");
        EXPECT_NE(out.find("summary: "), std::string::npos) << out;
        std::string error;
        const auto recording = app::ReplayFile::load(dir / "run.rec", error);
        ASSERT_TRUE(recording) << error;
        EXPECT_FALSE(recording->frames.empty());
        platform::Log log;
        auto store = platform::PreferenceStore::open(dir / "data", log);
        EXPECT_FALSE(store->inMemoryOnly()) << "the run let go of its data dir";
        EXPECT_EQ(log.lineCount(), 0u) << prefs_test::allLines(log);
        EXPECT_EQ(store->getInt("isFirstWorker"), 1) << "what the run saved is kept";
    }
}

}  // namespace
