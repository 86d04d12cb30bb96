#pragma once
// Keyboard and gamepad players find the main button of a screen already focused when the
// screen shows, so Enter, Space or the pad's A press it at once. Players who have only used
// the mouse or touch get no focus ring: the UI has no focus until keys or the pad moved it.

#include "platform/core/Game.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace app::ui {

class FocusOnShow : public platform::Behaviour<FocusOnShow> {
public:
    static constexpr const char* kClassName = "FocusOnShow";

    platform::Ref<platform::Widget> target;

    void onEnable() override {
        platform::UiSystem& ui = game().slot<platform::UiSystem>();
        if (ui.focused() && target) ui.setFocus(target.get());
    }
};

}  // namespace app::ui
