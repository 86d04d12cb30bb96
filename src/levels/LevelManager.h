#pragma once
// The set-up of the level now loaded, one per level template. Here so far: what the
// characters read from it (patrol points, the hider parent, the level's camera rig and its
// two seekers). It runs its first frame before the characters of its template do.

#include "platform/core/Game.h"
#include "platform/render/VirtualCamera.h"

class CharaterManager2;

class LevelManager : public platform::Behaviour<LevelManager> {
public:
    static constexpr const char* kClassName = "LevelManager";
    static constexpr int kExecutionOrder = -100;

    /// The set-up of the level placed last; set when it is created.
    static LevelManager* instance(platform::Game& game);

    platform::Ref<platform::SceneObject> pointAi;            ///< parent of the patrol points
    platform::Ref<platform::SceneObject> parentCharacterAI;  ///< parent of the hiders; the first is the player's
    platform::Ref<platform::VirtualCamera> cameraExtra1;     ///< switched off when the player's character starts
    platform::Ref<platform::VirtualCamera> cameraExtra2;     ///< follows the player character's camera point
    platform::Ref<CharaterManager2> grubbleBlue;
    platform::Ref<CharaterManager2> grubblePink;

    void onCreate() override;
};
