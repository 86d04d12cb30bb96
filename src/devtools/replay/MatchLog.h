#pragma once
// Notes each match's result as the game shows it: when the win or lose screen comes up after
// a match, its level, side, result, captures and gold. It lives across scene loads, and only
// watches, so a recorded run and its replay note the same list.

#include <vector>

#include "devtools/replay/ReplayFile.h"
#include "platform/core/Game.h"

namespace app {

class MatchLog : public platform::Behaviour<MatchLog> {
public:
    static constexpr const char* kClassName = "MatchLog";
    /// After every game component, so a screen switched this frame is seen this frame.
    static constexpr int kExecutionOrder = 2000;

    std::vector<MatchResult> results;

    void onCreate() override;
    void update();

private:
    bool playing_ = false;  // a match started and its result is not noted yet
    bool seeker_ = false;
};

}  // namespace app
