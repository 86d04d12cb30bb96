#pragma once
// A button: fires when a press that began on it is released over it, as a person expects;
// dragging off and releasing elsewhere cancels. What it fires, in order: onClick, then every
// named operation bound with bind() (these follow template copies, so a copied shop tile
// calls its own copy). While pressed it draws smaller and darker; with interactable false it
// is greyed and ignores presses (but still blocks what is behind it).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace platform {

class Button : public Behaviour<Button, Widget> {
public:
    static constexpr const char* kClassName = "Button";

    bool interactable = true;
    std::function<void()> onClick;
    struct Binding {
        Ref<Component> target;
        std::string operation;
        OpArg argument;
    };
    std::vector<Binding> bindings;

    Color normalTint{1, 1, 1, 1};
    Color hoverTint{1.08f, 1.08f, 1.08f, 1};
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
    float pressedScale = 0.94f;  ///< size while held, drawn about the element's centre
    /// A popup's close or a screen's back button: Esc and the pad's B press the topmost one
    /// the player can reach before the UI's own cancel button.
    bool cancels = false;

    /// Binds a named operation of `target` (see Component::callOperation).
    Button& bind(Component& target, std::string operation, OpArg argument = {});
    /// Fires as a completed press would; nothing when not interactable or not active.
    void click();
    bool isPressed() const { return pressedBy_ >= 0; }
    bool isHovered() const;
    /// The tint of the current state, for the Image on the same element.
    Color tint() const;

    void onDisable() override;

    bool handlesPointer() const override { return true; }
    bool onPointerDown(const PointerEvent& e, const UiFrame& frame) override;
    void onPointerUp(const PointerEvent& e, const UiFrame& frame, bool inside) override;
    void onPointerCancel() override { pressedBy_ = -1; }
    bool focusable() const override { return interactable; }
    void submit() override { click(); }

private:
    PointerId pressedBy_ = -1;
};

}  // namespace platform
