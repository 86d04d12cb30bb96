#pragma once
// A bot that plays the player's side through the input a person uses: clicks on the
// screens' buttons, the movement keys, and the result screens' buttons between matches.
// It lives across scene loads and stops the game once it has played its matches. While an
// ad or the purchase dialog covers the screen it lets go of everything and answers the
// overlay as a person with a keyboard would: Enter on an ad (which closes it once its
// countdown is over), Esc on the purchase dialog. It still sees the screens under it: a
// match's result counts when its screen comes up, even under the interstitial that opens with it.

#include <functional>
#include <memory>
#include <vector>

#include "devtools/autoplay/HiderPlan.h"
#include "devtools/autoplay/SeekerPlan.h"
#include "platform/core/Game.h"
#include "platform/core/Random.h"
#include "platform/input/InputEvent.h"

class MatchManager;

namespace app {

class AutoplayBot : public platform::Behaviour<AutoplayBot> {
public:
    static constexpr const char* kClassName = "AutoplayBot";
    enum class Side { Hide, Seek, Alternate };

    struct Result {
        int level = 0;        ///< the level number played
        bool seeker = false;  ///< played as the seeker
        bool win = false;
        int captures = 0;    ///< hiders in cages when the match was decided
        int rescues = 0;     ///< hiders the player freed
        int gold = 0;        ///< gold earned in the match
        double seconds = 0;  ///< game time from the match start to its result [s]
    };

    Side side = Side::Hide;
    int matches = 1;
    std::function<void(const Result&)> onResult;
    std::vector<Result> results;

    void onCreate() override;
    void update();

private:
    bool press(const char* objectName);
    void play(double now);
    void release();
    void answerOverlay(double now);
    /// Reports the match once its result screen is up; true while that screen shows.
    bool noteResult(double now, const MatchManager& gm);
    bool seekerNext() const;

    platform::Random random_;
    std::shared_ptr<HiderPlan> hider_;  // made on the first match frame; never copied in practice
    std::shared_ptr<SeekerPlan> seeker_;
    double nextThink_ = 0;       // game time of the next look at the match [s]
    double nextAnswer_ = 0;      // unscaled time of the next key on an overlay [s]
    double matchStart_ = -1;     // game time the running match started [s]
    double resultShownAt_ = -1;  // unscaled time the result screen came up [s]
    double lobbySince_ = -1;     // unscaled time the lobby came up [s]
    bool reported_ = false;
    bool playingSeeker_ = false;
};

}  // namespace app
