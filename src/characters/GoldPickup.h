#pragma once
// A gold pickup. Whoever runs through it uses it up; only the player's character is paid.

#include "platform/audio/AudioSource.h"
#include "platform/core/Game.h"
#include "platform/render/ParticleEffect.h"

class GoldPickup : public platform::Behaviour<GoldPickup> {
public:
    static constexpr const char* kClassName = "GoldPickup";

    int goldValue = 10;                                   ///< gold this pickup is worth
    platform::Ref<platform::ParticleEffect> takenEffect;  ///< played when taken
    platform::Ref<platform::SceneObject> coinModel;       ///< the coin, hidden when taken
    platform::Ref<platform::AudioSource> audio;           ///< the pickup sound

    void onTriggerEnter(platform::Collider& other) override;
};
