#pragma once
// The base of every drawn or pointer-driven UI component. The UI system walks each canvas in
// hierarchy order: it paints the widgets of each element in component order, and routes each
// pointer press to the topmost element whose raycast-target widget contains the point; the
// press then belongs to the first widget that handles pointers on that element or one of its
// parents, until that pointer is released.

#include "platform/core/Component.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class Input;
class UiPainter;
class UiRect;

struct PointerEvent {
    PointerId pointer = kMousePointer;
    Vec2 position{0};  ///< [px, screen]
    Vec2 delta{0};     ///< since the pointer's previous event [px, screen]
};

class Widget : public Component {
public:
    /// Takes part in hit-testing: blocks what is behind it and passes presses to its handler.
    bool raycastTarget = true;

    /// The frame the layout gives this widget's element now; false when not under a canvas.
    bool frame(UiFrame& out) const;

    // ---- for the UI system ----
    virtual void paint(UiPainter& painter, const UiFrame& frame) {}
    /// True for widgets that take pointer presses (buttons, sliders, sticks, drag areas).
    virtual bool handlesPointer() const { return false; }
    /// A press on this widget; false refuses it (the pointer then drives nothing).
    virtual bool onPointerDown(const PointerEvent& e, const UiFrame& frame) { return false; }
    virtual void onPointerMove(const PointerEvent& e, const UiFrame& frame) {}
    /// `inside`: released over this widget (it is still the one the point resolves to).
    virtual void onPointerUp(const PointerEvent& e, const UiFrame& frame, bool inside) {}
    /// The pointer was lost (focus loss, the widget hidden): let go without acting.
    virtual void onPointerCancel() {}
    /// Once per frame after the frame's input events, while active, for widgets that joined
    /// with UiSystem::addFrameReader (from their onCreate): the others are not walked for it.
    virtual void onInputFrame(const Input& input, const UiFrame& frame) {}
    /// Keyboard and gamepad focus.
    virtual bool focusable() const { return false; }
    virtual void submit() {}
    /// A left/right nudge while focused; true when used (a slider steps).
    virtual bool nudge(int direction) { return false; }

protected:
    Widget() = default;
    Widget(const Widget&) = default;
};

}  // namespace platform
