/*
 * Passes a component's requests on to the services of its game and refuses those that would start
 * something while it is inactive. Stopping and cancelling are passed on in either state.
 * transform() and game() dereference object_, which is null until the component is attached, so a
 * constructor must not use them.
 */
#include "platform/core/Component.h"

#include <atomic>

#include "platform/core/Game.h"
#include "platform/core/SceneObject.h"

namespace platform {

std::size_t detail::nextCastIndex() {
    // One counter serves all types; the atomic increment keeps numbers distinct when two threads
    // ask at once.
    static std::atomic<std::size_t> next{0};
    return next++;
}

Component::Component() = default;

// Everything but enabled_ takes its default, so the copy has no object or life block until
// Game::cloneTree() sets them.
Component::Component(const Component& other) : enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Game& Component::game() const { return object_->game(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an object only the flag changes; it takes effect when the object is next refreshed.
    if (object_) game().updateComponentState(*this);
}

RoutineHandle Component::startRoutine(Routine routine) { return startRoutine(std::string{}, std::move(routine)); }

RoutineHandle Component::startRoutine(std::string name, Routine routine) {
    // A routine cannot run on an inactive component, as the game expects.
    if (!active_) return {};
    return game().routines().start(this, std::move(name), std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { game().routines().stop(handle); }
void Component::stopRoutine(std::string_view name) { game().routines().stop(this, name); }
void Component::stopAllRoutines() { game().routines().stopAll(this); }

void Component::invoke(std::string_view operation, float delay) {
    if (!active_) return;
    game().invoker().schedule(this, operation, delay);
}

void Component::invokeRepeating(std::string_view operation, float delay, float period) {
    if (!active_) return;
    game().invoker().schedule(this, operation, delay, period);
}

void Component::cancelInvoke(std::string_view operation) { game().invoker().cancel(this, operation); }
void Component::cancelInvoke() { game().invoker().cancelAll(this); }
bool Component::isInvoking(std::string_view operation) const { return game().invoker().isScheduled(this, operation); }

// Unlike invoke(), this does not ask whether the component is active.
bool Component::callOperation(std::string_view name, const OpArg& arg) {
    const OperationTable* table = operations();
    if (!table) return false;
    const OperationTable::Call* call = table->find(name);
    if (!call) return false;
    (*call)(*this, arg);
    return true;
}

}  // namespace platform
