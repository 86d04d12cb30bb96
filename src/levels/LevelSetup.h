#pragma once
// The set-up of the level now loaded, one per level template. On its first frame, which
// runs before the first frame of any character of its template, it writes the level's values
// into the match manager, colours the scene light, chooses the player's character and hands
// it to the look camera, hides the first-person hands until the match starts, and after a
// reload for an invisible retry starts the match at once.

#include "core/MatchTuning.h"
#include "platform/core/Game.h"
#include "platform/render/VirtualCamera.h"

class Character;

class LevelSetup : public platform::Behaviour<LevelSetup> {
public:
    static constexpr const char* kClassName = "LevelSetup";
    static constexpr int kExecutionOrder = -100;

    /// The set-up of the level placed last; set when it is created.
    static LevelSetup* instance(platform::Game& game);

    platform::Ref<platform::SceneObject> patrolPointRoot;  ///< parent of the patrol points
    platform::Ref<platform::SceneObject> hiderRoot;        ///< parent of the hiders; the first is the player's
    // The level's tuning starts from the match's built-in values; its template sets each one.
    float matchTime = MatchTuning{}.matchTime;      ///< match timer [s]
    int hidersSpared = MatchTuning{}.hidersSpared;  ///< used only when the player hides
    platform::Color lightColor;                     ///< the scene light's colour
    platform::Ref<Character> blueSeeker;
    platform::Ref<Character> pinkSeeker;
    float pursuitConeRange = MatchTuning{}.pursuitConeRange;  ///< forward player-spotting cone [world units]
    float pursuitRadius = MatchTuning{}.pursuitRadius;        ///< a pursuit goes on within this [world units]
    platform::Ref<platform::VirtualCamera> overviewCamera;    ///< switched off when the player's character starts
    platform::Ref<platform::VirtualCamera> followCamera;      ///< follows the player character's camera point
    platform::Ref<Character> playerCharacter;                 ///< the character chosen for the player

    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    /// Chooses the player's character for the side picked in the lobby and points the look camera at it.
    void choosePlayerCharacter();
    /// At match start (when the characters start): the first-person hands come up 0.7 s later.
    void startFirstPersonSwap();
    /// As a match starts on the hider side: the first hider is the player's.
    void markPlayerHider();
    /// The player's character joined the match: the overview camera goes off, the follow
    /// camera follows the character's first-person camera point and the character's own
    /// figure stops drawing.
    void handOverCameras(Character& player) const;

    static const platform::OperationTable& operationTable();

private:
    platform::Routine runFirstPersonSwap();
    static void hideOwnFigure(Character& player);
};
