#pragma once
// The in-match display. While it is shown it runs the hiding countdown ("Time to hide" for a
// hider, "Starting in" for the seeker), then releases the seekers and runs the match timer
// (MM:SS, a clock face that drains over the match, red with a tick per second at the end);
// it lays out one capture dot per hider, which the match manager paints as hiders are caught
// and freed; and it sells a speed boost for a rewarded video.
//
// Everything here counts on game time, so a time scale of 0 (the settings popup, a boost
// request waiting for its video) freezes every countdown. Hiding the screen ends its routines
// where they stand; a boost cut off that way is ended as if its time had run out, so the
// next match can buy one again.

#include <string>

#include "platform/core/Game.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

class MatchHud : public platform::Behaviour<MatchHud> {
public:
    static constexpr const char* kClassName = "MatchHud";
    static MatchHud* instance(platform::Game& game);

    // ---- scene references ----
    platform::Ref<platform::TextLabel> txtTitleTime;       ///< title of the hiding countdown
    platform::Ref<platform::TextLabel> txtTime;            ///< whole seconds left to hide
    platform::Ref<platform::TextLabel> txtTimeGame;        ///< match timer, MM:SS
    platform::Ref<platform::Image> oclock;                 ///< clock face, full at the start, empty at time-out
    platform::Ref<platform::SceneObject> countTimeHide;    ///< holds the hiding countdown
    platform::Ref<platform::SceneObject> timeHideAndSeek;  ///< holds the match timer and the clock face
    platform::Ref<platform::SceneObject> parentDot;        ///< dot i is child i: an Image, its mark as its first child
    platform::Sprite sprRedDot;                            ///< a caught hider's dot
    platform::Sprite sprNormalDot;                         ///< a free hider's dot
    platform::Ref<platform::SceneObject> life;             ///< the row of hearts (the characters hide them)
    platform::Ref<platform::TextLabel> txtTimeSpeedUp;     ///< boost time left, empty without a boost
    platform::Ref<platform::SceneObject> controlPlayer;    ///< the on-screen controls, shown with this screen
    platform::Ref<platform::SceneObject> btnSpeedUp;       ///< the boost button (its press calls EventSpeedUp)

    // ---- state ----
    float timeCountGamePlay = 0;  ///< match time left [s]
    float saveTime = 0;           ///< the whole second a countdown last ticked at [s]
    bool timeEnd5 = false;        ///< the match timer is in its last 6 s

    // ---- lifecycle ----
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    // ---- operations ----
    /// The boost button: pauses the game and asks for a rewarded video.
    void EventSpeedUp();
    /// The video's answer: game time runs again; on true the player runs twice as fast.
    void CallBackEventSpeedUp(bool complete);
    /// Writes timeCountGamePlay into txtTimeGame.
    void convertTime();
    /// Paints dot `index` (a child of parentDot); an index with no dot is ignored.
    void setDot(int index, const platform::Sprite& sprite);

    // ---- routines ----
    platform::Routine CountTimeHide();
    platform::Routine CoutTimeGame();
    platform::Routine LoadDotCharacter();
    platform::Routine CountTimeSpeedUp();

    /// "MM:SS" of the whole seconds in `seconds` (truncated, never below 0): 75 gives 01:15,
    /// 6000 gives 100:00.
    static std::string FormatTime(float seconds);

    static const platform::OperationTable& operationTable();

private:
    /// Ends a running boost: half speed back, the flag and its label cleared.
    void endSpeedUp();
};
