#pragma once
// The first-person hands, built from the mesh library's shapes: the hider's worker gloves
// and the seeker's furry paws. Each pair is an object with the hands graph's parts "HandL"
// and "HandR", its AnimationController (run bob, revival reach) and a HandSkin listing the
// renderers that wear the skin.

#include "platform/core/Game.h"

class HandSkin;

namespace app::player {

/// The hider's gloved hands under `parent` (the main camera), switched off.
HandSkin& buildHiderHands(platform::Game& game, platform::SceneObject& parent);
/// The seeker's furry paws with ivory claws under `parent`, switched off.
HandSkin& buildSeekerHands(platform::Game& game, platform::SceneObject& parent);

}  // namespace app::player
