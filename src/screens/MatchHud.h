#pragma once
// The in-match display. While it is shown it runs the hiding countdown ("Time to hide" for a
// hider, "Starting in" for the seeker), then releases the seekers and runs the match timer
// (MM:SS, a clock face that drains over the match, red with a tick per second at the end);
// it lays out one capture dot per hider and paints them as the match manager counts
// captures and rescues; it shows the question mark while a seeker pursues the player and the
// outline toggle's setting; and it sells a speed boost for a rewarded video.
//
// Everything here counts on game time, so a time scale of 0 (the settings popup, a boost
// request waiting for its video) freezes every countdown. Hiding the screen ends its routines
// where they stand; a boost cut off that way is ended as if its time had run out, so the
// next match can buy one again.

#include <string>

#include "core/MatchManager.h"
#include "platform/core/Game.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

class MatchHud : public platform::Behaviour<MatchHud> {
public:
    static constexpr const char* kClassName = "MatchHud";
    static MatchHud* instance(platform::Game& game);

    // ---- scene references ----
    platform::Ref<platform::TextLabel> hidingCountdownTitle;    ///< title of the hiding countdown
    platform::Ref<platform::TextLabel> hidingCountdownLabel;    ///< whole seconds left to hide
    platform::Ref<platform::TextLabel> matchTimerLabel;         ///< match timer, MM:SS
    platform::Ref<platform::Image> clockFace;                   ///< clock face, full at the start, empty at time-out
    platform::Ref<platform::SceneObject> hidingCountdownGroup;  ///< holds the hiding countdown
    platform::Ref<platform::SceneObject> matchTimerGroup;       ///< holds the match timer and the clock face
    platform::Ref<platform::SceneObject> captureDotRow;     ///< dot i is child i: an Image, its mark as its first child
    platform::Sprite caughtDotSprite;                       ///< a caught hider's dot
    platform::Sprite freeDotSprite;                         ///< a free hider's dot
    platform::Ref<platform::TextLabel> boostTimeLabel;      ///< boost time left, empty without a boost
    platform::Ref<platform::SceneObject> onScreenControls;  ///< the on-screen controls, shown with this screen
    platform::Ref<platform::SceneObject> boostButton;       ///< the boost button (its press calls onBoostPressed)
    platform::Ref<platform::SceneObject> questionMark;      ///< shown while a seeker pursues the player
    platform::Ref<platform::Image> outlineToggleIcon;       ///< the outline toggle's icon
    platform::Sprite outlinesOnSprite;                      ///< the icon while the outlines show
    platform::Sprite outlinesOffSprite;                     ///< the icon while they do not

    // ---- state ----
    float matchTimeLeft = 0;      ///< match time left [s]
    float lastTickSecond = 0;     ///< the whole second a countdown last ticked at [s]
    bool inFinalSeconds = false;  ///< the match timer is in its last 6 s

    // ---- lifecycle ----
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- operations ----
    /// The boost button: pauses the game and asks for a rewarded video.
    void onBoostPressed();
    /// The video's answer: game time runs again; on true the player runs twice as fast.
    void onBoostVideoDone(bool complete);
    /// Writes matchTimeLeft into matchTimerLabel.
    void showMatchTime();
    /// Paints dot `index` (a child of parentDot); an index with no dot is ignored.
    void paintCaptureDot(int index, const platform::Sprite& sprite);

    // ---- routines ----
    platform::Routine runHidingCountdown();
    platform::Routine runMatchTimer();
    platform::Routine layOutCaptureDots();
    platform::Routine runBoostCountdown();

    /// "MM:SS" of the whole seconds in `seconds` (truncated, never below 0): 75 gives 01:15,
    /// 6000 gives 100:00.
    static std::string formatTime(float seconds);

    static const platform::OperationTable& operationTable();

    /// Follows the match manager's counts, pursuits and outline setting from now on; the
    /// display does so from its first frame.
    void followMatch();

private:
    void paintCapture();
    void paintRescue();
    void showQuestionMark();
    void hideQuestionMark();
    void showOutlineSetting();

    platform::Ref<MatchManager> match_;
    /// Ends a running boost: half speed back, the flag and its label cleared.
    void endBoost();
};
