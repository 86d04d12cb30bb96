#pragma once
// A multicast event without arguments. Subscribers run in subscription order. A raise works
// on a copy of the list, so a handler may subscribe or unsubscribe anyone; a handler removed
// during a raise is not called later in that raise, and one added is called from the next.
//
// Handlers are identified by their owner and member function, as the game subscribes them:
//     gm.endGame.add(this, &Character::endMatch);
//     gm.endGame.remove(this, &Character::endMatch);

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Event {
public:
    using Id = std::uint64_t;

    Event() = default;
    // A copied component starts with no subscribers: handlers belong to their owners.
    Event(const Event&) {}
    Event& operator=(const Event&) {
        clear();
        return *this;
    }

    /// Adds a free-standing handler; remove it with the returned id.
    Id add(std::function<void()> handler) { return push(nullptr, {}, std::move(handler)); }

    /// Adds owner->method. The same pair may be added more than once, as a delegate may.
    template <class T> void add(T* owner, void (T::*method)()) {
        push(owner, keyOf(method), [owner, method] { (owner->*method)(); });
    }

    /// Removes the last added owner->method, if present.
    template <class T> void remove(T* owner, void (T::*method)()) { removeKey(owner, keyOf(method)); }
    void remove(Id id);
    /// Removes every handler of `owner`.
    void removeAll(const void* owner);
    void clear();

    void raise() const;
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Slot {
        std::function<void()> fn;
        bool removed = false;  // a raise in progress skips it
    };
    struct Entry {
        Id id;
        const void* owner;
        MethodKey method;
        std::shared_ptr<Slot> slot;
    };

    template <class M> static MethodKey keyOf(M method) {
        MethodKey key{};
        static_assert(sizeof(M) <= sizeof(MethodKey));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    Id push(const void* owner, MethodKey key, std::function<void()> fn);
    void removeKey(const void* owner, const MethodKey& key);

    std::vector<Entry> handlers_;
    Id nextId_ = 1;
};

}  // namespace platform
