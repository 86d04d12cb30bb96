#pragma once
// The first-person look camera. Dragging across the look area turns the view: vertical drags
// tilt the camera point, horizontal drags turn the whole player character. The level set-up
// points it at the player's character (camera, player) and calls resetForLevel on every level
// load. It also plays the caught sequence when a seeker captures the player's hider: the
// seeker turns to face the player, the camera swings to the seeker's face and the seeker bites.
//
// One Look per scene, on an object that stays active (the look area itself lives on the
// in-match screen, which is hidden in the lobby); it listens to lookArea while enabled.

#include "platform/core/Game.h"
#include "platform/ui/DragArea.h"

class Character;

class LookCamera : public platform::Behaviour<LookCamera> {
public:
    static constexpr const char* kClassName = "LookCamera";
    static constexpr float kSwingTime = 0.5f;    ///< the camera's swing to the seeker's face [s]
    static constexpr float kPitchLimit = 90.0f;  ///< the camera tilts at most this far up or down [deg]
    static constexpr float kBlend = 0.8f;        ///< share of the way to the dragged rotation taken per drag
    /// The drag's pixels turn the view by sensitivity x this, whatever the frame rate: scaled by
    /// the real frame time, a drag over a few slow frames swung the view round to the floor [s].
    static constexpr float kLookFrameTime = 1.0f / 60;
    /// A seeker starts looking down so far that the far edge of its own cone lies this far
    /// below the middle of the view: it sees what it will catch, and still the way ahead [deg].
    static constexpr float kConeEdgeBelowCentre = 10.0f;

    static LookCamera* instance(platform::Game& game);

    float pitch = 0;                                 ///< pitch of the camera point [deg], within +-90
    platform::Ref<platform::Transform> cameraPoint;  ///< the camera point; the player character's posCameraFirstPersion
    platform::Ref<platform::Transform> character;    ///< the character the look turns
    float yaw = 0;                                   ///< accumulated yaw of the character [deg]; an angle, unbounded
    platform::Ref<platform::DragArea> lookArea;      ///< where drags come from

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    /// Listens to `area` from now on (and no longer to the previous one).
    void setLookArea(platform::DragArea* area);
    /// One drag event: the pointer moved `delta` pixels (y up) since the previous one.
    void turnBy(platform::Vec2 delta);
    /// A new level: the starting pitch (level, or for a seeker its cone's reach in view), and
    /// the yaw taken from the character's facing now.
    void resetForLevel();
    /// The pitch at which a seeker's own cone reaches kConeEdgeBelowCentre below the middle of
    /// the view; 0 for a hider [deg].
    float startingPitch() const;
    /// The caught sequence for the capturing seeker.
    void playCaughtSequence(Character* grubble);

private:
    void listen(bool on);
};
