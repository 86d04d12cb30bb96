/*
 * Keeps a list of named calls against game time and fires those that have come due. Scheduling
 * appends an entry, while cancelling only marks entries, and tick() erases the marked ones at its
 * end. Owners are held as plain pointers, so an owner's entries must be cancelled before it is
 * freed.
 */
#include "platform/core/Invoker.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Game.h"

namespace platform {

namespace {
// Absorbs rounding in the times, so a call due at 2.0 still runs in a frame at 1.9999995.
constexpr double kTimeEpsilon = 1e-6;
}

void Invoker::schedule(Component* owner, std::string_view operation, float delay, float period) {
    entries_.push_back({nextId_++, owner, std::string(operation), game_.time().time + std::max(0.0f, delay),
                        std::max(0.0f, period), false});
}

void Invoker::cancel(Component* owner, std::string_view operation) {
    for (auto& e : entries_)
        if (e.owner == owner && e.operation == operation) e.cancelled = true;
}

void Invoker::cancelAll(Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
}

bool Invoker::isScheduled(const Component* owner, std::string_view operation) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.operation == operation; });
}

std::size_t Invoker::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

void Invoker::tick() {
    const double now = game_.time().time;
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& e : entries_)
        if (!e.cancelled && e.due <= now + kTimeEpsilon) due.emplace_back(e.due, e.id);
    // Equal due times fall back to the id, which is the order of scheduling.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        // Look the entry up again: a call may schedule or cancel others.
        auto it = std::find_if(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || it->cancelled) continue;
        Component* owner = it->owner;
        // Copied because the call below may schedule more, and growing entries_ would leave `it`
        // dangling.
        const std::string operation = it->operation;
        // Updated before the call, so an operation can cancel or reschedule itself. Stepping from
        // the old due time avoids drift: due 1.0 with period 0.5, run at 1.2, gives 1.5 and not
        // 1.7.
        if (it->period > 0)
            it->due += it->period;
        else
            it->cancelled = true;
        if (!owner->callOperation(operation)) {
            game_.log().warn("{}: no operation named \"{}\" to call", owner->className(), operation);
            cancel(owner, operation);
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace platform
