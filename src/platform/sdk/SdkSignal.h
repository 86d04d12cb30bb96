#pragma once
// An SDK event with arguments. Handlers belong to an owner, which removes them all with
// removeAll(owner) before it dies (the stand-ins live as long as the game, their listeners
// usually do not). A raise works on a copy of the list; a handler removed during a raise is
// not called later in that raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <class... Args> class SdkSignal {
public:
    using Handler = std::function<void(Args...)>;

    void add(const void* owner, Handler handler) {
        handlers_.push_back(std::make_shared<Entry>(Entry{owner, std::move(handler), false}));
    }
    void removeAll(const void* owner) {
        std::erase_if(handlers_, [owner](const std::shared_ptr<Entry>& e) {
            if (e->owner != owner) return false;
            e->removed = true;
            return true;
        });
    }
    std::size_t size() const { return handlers_.size(); }

    void raise(Args... args) const {
        const auto copy = handlers_;
        for (const auto& e : copy)
            if (!e->removed) e->fn(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handler fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> handlers_;
};

}  // namespace platform
