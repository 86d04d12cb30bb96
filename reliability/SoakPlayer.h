#pragma once
// The soak's player: plays match after match through the screens as a person does, and
// keeps its own ledger of what the game owes the profile, so the saved values can be
// checked against the matches rather than against the game's own counters.
//
// Sides and seeker colours take turns by the match's number (hide, seek blue, hide, seek
// pink); a won match goes on through next level, every third lost one through skip level
// (a rewarded video), the others through replay. It lives across scene loads.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Game.h"
#include "platform/core/Random.h"
#include "platform/input/InputEvent.h"

namespace reliability {

class SoakPlayer : public platform::Behaviour<SoakPlayer> {
public:
    static constexpr const char* kClassName = "SoakPlayer";

    struct MatchRecord {
        int number = 0;  ///< 1-based, counted from matchesBefore
        int level = 0;   ///< the level number played (LevelPlayer + 1 at the start)
        bool seeker = false;
        bool blue = false;  ///< the seeker colour, when seeker
        bool win = false;
        bool skipped = false;  ///< left a lost match through skip level
        int gold = 0;          ///< the match's gold when it was decided
        double seconds = 0;    ///< game time from the start to the result [s]
    };

    /// What the profile must hold after the matches, from the player's own count.
    struct Ledger {
        int gold = 0;      ///< gold at the start plus every match's gold
        int advances = 0;  ///< levels at the start plus wins and granted skips
    };

    int matchCount = 1;
    int matchesBefore = 0;  ///< number of matches played before this run (shards keep the turns)
    std::function<void(const MatchRecord&)> onMatch;
    std::vector<MatchRecord> played;
    Ledger ledger;
    std::string fault;  ///< set when the game stops making sense; the run ends there

    void onCreate() override;
    void update();

    /// True once every match is played and left, or a fault was found.
    bool finished() const { return done_ || !fault.empty(); }

private:
    enum class Stage { Lobby, Playing, Result, Leaving };

    void inLobby(double now);
    void inMatch(double now);
    void onResult(double now, bool won);
    void leaveResult(double now);
    bool press(const char* objectName);
    void steer(double now);
    void releaseKeys();
    void fail(std::string what);

    platform::Random random_;
    Stage stage_ = Stage::Lobby;
    MatchRecord match_;
    platform::Key heldKeys_[2] = {platform::Key::Unknown, platform::Key::Unknown};
    double stageSince_ = 0;  // unscaled time the stage began [s]
    double nextTurn_ = 0;    // unscaled time of the next change of direction [s]
    double matchStart_ = 0;  // game time of the match start [s]
    const char* leaveButton_ = "btnReplay";
    int losses_ = 0;
    int levelBefore_ = 0;  // LevelPlayer when the result came
    bool started_ = false;
    bool done_ = false;
};

}  // namespace reliability
