// grubble_soak: plays many matches headless through the real screens and checks, as it goes
// and at the end, that every match is decided, that the saved profile agrees with the
// matches (gold with the gold they paid, the level counters with the wins and skips, also
// after reopening the store from disk) and that resident memory stops growing.
//
//   grubble_soak --matches 1000 [--first K] [--data-dir DIR] [--seed N] [--max-growth-mb M]
//
// --first K numbers the matches from K, so shards of one long soak keep the sides' turns.
// Prints one line per match, a memory line every 50 matches, then "soak: ok" or
// "soak: FAIL <why>"; exits 0 only when every check held.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Launch.h"
#include "profile/PlayerProfile.h"
#include "reliability/HeadlessRun.h"
#include "reliability/ResidentMemory.h"
#include "reliability/SoakPlayer.h"

namespace {

namespace fs = std::filesystem;
using reliability::HeadlessRun;
using reliability::SoakPlayer;

constexpr int kSampleEvery = 50;  // matches between memory samples

struct Options {
    int matches = 100;
    int first = 0;
    std::uint64_t seed = 1;
    fs::path dataDir;
    double maxGrowthMb = 64;  // allowed above the sample after the first 50 matches
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--matches")
            o.matches = std::atoi(value);
        else if (flag == "--first")
            o.first = std::atoi(value);
        else if (flag == "--seed")
            o.seed = std::strtoull(value, nullptr, 10);
        else if (flag == "--data-dir")
            o.dataDir = value;
        else if (flag == "--max-growth-mb")
            o.maxGrowthMb = std::atof(value);
        else
            return false;
    }
    return argc % 2 == 1 && o.matches > 0 && o.first >= 0;
}

int fail(const std::string& why) {
    std::printf("soak: FAIL %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs("usage: grubble_soak --matches N [--first K] [--data-dir DIR] [--seed N] [--max-growth-mb M]\n",
                   stderr);
        return 2;
    }
    o.dataDir = HeadlessRun::dataDir(o.dataDir, "soak");
    // Every rewarded video fills, so every skip is granted.
    const app::CommandLine cl = HeadlessRun::commandLine(o.seed, o.dataDir, "always");
    SoakPlayer::Ledger ledger;
    std::vector<double> samples;  // resident MB every kSampleEvery matches
    std::string fault;
    int decided = 0;
    {
        platform::Game game(HeadlessRun::quietOptions(cl));
        app::applyCommandLine(game, cl);
        app::registerScenes(game);
        game.scenes().load("Startup");
        auto& player = game.createObject("SoakPlayer").addComponent<SoakPlayer>();
        player.matchCount = o.matches;
        player.matchesBefore = o.first;
        player.onMatch = [&](const SoakPlayer::MatchRecord& m) {
            std::printf("match %d: level %d, %s, %s%s, %d gold, %.1f s\n", m.number, m.level,
                        m.seeker ? (m.blue ? "seek blue" : "seek pink") : "hide", m.win ? "win" : "lose",
                        m.skipped ? " (skipped)" : "", m.gold, m.seconds);
            const int n = static_cast<int>(player.played.size());
            if (n % kSampleEvery == 0) {
                samples.push_back(reliability::residentMegabytes());
                std::printf("memory after %d matches: %.1f MB resident\n", n, samples.back());
            }
            std::fflush(stdout);
        };
        // Generous: a match lasts minutes of game time at most, the screens between seconds.
        const double limit = 900.0 * o.matches + 120.0;
        while (!player.finished() && game.time().unscaledTime < limit)
            game.step(1.0f / 60.0f);
        fault = player.fault;
        ledger = player.ledger;
        decided = static_cast<int>(player.played.size());
    }
    if (!fault.empty()) return fail(fault);
    if (decided != o.matches)
        return fail(std::to_string(decided) + " of " + std::to_string(o.matches) + " matches decided");
    if (std::string why = HeadlessRun::checkReopened(
            o.dataDir, {{"GoldPlayer", ledger.gold}, {"LevelPlayer", ledger.advances}}, "the matches");
        !why.empty())
        return fail(why);
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i] > samples[0] + o.maxGrowthMb)
            return fail("resident memory grew from " + std::to_string(samples[0]) + " MB to " +
                        std::to_string(samples[i]) + " MB");
    std::printf("soak: ok, %d matches, %d gold, %d levels passed\n", decided, ledger.gold, ledger.advances);
    return 0;
}
