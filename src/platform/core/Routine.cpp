/*
 * Runs coroutines in steps: start() takes over the frame and resumes it to its first wait, and
 * tick() resumes it again whenever that wait is over. Each wait writes its wake conditions into
 * the RoutineEntry that the promise points to, and tick() reads them from there. Nested routines
 * share the entry of their root, whose current handle names the innermost one. Entries leave the
 * list only at the end of tick(), so code that runs inside a routine may start or stop others.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Game.h"

namespace platform {

// ---- Routine -----------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Starts the child in place of the parent by returning its handle. If A awaits B and B waits a
// second, current is B, so tick() resumes B and not A.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = h_.promise();
    child.continuation = parent;
    child.entry = parent.promise().entry;
    if (child.entry) child.entry->current = h_;
    return h_;
}

void Routine::await_resume() {
    // An error in the child is thrown again inside the parent, which may catch it; otherwise it
    // climbs to the root and finish() logs it.
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The parent goes on at once, in the same tick, and its next wait must resume the parent,
        // not the ended child.
        if (p.entry) p.entry->current = p.continuation;
        return p.continuation;
    }
    // A root has nobody to go on with, so control returns to RoutineRunner::resume(). The frame
    // stays suspended at its end, which lets done() and the stored error still be read.
    return std::noop_coroutine();
}

// ---- Awaiters ----------------------------------------------------------------------------

void WaitFrames::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    e->wake = RoutineEntry::Wake::Frame;
    // In frame 10, 3 frames give wake frame 13; 0 or a negative count gives 11.
    e->wakeFrame = e->runner->frame() + static_cast<std::uint64_t>(std::max(1, frames));
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    e->wake = RoutineEntry::Wake::Time;
    // Keeps a wait of zero or negative seconds from ending in the frame it began.
    e->wakeFrame = e->runner->frame() + 1;
    e->wakeTime = e->runner->time() + static_cast<double>(seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    e->wake = RoutineEntry::Wake::Condition;
    e->wakeFrame = e->runner->frame() + 1;
    e->condition = condition;
}

// ---- RoutineRunner -----------------------------------------------------------------------

namespace {
// Frame times accumulate in double; a wait of exactly N frames must not slip by one.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->root) e->root.destroy();
}

std::uint64_t RoutineRunner::frame() const { return game_.time().frameCount; }
double RoutineRunner::time() const { return game_.time().time; }

RoutineHandle RoutineRunner::start(Component* owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->name = std::move(name);
    entry->root = routine.release();
    entry->current = entry->root;
    entry->runner = this;
    // Must be set before the first resume, since the waits find their entry through the promise.
    entry->root.promise().entry = entry.get();
    RoutineEntry& e = *entry;
    entries_.push_back(std::move(entry));
    const RoutineHandle handle{e.id};
    resume(e);
    return handle;
}

void RoutineRunner::resume(RoutineEntry& e) {
    // While this is set, stop() only marks the entry: a coroutine that is executing must not be
    // destroyed, so finish() waits until it has suspended.
    e.running = true;
    e.current.resume();
    e.running = false;
    if (e.stopped || e.root.done()) finish(e);
}

void RoutineRunner::finish(RoutineEntry& e) {
    // The null root marks an entry already finished, so a second call does nothing.
    if (!e.root) return;
    if (e.root.done() && e.root.promise().error && e.owner) {
        try {
            std::rethrow_exception(e.root.promise().error);
        } catch (const std::exception& ex) {
            e.owner->game().log().error("routine {} of {}: {}", e.name.empty() ? "(unnamed)" : e.name,
                                        e.owner->object().name(), ex.what());
        } catch (...) {
            e.owner->game().log().error("routine {} ended with an unknown error", e.name);
        }
    }
    // A child Routine held in the root's frame is destroyed with it, so current is not valid after
    // this.
    e.root.destroy();
    e.root = {};
    e.stopped = true;
}

void RoutineRunner::stop(RoutineHandle h) {
    for (auto& e : entries_) {
        if (e->id != h.id || e->stopped) continue;
        e->stopped = true;
        if (!e->running) finish(*e);
        return;
    }
}

void RoutineRunner::stop(Component* owner, std::string_view name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The entry lives on the heap, so this reference holds even if the list grows.
        RoutineEntry& e = *entries_[i];
        if (e.owner != owner || e.stopped || e.name != name) continue;
        e.stopped = true;
        if (!e.running) finish(e);
    }
}

void RoutineRunner::stopAll(Component* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.owner != owner || e.stopped) continue;
        e.stopped = true;
        if (!e.running) finish(e);
    }
}

bool RoutineRunner::isRunning(RoutineHandle h) const {
    return std::any_of(entries_.begin(), entries_.end(), [h](const auto& e) { return e->id == h.id && !e->stopped; });
}

std::size_t RoutineRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineRunner::tick() {
    const std::uint64_t now = frame();
    const double t = time();
    // Routines started during this tick already ran to their first wait.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.stopped || now < e.wakeFrame) continue;
        bool due = true;
        // A wait until 2.0 is due at 1.9999999, because the epsilon lifts the time past 2.0.
        if (e.wake == RoutineEntry::Wake::Time)
            due = t + kTimeEpsilon >= e.wakeTime;
        else if (e.wake == RoutineEntry::Wake::Condition)
            due = e.condition && e.condition();
        if (due) {
            // Cleared before the resume, because the routine may store the condition of its next
            // wait there.
            e.condition = nullptr;
            resume(e);
        }
    }
    // Finished entries are dropped here only, so nothing above invalidates the list.
    compact();
}

void RoutineRunner::compact() {
    std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running && !e->root; });
}

}  // namespace platform
