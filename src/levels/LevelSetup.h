#pragma once
// The set-up of the level now loaded, one per level template. On its first frame, which
// runs before the first frame of any character of its template, it writes the level's values
// into the match manager, colours the scene light, chooses the player's character and hands
// it to the look camera, hides the first-person hands until the match starts, and after a
// reload for an invisible retry starts the match at once.

#include "platform/core/Game.h"
#include "platform/render/VirtualCamera.h"

class Character;

class LevelSetup : public platform::Behaviour<LevelSetup> {
public:
    static constexpr const char* kClassName = "LevelSetup";
    static constexpr int kExecutionOrder = -100;

    /// The set-up of the level placed last; set when it is created.
    static LevelSetup* instance(platform::Game& game);

    platform::Ref<platform::SceneObject> pointAi;            ///< parent of the patrol points
    platform::Ref<platform::SceneObject> parentCharacterAI;  ///< parent of the hiders; the first is the player's
    float timeGamePlayOfLevel = 60;                          ///< match timer [s]
    int offsetWin = 0;                                       ///< used only when the player hides
    platform::Color colorLightMap;                           ///< the scene light's colour
    platform::Ref<Character> grubbleBlue;
    platform::Ref<Character> grubblePink;
    float rangeFoward = 6;                                ///< forward player-spotting cone [world units]
    float radiusRadaFollowPlayerOfGrubble = 8;            ///< a pursuit goes on within this [world units]
    platform::Ref<platform::VirtualCamera> cameraExtra1;  ///< switched off when the player's character starts
    platform::Ref<platform::VirtualCamera> cameraExtra2;  ///< follows the player character's camera point
    platform::Ref<Character> charaterManager2;     ///< the character chosen for the player

    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    /// Chooses the player's character for the side picked in the lobby and points the look camera at it.
    void SelectPosCameraPlayer();
    /// At match start (when the characters start): the first-person hands come up and the
    /// player's own body goes away.
    void startHideModel();

    static const platform::OperationTable& operationTable();

private:
    platform::Routine WaitHideModel();
    static void hideOwnFigure(Character& player);
};
