#pragma once
// The one component of every character, hider or seeker, AI-driven or the player's.
// (The match manager reads these role and play flags; the behaviour lives alongside.)

#include "platform/core/Game.h"
#include "platform/navigation/NavAgent.h"

class CharaterManager2 : public platform::Behaviour<CharaterManager2> {
public:
    static constexpr const char* kClassName = "CharaterManager2";

    platform::Ref<platform::NavAgent> _navMeshAgent;  ///< moves an AI character; off for the player's
    bool isCharacterPlayGame = false;  ///< takes part in the match now
    bool isPlayer = false;             ///< the character the player controls
    bool isMan = false;                ///< a hider
    bool isGrubble = false;            ///< a seeker
    bool isGrubbleBlue = false;        ///< the blue seeker, which wears the selected seeker skin
};
