#pragma once
// The on-screen movement stick, with two axes in [-1, 1] (x right, y up; 0 means no input).
// Three sources feed it and the one pushed furthest wins each frame:
//   - a mouse or finger pressed in its element: the handle follows the pointer, held inside
//     `radius` of the base (Floating: the base jumps to where the press landed);
//   - the keys W A S D and the arrows, a diagonal normalised to length 1;
//   - the gamepad's left stick (after Input's dead zone).
// The axes are settled once per frame, at the input latch, before any update reads them.

#include "platform/ui/Widget.h"

namespace platform {

class Joystick : public Behaviour<Joystick, Widget> {
public:
    static constexpr const char* kClassName = "Joystick";
    enum class Mode { Fixed, Floating };

    Mode mode = Mode::Fixed;
    float radius = 90;        ///< handle travel from the base centre [reference units] [Limit: > 0]
    float handleRadius = 42;  ///< [reference units]
    float deadZone = 0;       ///< below this length the axes read 0 [Limit: 0 to 1]
    bool snapX = false;       ///< the x axis reads -1, 0 or 1 (eight-way directions)
    bool snapY = false;
    bool useKeyboard = true;
    bool useGamepad = true;
    Color baseColor{1, 1, 1, 0.25f};
    Color handleColor{1, 1, 1, 0.85f};

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 direction() const { return value_; }
    bool isHeld() const { return heldBy_ >= 0; }
    /// The value the pointer alone gives now.
    Vec2 pointerValue() const { return pointer_; }

    void onCreate() override;
    void onDisable() override;
    void paint(UiPainter& painter, const UiFrame& frame) override;
    bool handlesPointer() const override { return true; }
    bool onPointerDown(const PointerEvent& e, const UiFrame& frame) override;
    void onPointerMove(const PointerEvent& e, const UiFrame& frame) override;
    void onPointerUp(const PointerEvent& e, const UiFrame& frame, bool inside) override;
    void onPointerCancel() override;
    void onInputFrame(const Input& input, const UiFrame& frame) override;

private:
    void follow(Vec2 screenPoint, const UiFrame& frame);
    Vec2 shape(Vec2 v) const;

    Vec2 value_{0};
    Vec2 pointer_{0};
    Vec2 base_{0};  // base centre while held, local layout space [px]
    PointerId heldBy_ = -1;
};

}  // namespace platform
