#pragma once
// Keyboard and gamepad players find the main button of a screen already focused when the
// screen shows, so Enter, Space or the pad's A press it at once. Players whose last press was
// a click or a tap get no focus ring: the UI shows focus only to keys and the pad.

#include "platform/core/Game.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace app::ui {

class FocusOnShow : public platform::Behaviour<FocusOnShow> {
public:
    static constexpr const char* kClassName = "FocusOnShow";

    platform::Ref<platform::Widget> target;

    void onEnable() override { game().slot<platform::UiSystem>().offerFocus(target.get()); }
};

}  // namespace app::ui
