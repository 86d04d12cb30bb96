// A game killed with SIGKILL at any moment keeps every value it had finished writing.
//
// A forked child writes increasing values under a few keys and reports each one over a
// pipe only after the setter returned. The parent kills it at a random moment, reopens
// the store and checks that each key holds the last reported value or the one after it
// (written, killed before it could report), and that the file never reads as damaged.

#include "platform/prefs/PreferenceStore.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrefsTestSupport.h"
#include "platform/core/Log.h"

namespace {

using platform::Log;
using platform::PreferenceStore;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The last key holds its counter as a float (exact up to 2^24).
constexpr std::array<const char*, 4> kKeys = {"gold", "level", "it's \"quoted\"; --", "volume"};
constexpr std::size_t kFloatKey = 3;

struct Report {
    std::int32_t key;
    std::int32_t value;
};

int readCounter(const PreferenceStore& store, std::size_t key) {
    return key == kFloatKey ? static_cast<int>(store.getFloat(kKeys[key])) : store.getInt(kKeys[key]);
}

[[noreturn]] void writeUntilKilled(const fs::path& dir, int reportFd, pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(2);
    Log log;
    auto store = PreferenceStore::open(dir, log);
    std::array<int, kKeys.size()> counter{};
    for (std::size_t k = 0; k < kKeys.size(); ++k)
        counter[k] = readCounter(*store, k);

    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < giveUp) {
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            const int value = ++counter[k];
            if (k == kFloatKey) {
                store->setFloat(kKeys[k], static_cast<float>(value));
            } else {
                store->setInt(kKeys[k], value);
            }
            const Report report{static_cast<std::int32_t>(k), value};
            if (::write(reportFd, &report, sizeof report) != sizeof report) ::_exit(3);
        }
    }
    ::_exit(4);  // never killed: the parent has gone wrong
}

// Reads reports until `until`; after the kill, reads what the child left in the pipe.
void readReports(int fd, Clock::time_point until, bool childGone, std::string& pending,
                 std::array<int, kKeys.size()>& last, int& count) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (!childGone && left <= 0) return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, childGone ? 0 : static_cast<int>(left)) <= 0) {
            if (childGone) return;
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return;  // end of the pipe: the child is gone
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t used = 0;
        for (; pending.size() - used >= sizeof(Report); used += sizeof(Report)) {
            Report r{};
            std::memcpy(&r, pending.data() + used, sizeof r);
            ASSERT_GE(r.key, 0);
            ASSERT_LT(r.key, static_cast<std::int32_t>(kKeys.size()));
            ASSERT_GT(r.value, last[r.key]) << "values are reported in increasing order";
            last[r.key] = r.value;
            ++count;
        }
        pending.erase(0, used);
    }
}

TEST(PreferenceStoreKill, EveryReportedWriteSurvivesSigkill) {
    constexpr int kKills = 30;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, 30);

    prefs_test::TempDir dir;
    std::array<int, kKeys.size()> stored{};  // what the store held after the last kill
    int totalReports = 0;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill #" + std::to_string(round + 1));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(dir.path(), fds[1], parent);
        }
        ::close(fds[1]);

        std::array<int, kKeys.size()> last = stored;
        std::string pending;
        int reports = 0;
        readReports(fds[0], Clock::now() + std::chrono::milliseconds(delayMs(rng)), false, pending, last, reports);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status;
        readReports(fds[0], Clock::now(), true, pending, last, reports);
        ::close(fds[0]);
        totalReports += reports;

        Log log;
        auto store = PreferenceStore::open(dir.path(), log);
        ASSERT_FALSE(store->inMemoryOnly()) << prefs_test::allLines(log);
        ASSERT_EQ(log.lineCount(), 0u) << prefs_test::allLines(log);
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            const int value = readCounter(*store, k);
            EXPECT_TRUE(value == last[k] || value == last[k] + 1)
                << kKeys[k] << ": stored " << value << ", last reported " << last[k];
            stored[k] = value;
        }
    }
    EXPECT_GT(totalReports, 0) << "the writer never got a write done before being killed";
}

}  // namespace
