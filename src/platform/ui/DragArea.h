#pragma once
// A region that turns drags into look deltas: screen pixels moved since the previous drag
// event, y up (dragging up gives a positive y). Mouse drags and finger drags that begin on it
// feed it; so does the gamepad's right stick, as stickSpeed pixels per second times the frame
// time (unscaled, like a hand on a mouse), once per frame. Each drag event calls onDrag at the
// input latch; the same deltas add up in frameDelta() for code that polls.

#include <cstdint>
#include <functional>

#include "platform/ui/Widget.h"

namespace platform {

class DragArea : public Behaviour<DragArea, Widget> {
public:
    static constexpr const char* kClassName = "DragArea";

    std::function<void(Vec2 delta)> onDrag;
    bool useGamepad = true;
    float stickSpeed = 900;  ///< pixels per second at full tilt, at canvas scale 1 [px/s]

    /// Sum of this frame's drag deltas [px].
    Vec2 frameDelta() const;
    /// Sum of the deltas since the last call [px].
    Vec2 takeDelta() {
        const Vec2 d = pending_;
        pending_ = Vec2{0};
        return d;
    }
    bool isDragging() const { return heldBy_ >= 0; }

    void onCreate() override;
    void onDisable() override;
    bool handlesPointer() const override { return true; }
    bool onPointerDown(const PointerEvent& e, const UiFrame& frame) override;
    void onPointerMove(const PointerEvent& e, const UiFrame& frame) override;
    void onPointerUp(const PointerEvent& e, const UiFrame& frame, bool inside) override;
    void onPointerCancel() override { heldBy_ = -1; }
    void onInputFrame(const Input& input, const UiFrame& frame) override;

private:
    void drag(Vec2 delta);

    Vec2 frame_{0};
    std::uint64_t frameStamp_ = 0;  // the frame frame_ belongs to
    Vec2 pending_{0};
    PointerId heldBy_ = -1;
};

}  // namespace platform
