/*
 * Turns a press and release by one pointer into click(), which submit() reaches directly. The
 * pointer id in pressedBy_ is the whole press state, and -1 means free. Hover is not stored but
 * asked of UiSystem.
 */
#include "platform/ui/Button.h"

#include "platform/core/Game.h"
#include "platform/ui/UiSystem.h"

namespace platform {

Button& Button::bind(Component& target, std::string operation, OpArg argument) {
    bindings.push_back({Ref<Component>(target), std::move(operation), std::move(argument)});
    return *this;
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Goes empty if a handler destroys this button, so the warning below asks for its name only
    // while it exists.
    Ref<Component> self(this);
    // Copies: a handler may hide this button, rebind it or destroy it.
    if (auto fn = onClick) fn();
    const std::vector<Binding> calls = bindings;
    for (const auto& b : calls) {
        if (Component* t = b.target.get()) {
            if (!t->callOperation(b.operation, b.argument))
                game().log().warn("button \"{}\": {} has no operation \"{}\"", self ? object().name() : "?",
                                  t->className(), b.operation);
        }
    }
}

bool Button::isHovered() const {
    if (!isActiveAndEnabled()) return false;
    return game().slot<UiSystem>().hovered() == this;
}

Color Button::tint() const {
    if (!interactable) return disabledTint;
    if (isPressed()) return pressedTint;
    if (isHovered()) return hoverTint;
    return normalTint;
}

// A button disabled while held must not come back pressed.
void Button::onDisable() { pressedBy_ = -1; }

bool Button::onPointerDown(const PointerEvent& e, const UiFrame&) {
    if (!interactable || isPressed()) return false;
    pressedBy_ = e.pointer;
    return true;
}

void Button::onPointerUp(const PointerEvent& e, const UiFrame&, bool inside) {
    if (e.pointer != pressedBy_) return;
    // Cleared before click(), because a handler may destroy the button and no member may be
    // touched afterwards.
    pressedBy_ = -1;
    if (inside) click();
}

}  // namespace platform
