// grubble_killtest: kills the game with SIGKILL at random moments and checks, after each
// kill, that the saved profile holds the last values the game wrote, and that the game then
// starts normally on it.
//
//   grubble_killtest [--kills 50] [--seed N] [--data-dir DIR] [--max-seconds 0.02]
//
// The game killed is grubble_monkey (random input through the lobby, matches, result
// screens, the shop, settings and ads), beside this program; every write it makes is
// recorded ahead by the preference store (GRUBBLE_PREFS_JOURNAL). After each kill the store
// is opened as the next launch would open it: it must not read as damaged, and every key
// must hold its last saved value or the one being written at the kill, and keys written in one
// transaction (a level advance, a purchase) must all hold the old or all the new values. Then the game itself
// (grubble, one level up) runs a few headless frames on the data dir and must exit cleanly.
// Prints one line per kill with the scene it hit, then "killtest: ok" or "killtest: FAIL".

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "reliability/HeadlessRun.h"
#include "reliability/WriteRecord.h"

namespace {

namespace fs = std::filesystem;
using reliability::WriteRecord;

using Clock = std::chrono::steady_clock;

const char* const kTargets[] = {"match", "win", "lose", "shop"};
constexpr int kReachSeconds = 20;  // wall time allowed to reach the scene a kill aims at

struct Options {
    int kills = 50;
    unsigned seed = 1;
    fs::path dataDir;
    double maxSeconds = 0.02;  // the kill comes this long at most after the scene is reached (dozens of frames)
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--kills")
            o.kills = std::atoi(value);
        else if (flag == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (flag == "--data-dir")
            o.dataDir = value;
        else if (flag == "--max-seconds")
            o.maxSeconds = std::atof(value);
        else
            return false;
    }
    return argc % 2 == 1 && o.kills > 0 && o.maxSeconds > 0.0;
}

// Starts `argv` with the journal switched on and stdout sent to `out`.
pid_t spawn(const std::vector<std::string>& args, const fs::path& journal, const fs::path& out) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("GRUBBLE_PREFS_JOURNAL", journal.c_str(), 1);
    std::freopen(out.c_str(), "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

// The scene the monkey last said it was in.
std::string lastScene(const fs::path& out) {
    std::ifstream in(out);
    std::string line, last = "startup";
    while (std::getline(in, line))
        if (const auto colon = line.find(": "); line.starts_with("frame ") && colon != std::string::npos)
            last = line.substr(colon + 2);
    return last;
}

// What the store holds for `key`, shown as the record shows values; a missing key reads as 0.
std::string storedValue(const platform::PreferenceStore& store, const std::string& key, bool isFloat) {
    if (isFloat) return WriteRecord::describe(WriteRecord::Value{store.getFloat(key)});
    return WriteRecord::describe(WriteRecord::Value{store.getInt(key)});
}

// Checks the store against the record; empty when every key holds an allowed value.
std::string checkStore(const fs::path& dir, WriteRecord& record) {
    platform::Log log;
    auto store = platform::PreferenceStore::open(dir, log);
    if (log.lineCount() != 0) return "opening the store logged: " + log.recentLines().front();
    if (store->inMemoryOnly()) return "the store did not open from disk";
    for (const std::string& key : record.keys()) {
        std::set<std::string> allowed = record.allowed(key);
        const bool isFloat =
            std::any_of(allowed.begin(), allowed.end(), [](const std::string& v) { return v.starts_with("float"); });
        if (allowed.erase("(none)"))
            allowed.insert(isFloat ? WriteRecord::describe(WriteRecord::Value{0.0f})
                                   : WriteRecord::describe(WriteRecord::Value{0}));
        const std::string found = storedValue(*store, key, isFloat);
        if (!allowed.contains(found)) {
            std::string want;
            for (const std::string& v : allowed)
                want += (want.empty() ? "" : " or ") + v;
            return "key " + key + " holds " + found + ", the game last wrote " + want;
        }
    }
    // Values written together (a level advance, a purchase) are found all new or all old.
    for (const auto& together : record.unfinishedTransactions()) {
        bool allNew = true, allOld = true;
        std::string keys;
        for (const auto& [key, value] : together) {
            const bool isFloat = value.starts_with("float");
            const std::string found = storedValue(*store, key, isFloat);
            std::string old = record.lastSaved(key);
            if (old == "(none)") old = storedValue(*platform::PreferenceStore::inMemory(), key, isFloat);
            allNew = allNew && found == value;
            allOld = allOld && found == old;
            keys += (keys.empty() ? "" : ", ") + key + " = " + found;
        }
        if (!allNew && !allOld) return "keys written together are out of step: " + keys;
    }
    for (const std::string& key : record.keys()) {
        const bool isFloat =
            std::ranges::any_of(record.allowed(key), [](const std::string& v) { return v.starts_with("float"); });
        record.settle(key, isFloat ? WriteRecord::Value{store->getFloat(key)} : WriteRecord::Value{store->getInt(key)});
    }
    return {};
}

int fail(const std::string& why) {
    std::printf("killtest: FAIL %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs("usage: grubble_killtest [--kills N] [--seed N] [--data-dir DIR] [--max-seconds S]\n", stderr);
        return 2;
    }
    const fs::path self = fs::canonical("/proc/self/exe");
    const std::string monkey = (self.parent_path() / "grubble_monkey").string();
    const std::string grubble = (self.parent_path().parent_path() / "grubble").string();
    o.dataDir = reliability::HeadlessRun::dataDir(o.dataDir, "killtest");
    fs::create_directories(o.dataDir);
    const fs::path journal = o.dataDir / "journal";
    const fs::path out = o.dataDir / "game.out";

    std::mt19937 random(o.seed);
    std::uniform_real_distribution<double> moment(0.0, o.maxSeconds);
    WriteRecord record;
    std::map<std::string, int> hits;  // kills by scene
    for (int kill = 1; kill <= o.kills; ++kill) {
        const std::string seed = std::to_string(o.seed * 1000 + static_cast<unsigned>(kill));
        const pid_t pid =
            spawn({monkey, "--frames", "100000000", "--seed", seed, "--data-dir", o.dataDir.string()}, journal, out);
        // The kills take turns over the scenes that write the profile; each comes at a random
        // moment once the game is there (or after a while anywhere, should it not get there).
        const std::string target = kTargets[static_cast<std::size_t>(kill) % std::size(kTargets)];
        const auto giveUp = Clock::now() + std::chrono::seconds(kReachSeconds);
        while (!lastScene(out).starts_with(target) && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double after = moment(random);
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        ::kill(pid, SIGKILL);
        const int status = waitFor(pid);
        const std::string scene = lastScene(out);
        if (!WIFSIGNALED(status)) return fail("the game ended before the kill (status " + std::to_string(status) + ")");
        ++hits[scene.substr(0, scene.find(" + "))];

        std::string error;
        if (!record.readMore(journal, error)) return fail("the write record: " + error);
        if (std::string why = checkStore(o.dataDir, record); !why.empty())
            return fail("after kill " + std::to_string(kill) + " in " + scene + ": " + why);

        // The game starts on what was left, and its own writes go on the record too.
        const pid_t game = spawn({grubble, "--headless", "--frames", "30", "--data-dir", o.dataDir.string()}, journal,
                                 o.dataDir / "grubble.out");
        const int started = waitFor(game);
        if (!WIFEXITED(started) || WEXITSTATUS(started) != 0)
            return fail("after kill " + std::to_string(kill) + " the game did not start normally (status " +
                        std::to_string(started) + ")");
        if (!record.readMore(journal, error)) return fail("the write record: " + error);
        std::printf("kill %d, %.3f s into %s: the profile holds the last writes (%zu keys)\n", kill, after,
                    scene.c_str(), record.keys().size());
        std::fflush(stdout);
    }
    std::string tally;
    for (const auto& [scene, n] : hits)
        tally += (tally.empty() ? "" : ", ") + std::to_string(n) + " in " + scene;
    std::printf("killtest: ok, %d kills: %s\n", o.kills, tally.c_str());
    return 0;
}
