// Saves under the ways a player's machine loses them: a nearly full disk, a disk that frees
// up while the game runs, side files an earlier run left read-only, two copies of the game on
// one data dir. Each runs the store as the game does and reopens it as the next launch would.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Game.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "profile/PlayerProfile.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::PreferenceStore;
using prefs_test::allLines;
using prefs_test::TempDir;

// Runs `body` in a forked child, which reports a problem by returning it; empty is success.
#define EXPECT_CHILD_OK(body)                                                                                          \
    EXPECT_EXIT(                                                                                                       \
        {                                                                                                              \
            const std::string problem = [&]() -> std::string { body }();                                               \
            std::fprintf(stderr, "%s\n", problem.c_str());                                                             \
            std::_Exit(problem.empty() ? 0 : 1);                                                                       \
        },                                                                                                             \
        testing::ExitedWithCode(0), "")

// No file may grow past `bytes`, as on a disk with that much room left: SQLite sees the
// writes that would not fit fail with "database or disk is full".
bool limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST(SavesThatSurvive, ANearlyFullDiskKeepsEverySaveThatFits) {
    constexpr int kAdvances = 60;  // several times the writes the log could hold unfolded
    TempDir dir;
    EXPECT_CHILD_OK({
        Log log;
        auto store = PreferenceStore::open(dir.path(), log);
        store->setInt("GoldPlayer", 0);
        // Room for the store (8 KB) and a log of a few transactions, not of hundreds.
        if (!limitFileSize(48 * 1024)) return "setrlimit failed";
        for (int i = 1; i <= kAdvances; ++i) {
            store->setAll({{"LevelGame", i}, {"LevelPlayer", i}});
            store->setInt("GoldPlayer", i * 10);
        }
        store.reset();
        if (log.lineCount() != 0) return "a save failed:\n" + allLines(log);
        return {};
    });
    Log log;
    auto store = PreferenceStore::open(dir.path(), log);
    EXPECT_EQ(store->getInt("GoldPlayer"), kAdvances * 10);
    EXPECT_EQ(store->getInt("LevelGame"), kAdvances);
    EXPECT_EQ(store->getInt("LevelPlayer"), kAdvances);
    EXPECT_EQ(log.lineCount(), 0u) << allLines(log);
    std::error_code ec;
    EXPECT_LE(fs::file_size(dir / "prefs.sqlite-wal", ec), 16u * 1024) << "the log is folded back, not left to grow";
}

TEST(SavesThatSurvive, ASaveThatFailedIsRetriedWhileTheGameRunsWithoutAnotherChange) {
    TempDir dir;
    EXPECT_CHILD_OK({
        platform::GameOptions o;
        o.logToConsole = false;
        o.dataDir = dir.path();
        platform::Game game(o);
        PlayerProfile::Profile& p = PlayerProfile::profile(game);
        PreferenceStore::failWritesForTesting(true);
        p.set(&PlayerProfile::Profile::gold, 19155);
        PreferenceStore::failWritesForTesting(false);  // the disk frees up
        for (int frame = 0; frame < 5 * 60; ++frame)
            game.step(1.0f / 60);
        if (game.prefs().unsavedCount() != 0) return "five seconds on, the gold is still not saved";
        std::_Exit(0);  // killed: nothing more is saved at close
    });
    Log log;
    EXPECT_EQ(PreferenceStore::open(dir.path(), log)->getInt("GoldPlayer"), 19155);
}

// Leaves a store with its -wal and -shm beside it, as a game killed mid-run does.
void leaveSideFiles(const fs::path& dir) {
    EXPECT_CHILD_OK({
        Log log;
        auto store = PreferenceStore::open(dir, log);
        store->setInt("GoldPlayer", 5);
        store->setInt("LevelPlayer", 3);
        std::_Exit(0);
    });
}

TEST(SavesThatSurvive, AStoreMadeWritableAgainIsWrittenAgain) {
    TempDir dir;
    leaveSideFiles(dir.path());
    ASSERT_TRUE(fs::exists(dir / "prefs.sqlite-shm"));
    for (const char* side : {"prefs.sqlite-wal", "prefs.sqlite-shm"})
        if (fs::exists(dir / side)) ::chmod((dir / side).c_str(), 0444);  // left by a read-only spell
    EXPECT_CHILD_OK({
        if (!prefs_test::dropFileOverrides()) return "cannot drop the file-mode overrides";
        Log log;
        {
            auto store = PreferenceStore::open(dir.path(), log);
            if (store->inMemoryOnly()) return "the store did not open from disk:\n" + allLines(log);
            if (store->getInt("GoldPlayer") != 5 || store->getInt("LevelPlayer") != 3)
                return "the saved values were not read";
            if (log.lineCount() != 1 || allLines(log).find("read-only") == std::string::npos)
                return "want one line about the read-only files, got:\n" + allLines(log);
            store->setInt("GoldPlayer", 6);
        }
        if (log.lineCount() != 1) return "a save failed:\n" + allLines(log);
        return {};
    });
    Log log;
    auto store = PreferenceStore::open(dir.path(), log);
    EXPECT_EQ(store->getInt("GoldPlayer"), 6);
    EXPECT_EQ(store->getInt("LevelPlayer"), 3);
    EXPECT_EQ(log.lineCount(), 0u) << allLines(log);
}

TEST(SavesThatSurvive, ASecondCopyOnTheSameDataDirPlaysWithoutSaving) {
    TempDir dir;
    Log first;
    auto owner = PreferenceStore::open(dir.path(), first);
    owner->setInt("GoldPlayer", 40);

    Log second;
    auto other = PreferenceStore::open(dir.path(), second);
    EXPECT_TRUE(other->inMemoryOnly());
    ASSERT_EQ(second.lineCount(), 1u) << allLines(second);
    EXPECT_NE(allLines(second).find("in use by another copy"), std::string::npos) << allLines(second);
    EXPECT_EQ(other->getInt("GoldPlayer"), 40) << "it plays from the saved values";
    other->setInt("GoldPlayer", 1);  // kept in memory, never over the first copy's progress
    owner->setInt("LevelPlayer", 2);
    other.reset();
    owner.reset();

    Log log;
    auto reopened = PreferenceStore::open(dir.path(), log);
    EXPECT_FALSE(reopened->inMemoryOnly()) << "the lock goes with the copy that held it";
    EXPECT_EQ(reopened->getInt("GoldPlayer"), 40);
    EXPECT_EQ(reopened->getInt("LevelPlayer"), 2);
    EXPECT_EQ(log.lineCount(), 0u) << allLines(log);
    EXPECT_EQ(first.lineCount(), 0u) << allLines(first);
}

}  // namespace
