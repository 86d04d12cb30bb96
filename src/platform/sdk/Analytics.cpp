/*
 * Records named events in memory and in an append-only file, and runs the dependency check on
 * worker threads. A logged event is buffered, written or dropped according to the collection
 * switch, and turning the switch on flushes the buffer in logging order. Each check has one shared
 * state, guarded by its mutex, that links the worker, the task given to the caller and, in
 * next-frame mode, a posted callback. The event lists have no lock, so logging and switching must
 * stay on one thread.
 */
#include "platform/sdk/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Game.h"
#include "platform/sdk/SdkJournal.h"

namespace platform {

namespace {

constexpr std::size_t kMaxPending = 1024;  // events kept while collection is undecided

// Whole seconds go through strftime and the remainder is padded to three digits: 1500 gives
// 1970-01-01T00:00:01.500Z.
std::string isoUtc(std::int64_t millis) {
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    ::gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03d}Z", text, static_cast<int>(millis % 1000));
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

// ---- the dependency task ----------------------------------------------------------------------

void DependencyTask::continueWith(std::function<void(DependencyStatus)> continuation) {
    // A default-constructed task belongs to no check, so the continuation is dropped.
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    // The lock makes this test and finish() exclude each other: whichever comes second sees the
    // other's work and posts, so the continuation is neither lost nor run twice. It is posted even
    // when the answer is known, and so never runs inside this call.
    if (state_->result && !state_->held) {
        const DependencyStatus status = *state_->result;
        state_->game->post([continuation = std::move(continuation), status] { continuation(status); });
    } else {
        // Kept for finish() or deliverWhenDue(). Attaching another before the answer is delivered
        // replaces this one.
        state_->continuation = std::move(continuation);
    }
}

// Called on the worker. While the answer is held it only stores the result and wakes the waiter;
// deliverWhenDue() then does the delivery.
void DependencyTask::finish(const std::shared_ptr<State>& state, DependencyStatus status) {
    std::lock_guard lock(state->mutex);
    state->result = status;
    state->answered.notify_all();
    if (state->continuation && !state->held)
        state->game->post([continuation = std::move(state->continuation), status] { continuation(status); });
}

// Blocks the calling thread until the worker has answered, so a slow check stalls that frame.
void DependencyTask::deliverWhenDue(const std::shared_ptr<State>& state) {
    std::function<void(DependencyStatus)> continuation;
    DependencyStatus status;
    {
        std::unique_lock lock(state->mutex);
        state->answered.wait(lock, [&] { return state->result.has_value(); });
        // From here on a late continueWith() posts straight away instead of storing a continuation
        // that nobody would collect.
        state->held = false;
        status = *state->result;
        continuation = std::move(state->continuation);
        state->continuation = nullptr;
    }
    // Called after the lock is released, because a continuation that calls continueWith() on the
    // same task would otherwise deadlock on the mutex.
    if (continuation) continuation(status);
}

// ---- analytics --------------------------------------------------------------------------------

Analytics::Analytics(Game& game) : game_(game) {}

Analytics::~Analytics() {
    // Destroying a thread that is still joinable ends the program, and a worker may still post to
    // the game, so all are waited for, simulated delay included.
    for (std::thread& t : workers_)
        t.join();
    if (fd_ >= 0) ::close(fd_);
}

DependencyTask Analytics::checkAndFixDependenciesAsync() {
    noteSdkCall(game_, "analytics.checkAndFixDependencies");
    DependencyTask task;
    task.state_ = std::make_shared<DependencyTask::State>();
    task.state_->game = &game_;
    if (deliverOnNextFrame_) {
        // Posted from the game thread now, so it runs in the next frame's callbacks phase.
        task.state_->held = true;
        // `held` is set and the callback queued before the worker starts, so even an instant
        // answer cannot be posted by finish() ahead of its frame.
        game_.post([state = task.state_] { DependencyTask::deliverWhenDue(state); });
    }
    const std::optional<std::filesystem::path> dir = game_.options().dataDir;
    // The worker gets copies of the settings and never touches this object, so later simulate
    // calls affect only later checks.
    workers_.emplace_back([state = task.state_, dir, simulated = simulated_, delay = delay_] {
        std::this_thread::sleep_for(delay);
        DependencyStatus status = DependencyStatus::Available;
        // A simulated status wins over the real test; without a data directory the check passes.
        if (simulated)
            status = *simulated;
        else if (dir && ::access(dir->c_str(), W_OK) != 0)
            status = DependencyStatus::UnavailablePermission;
        DependencyTask::finish(state, status);
    });
    return task;
}

void Analytics::setAnalyticsCollectionEnabled(bool enabled) {
    noteSdkCall(game_, enabled ? "analytics.enableCollection" : "analytics.disableCollection");
    enabled_ = enabled;
    if (enabled)
        for (const Record& r : pending_)
            write(r);
    // Cleared on both paths: after enabling the events have been written, after disabling they are
    // discarded.
    pending_.clear();
}

void Analytics::logEvent(std::string_view name) {
    // Taken when the event is logged, so a buffered event keeps its own time and not that of the
    // flush.
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    Record r{{std::string(name), game_.time().time},
             std::chrono::duration_cast<std::chrono::milliseconds>(wall).count()};
    if (!enabled_) {
        // Once the buffer is full the newest events are dropped and the earliest ones kept.
        if (pending_.size() < kMaxPending) pending_.push_back(std::move(r));
    } else if (*enabled_) {
        write(r);
    }
}

std::vector<std::string> Analytics::eventNames() const {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : written_)
        out.push_back(e.name);
    return out;
}

void Analytics::write(const Record& r) {
    // Recorded in memory first, so the list is complete even when the file cannot be written.
    written_.push_back(r.event);
    const std::optional<std::filesystem::path>& dir = game_.options().dataDir;
    // One failed open turns the file off for good, which avoids a retry and a warning for each
    // event.
    if (!dir || fileFailed_) return;
    const std::filesystem::path path = *dir / "analytics.ndjson";
    if (fd_ < 0) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            fileFailed_ = true;
            game_.log().warn("analytics: cannot write {}; events stay in memory", path.string());
            return;
        }
    }
    const nlohmann::json event = {
        {"name", r.event.name}, {"wallTime", isoUtc(r.wallMillis)}, {"gameTime", r.event.gameTime}};
    // dump() escapes line breaks inside strings, so the added one is the only one and each event
    // stays on its own line.
    const std::string line = event.dump() + '\n';
    // One write(2) per event, in the kernel before the game goes on. A line the disk cannot
    // take whole is cut off again, so the file never holds half a line.
    struct stat before {};
    // The size before the write is what a partial line is cut back to: 30 of 80 bytes written to a
    // 500-byte file take it from 530 back to 500.
    const bool sized = ::fstat(fd_, &before) == 0;
    ssize_t n = -1;
    // A signal that arrives before any byte is written gives EINTR; the write is simply repeated.
    while ((n = ::write(fd_, line.data(), line.size())) < 0 && errno == EINTR) {}
    if (n == static_cast<ssize_t>(line.size())) return;
    if (n > 0 && sized) (void)::ftruncate(fd_, before.st_size);
    if (!lineDropped_)
        game_.log().warn("analytics: {} has no room for an event ({}); events that do not fit are left out",
                         path.string(), n < 0 ? std::strerror(errno) : "the disk is full");
    // Silences only the warning. Later events are still tried, so they reach the file again once
    // there is space.
    lineDropped_ = true;
}

}  // namespace platform
