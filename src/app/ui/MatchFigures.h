#pragma once
// The match figures both result screens show: hiders freed (or caught), gold for the rescues (or
// captures), gold picked up.

#include "app/ui/UiKit.h"

namespace app::ui {

struct MatchFigures {
    platform::TextLabel* rescued;
    platform::TextLabel* goldRescued;
    platform::TextLabel* goldCollected;
    platform::TextLabel* rescuedCaption;
    platform::TextLabel* goldRescuedCaption;
};

/// The figures card, centred `pos` from the centre of `parent`.
MatchFigures matchFigures(platform::SceneObject& parent, platform::Vec2 pos);
/// The text label of a titleBanner.
platform::TextLabel* bannerTitle(platform::SceneObject& banner);

}  // namespace app::ui
