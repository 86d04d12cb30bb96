#pragma once
// The first-person look camera. Here so far: the caught sequence, when a seeker captures the
// player's hider: the seeker turns to face the player, the camera swings to the seeker's face
// and the seeker bites. (Drag-to-look joins it later.)

#include "platform/core/Game.h"

class CharaterManager2;

class Look : public platform::Behaviour<Look> {
public:
    static constexpr const char* kClassName = "Look";
    static constexpr float kSwingTime = 0.5f;  ///< the camera's swing to the seeker's face [s]

    static Look* instance(platform::Game& game);

    platform::Ref<platform::Transform> camera;  ///< the camera point; the player character's posCameraFirstPersion
    platform::Ref<platform::Transform> player;  ///< the character the look turns

    void onCreate() override;

    void LookAtGrubble(CharaterManager2* grubble);
};
