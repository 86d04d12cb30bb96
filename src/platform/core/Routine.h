#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//     Routine MatchHud::countDownHidingTime() {
//         for (int t = timeHide; t > 0; --t) { txtTime.setText(...); co_await seconds(1); }
//     }
//     startRoutine(countDownHidingTime());
//
// A started routine runs at once up to its first wait. `co_await nextFrame()` resumes in the
// next frame's routine phase; `co_await seconds(s)` once `s` seconds of game time have passed
// (never in the same frame, frozen while the time scale is 0). A routine may await another
// Routine, which then runs to its end first. Routines end when their component is disabled,
// its object deactivated or destroyed, or when stopped by handle, by name or all at once.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Component;
class Game;
struct RoutineEntry;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it to its end before the awaiting routine goes on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

    /// Hands the frame over to the scheduler, which destroys it when the routine ends or stops.
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

/// Identifies a started routine; 0 is none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
inline WaitFrames nextFrame() { return {1}; }
/// Resumes after `n` frames.
inline WaitFrames frames(int n) { return {n}; }
/// Resumes once `s` seconds of game time have passed (at the earliest in the next frame).
inline WaitSeconds seconds(float s) { return {s}; }
/// Checks `condition` once per frame and resumes when it holds.
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

/// One started routine, as the scheduler keeps it.
struct RoutineEntry {
    enum class Wake { Frame, Time, Condition };
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    Routine::Handle root;
    std::coroutine_handle<> current;
    Wake wake = Wake::Frame;
    std::uint64_t wakeFrame = 0;
    double wakeTime = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    class RoutineRunner* runner = nullptr;
};

/// The game's routine scheduler.
class RoutineRunner {
public:
    RoutineRunner(Game& game) : game_(game) {}
    ~RoutineRunner();

    RoutineHandle start(Component* owner, std::string name, Routine routine);
    void stop(RoutineHandle h);
    void stop(Component* owner, std::string_view name);
    void stopAll(Component* owner);
    bool isRunning(RoutineHandle h) const;
    std::size_t count() const;

    /// Resumes every routine whose wait is over, in the order they were started.
    void tick();

    // Used by the awaiters.
    std::uint64_t frame() const;
    double time() const;

private:
    void resume(RoutineEntry& e);
    void finish(RoutineEntry& e);
    void compact();

    Game& game_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
