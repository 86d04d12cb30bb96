#pragma once
// Shared helpers for the runtime core tests: a quiet in-memory game and a recorder
// component that writes every lifecycle call into a journal.

#include <string>
#include <vector>

#include "platform/core/Game.h"
#include "support/QuietOptions.h"

namespace coretest {

inline platform::GameOptions quietOptions(std::uint64_t seed = 1) { return testsupport::quiet(seed); }

constexpr float kDt = 1.0f / 60.0f;

/// Records "name:event" for every lifecycle call.
class Recorder : public platform::Behaviour<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = {})
        : journal_(journal), label_(std::move(label)) {}
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void update() { note("update"); }
    void lateUpdate() { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    std::vector<std::string>* journal_;
    std::string label_;

private:
    void note(const char* what) {
        if (journal_) journal_->push_back(label_ + ":" + what);
    }
};

}  // namespace coretest
