/*
 * Keeps handlers in subscription order, each with a slot that a raise in progress may share.
 * raise() walks its own copy of the slot pointers, so erasing an entry alone would not stop a
 * pending call. Each removal therefore sets the slot's removed flag first.
 */
#include "platform/core/Event.h"

#include <algorithm>

namespace platform {

Event::Id Event::push(const void* owner, MethodKey key, std::function<void()> fn) {
    const Id id = nextId_++;
    handlers_.push_back({id, owner, key, std::make_shared<Slot>(Slot{std::move(fn)})});
    return id;
}

void Event::removeKey(const void* owner, const MethodKey& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (it->owner == owner && it->method == key) {
            it->slot->removed = true;
            // base() of a reverse iterator lies one past its element, hence the std::next.
            handlers_.erase(std::next(it).base());
            return;
        }
    }
}

void Event::remove(Id id) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == handlers_.end()) return;
    it->slot->removed = true;
    handlers_.erase(it);
}

// Handlers added without an owner are stored under null, so passing null removes them all.
void Event::removeAll(const void* owner) {
    std::erase_if(handlers_, [owner](Entry& e) {
        if (e.owner != owner) return false;
        e.slot->removed = true;
        return true;
    });
}

void Event::clear() {
    for (auto& e : handlers_)
        e.slot->removed = true;
    handlers_.clear();
}

void Event::raise() const {
    if (handlers_.empty()) return;
    // Shared pointers keep a function alive while it runs, even if it removes itself.
    std::vector<std::shared_ptr<Slot>> snapshot;
    snapshot.reserve(handlers_.size());
    for (const auto& e : handlers_)
        snapshot.push_back(e.slot);
    for (const auto& slot : snapshot) {
        if (!slot->removed) slot->fn();
    }
}

}  // namespace platform
