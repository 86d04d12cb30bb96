/*
 * Answers a widget's placement query by asking the game's UiSystem for its element's frame.
 */
#include "platform/ui/Widget.h"

#include "platform/core/Game.h"
#include "platform/ui/UiSystem.h"

namespace platform {

bool Widget::frame(UiFrame& out) const { return game().slot<UiSystem>().frameOf(object(), out); }

}  // namespace platform
