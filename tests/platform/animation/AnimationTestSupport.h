#pragma once
// Shared pieces of the animation tests: a quiet game, a figure with parts, and a component
// that records every animation event it receives.

#include <string>
#include <vector>

#include "platform/animation/AnimationController.h"
#include "platform/core/Game.h"
#include "platform/core/SceneObject.h"
#include "support/QuietOptions.h"

namespace animtest {

using testsupport::quiet;

struct Call {
    std::string name;
    int arg;
    std::uint64_t frame;
};

/// Receives the game's animation events on the animated object.
class EventLog : public platform::Behaviour<EventLog> {
public:
    std::vector<Call> calls;
    /// Deactivates the object when it receives this many calls (0: never).
    int deactivateAfter = 0;

    void FootStep() { note("FootStep", 0); }
    void Bite() { note("Bite", 0); }
    void EventGetNumberX(int x) { note("EventGetNumberX", x); }
    void Mark(int x) { note("Mark", x); }

    std::vector<int> args(const std::string& name) const {
        std::vector<int> out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c.arg);
        return out;
    }
    int count(const std::string& name) const { return static_cast<int>(args(name).size()); }

    static const platform::OperationTable& operationTable() {
        static const platform::OperationTable table = platform::OperationTable::of<EventLog>({
            {"FootStep", &EventLog::FootStep},
            {"Bite", &EventLog::Bite},
            {"EventGetNumberX", &EventLog::EventGetNumberX},
            {"Mark", &EventLog::Mark},
        });
        return table;
    }

private:
    void note(const char* name, int arg) {
        calls.push_back({name, arg, game().time().frameCount});
        if (deactivateAfter > 0 && static_cast<int>(calls.size()) == deactivateAfter) object().setActive(false);
    }
};

/// An object with the given child parts, an EventLog and a controller playing `graph`.
struct Figure {
    platform::SceneObject* object;
    platform::AnimationController* controller;
    EventLog* events;
};

inline Figure makeFigure(platform::Game& game, std::shared_ptr<const platform::AnimationGraph> graph,
                         const std::vector<std::string>& parts) {
    platform::SceneObject& o = game.createObject("figure");
    for (const auto& p : parts)
        game.createObject(p, &o);
    EventLog& log = o.addComponent<EventLog>();
    platform::AnimationController& c = o.addComponent<platform::AnimationController>(std::move(graph));
    return {&o, &c, &log};
}

}  // namespace animtest
