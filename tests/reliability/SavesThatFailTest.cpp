// The whole game with saves that cannot reach the disk: writes that fail as on a full disk
// (the store's test hook), and a data dir that is read-only. The game must play on with the
// values it assigned, the file must keep what it held before, and the log must say once,
// not once a frame, what could not be saved.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/GameScene.h"
#include "devtools/autoplay/AutoplayBot.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "profile/PlayerProfile.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;

constexpr int kMatches = 2;

// A profile from an earlier launch: the values a failed save must leave on disk.
void seedProfile(const fs::path& dir) {
    platform::Log log;
    auto store = PreferenceStore::open(dir, log);
    store->setInt("GoldPlayer", 70);
    store->setInt("LevelPlayer", 0);
    store->setInt("isFirstWorker", 1);
    store->setInt("isFirstGrubble", 1);
}

struct Played {
    int matches = 0;
    int gold = 0;                              // the balance the game ended on
    int paid = 0;                              // the gold the matches paid
    std::map<std::string, int> failuresByKey;  // "could not save" lines per key
    int otherErrors = 0;
    std::string firstError;
};

// Plays kMatches matches with the autoplay bot on `dir` and reads the game's log.
Played play(const fs::path& dir) {
    Played out;
    platform::GameOptions o;
    o.logToConsole = false;
    o.assetsDir = GRUBBLE_TEST_ASSETS;
    o.seed = 5;
    o.dataDir = dir;
    platform::Game game(o);
    app::registerScenes(game);
    game.scenes().load("Startup");
    auto& bot = game.createObject("AutoplayBot").addComponent<app::AutoplayBot>();
    bot.side = app::AutoplayBot::Side::Alternate;
    bot.matches = kMatches;
    while (!game.quitRequested() && game.time().unscaledTime < 300.0 * kMatches)
        game.step(1.0f / 60);
    out.matches = static_cast<int>(bot.results.size());
    out.gold = PlayerProfile::profile(game).gold;
    for (const auto& r : bot.results)
        out.paid += r.gold;
    for (const std::string& line : game.log().recentLines()) {
        const auto quote = line.find("could not save \"");
        if (quote == std::string::npos) {
            if (!line.starts_with("error: ")) continue;
            if (++out.otherErrors == 1) out.firstError = line;
            continue;
        }
        const auto from = quote + 16;
        ++out.failuresByKey[line.substr(from, line.find('"', from) - from)];
    }
    return out;
}

int storedGold(const fs::path& dir) {
    platform::Log log;
    return PreferenceStore::open(dir, log)->getInt("GoldPlayer");
}

TEST(SavesThatFail, OnAFullDiskTheGamePlaysOnAndEachKeyIsReportedOnce) {
    prefs_test::TempDir dir;
    seedProfile(dir.path());
    PreferenceStore::failWritesForTesting(true);
    const Played p = play(dir.path());
    PreferenceStore::failWritesForTesting(false);  // only after the game, whose close retries

    EXPECT_EQ(p.matches, kMatches) << "every match is played to its result";
    EXPECT_EQ(p.gold, 70 + p.paid) << "the game goes on with the values it could not save";
    ASSERT_FALSE(p.failuresByKey.empty()) << "the result screens write the gold at least";
    EXPECT_TRUE(p.failuresByKey.contains("GoldPlayer"));
    for (const auto& [key, lines] : p.failuresByKey)
        EXPECT_EQ(lines, 1) << key;
    EXPECT_EQ(storedGold(dir.path()), 70) << "the file keeps the value from before";
}

// Runs in a forked child; returns what went wrong, empty when all is well.
std::string playOnAReadOnlyDir(const fs::path& dir) {
    if (!prefs_test::dropFileOverrides()) return "cannot drop the file-mode overrides";
    const Played p = play(dir);
    if (p.matches != kMatches) return "only " + std::to_string(p.matches) + " matches were played";
    if (!p.failuresByKey.empty()) return "a store in memory logged a failed save";
    if (p.otherErrors != 1) return "want one line about the store, got " + std::to_string(p.otherErrors);
    if (p.gold != 70 + p.paid) return "the game did not start from the saved gold: " + p.firstError;
    if (const int gold = storedGold(dir); gold != 70) return "the file holds " + std::to_string(gold) + " gold";
    return {};
}

TEST(SavesThatFail, OnAReadOnlyDataDirTheGamePlaysFromTheSavedProfileAndSaysSoOnce) {
    prefs_test::TempDir dir;
    seedProfile(dir.path());
    ::chmod((dir / "prefs.sqlite").c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_EXIT(
        {
            const std::string problem = playOnAReadOnlyDir(dir.path());
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::_Exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(storedGold(dir.path()), 70);
}

}  // namespace
