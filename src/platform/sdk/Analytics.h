#pragma once
// The local analytics SDK: events by name, one JSON line per event in
// <data dir>/analytics.ndjson ({"name", "wallTime", "gameTime"}), and a view of them in
// memory for tests. One per game: game.slot<Analytics>().
//
// Collection starts undecided: events logged before it is enabled are kept and written once
// it is (so nothing the game sends during start-up is lost); disabling drops them. The wall
// time goes to the file only; nothing of it comes back to the game.
//
// The dependency check runs on a worker thread; its continuation is posted to the game and
// runs on the game thread, in whichever frame follows the worker's answer. Recorded and
// replayed games want that frame fixed: with deliverOnNextFrame the answer is handed over in
// the frame after the check started, the game thread waiting for the worker if need be.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class Game;

/// The answer of the dependency check: available, or one of seven reasons it is not.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* dependencyStatusName(DependencyStatus status);

/// The dependency check under way; continueWith attaches what runs with its result.
class DependencyTask {
public:
    /// `continuation` runs once on the game thread with the status, whether the check has
    /// already finished or not.
    void continueWith(std::function<void(DependencyStatus)> continuation);

private:
    friend class Analytics;
    struct State {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<DependencyStatus> result;
        std::function<void(DependencyStatus)> continuation;
        Game* game = nullptr;
        bool held = false;  // the answer waits for the frame it is due in
    };
    static void finish(const std::shared_ptr<State>& state, DependencyStatus status);
    static void deliverWhenDue(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};

/// One event as the game's tests see it.
struct AnalyticsEvent {
    std::string name;
    double gameTime = 0;  ///< game time when it was logged [s]
};

class Analytics {
public:
    explicit Analytics(Game& game);
    ~Analytics();  // waits for a dependency check still running
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    /// Starts the dependency check on a worker thread. The check passes when the analytics
    /// stream can be written (a game without a data dir keeps it in memory, which passes).
    DependencyTask checkAndFixDependenciesAsync();
    void setAnalyticsCollectionEnabled(bool enabled);
    /// Hands the dependency check's answer over in the frame after the check starts (the
    /// callbacks phase), whenever the worker answers, so the frame is the same on every run.
    void deliverOnNextFrame(bool enabled) { deliverOnNextFrame_ = enabled; }
    /// Logs an event by name, with no parameters.
    void logEvent(std::string_view name);

    // ---- for tests ----
    /// Events written to the stream so far, oldest first.
    const std::vector<AnalyticsEvent>& events() const { return written_; }
    /// Names of the written events.
    std::vector<std::string> eventNames() const;
    /// Events logged but waiting for collection to be enabled.
    std::size_t pendingCount() const { return pending_.size(); }
    std::optional<bool> collectionEnabled() const { return enabled_; }
    /// Makes the next dependency checks answer `status` (every branch can be played).
    void simulateDependencyStatus(std::optional<DependencyStatus> status) { simulated_ = status; }
    /// Makes the next dependency checks take this long on their worker (a slow device).
    void simulateDependencyDelay(std::chrono::milliseconds delay) { delay_ = delay; }

private:
    struct Record {
        AnalyticsEvent event;
        std::int64_t wallMillis;  // since the Unix epoch; written, never read back
    };
    void write(const Record& r);

    Game& game_;
    std::optional<bool> enabled_;  // nullopt until the game decides
    std::vector<Record> pending_;
    std::vector<AnalyticsEvent> written_;
    int fd_ = -1;  // analytics.ndjson, opened for appending on the first event written
    bool fileFailed_ = false;
    bool lineDropped_ = false;  // a line did not fit on the disk (said once in the log)
    std::optional<DependencyStatus> simulated_;
    std::chrono::milliseconds delay_{0};
    bool deliverOnNextFrame_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace platform
