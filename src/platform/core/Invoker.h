#pragma once
// Calls scheduled by operation name: once after a delay, or repeating with a period, on game
// time. The operation is looked up in the owner's OperationTable when the call is due.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Game;

class Invoker {
public:
    explicit Invoker(Game& game) : game_(game) {}

    /// Calls `operation` on `owner` after `delay` seconds; with a period > 0 it repeats.
    void schedule(Component* owner, std::string_view operation, float delay, float period = 0);
    void cancel(Component* owner, std::string_view operation);
    void cancelAll(Component* owner);
    bool isScheduled(const Component* owner, std::string_view operation) const;
    std::size_t count() const;

    /// Runs every call that is due, earliest first; each repeating call runs at most once a frame.
    void tick();

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        std::string operation;
        double due;    // game time [s]
        float period;  // [s]; 0 for a single call
        bool cancelled;
    };
    Game& game_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
