/*
 * Sends pointer drags and the right stick through drag(), which feeds two sums and then onDrag.
 * frame_ counts for a single frame; pending_ grows until takeDelta() empties it.
 */
#include "platform/ui/DragArea.h"

#include "platform/core/Game.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void DragArea::onCreate() { game().slot<UiSystem>().addFrameReader(*this); }

void DragArea::onDisable() {
    heldBy_ = -1;
    frame_ = pending_ = Vec2{0};
}

bool DragArea::onPointerDown(const PointerEvent& e, const UiFrame&) {
    // One pointer at a time: a second finger is refused until the first lets go.
    if (heldBy_ >= 0) return false;
    heldBy_ = e.pointer;
    return true;
}

void DragArea::onPointerMove(const PointerEvent& e, const UiFrame&) {
    if (e.pointer == heldBy_ && e.delta != Vec2{0}) drag(e.delta);
}

void DragArea::onPointerUp(const PointerEvent& e, const UiFrame&, bool) {
    if (e.pointer == heldBy_) heldBy_ = -1;
}

void DragArea::onInputFrame(const Input& input, const UiFrame& frame) {
    if (!useGamepad) return;
    const Vec2 s = input.rightStick();
    if (s == Vec2{0}) return;
    // Full tilt at 900 px/s, scale 1 and a 1/60 s frame gives 15 px.
    drag(s * stickSpeed * frame.scale * game().time().unscaledDeltaTime);
}

// Nothing resets frame_ when a frame ends, so the stamp tells an old sum from a current one.
Vec2 DragArea::frameDelta() const { return frameStamp_ == game().time().frameCount ? frame_ : Vec2{0}; }

void DragArea::drag(Vec2 delta) {
    const std::uint64_t now = game().time().frameCount;
    if (frameStamp_ != now) {
        frameStamp_ = now;
        frame_ = Vec2{0};
    }
    frame_ += delta;
    pending_ += delta;
    // Called on a copy, so the handler may replace onDrag, and after the sums, so it sees them
    // updated.
    if (auto fn = onDrag) fn(delta);
}

}  // namespace platform
