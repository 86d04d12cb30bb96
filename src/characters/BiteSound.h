#pragma once
// On a seeker's model: the bite clip sends "Bite" as the jaw shuts.

#include "platform/audio/AudioSource.h"
#include "platform/core/Game.h"

class BiteSound : public platform::Behaviour<BiteSound> {
public:
    static constexpr const char* kClassName = "BiteSound";

    platform::Ref<platform::AudioSource> biteAudio;  ///< the bite sound

    void onBite();

    static const platform::OperationTable& operationTable();
};
