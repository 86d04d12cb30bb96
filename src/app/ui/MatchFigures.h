#pragma once
// The match figures both result screens show: hiders freed, gold for the rescues, gold picked up.

#include "app/ui/UiKit.h"

namespace app::ui {

struct MatchFigures {
    platform::TextLabel* rescued;
    platform::TextLabel* goldRescued;
    platform::TextLabel* goldCollected;
};

/// The figures card, centred `pos` from the centre of `parent`.
MatchFigures matchFigures(platform::SceneObject& parent, platform::Vec2 pos);

}  // namespace app::ui
