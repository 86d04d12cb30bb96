#include "platform/ui/UiRect.h"

#include "platform/core/Game.h"
#include "platform/ui/UiSystem.h"

namespace platform {

UiRect& UiRect::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

UiRect& UiRect::stretch(float margin) {
    anchorMin = Vec2{0};
    anchorMax = Vec2{1};
    pivot = Vec2{0.5f};
    anchoredPosition = Vec2{0};
    sizeDelta = Vec2{-2 * margin};
    return *this;
}

UiRect& UiRect::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
}

bool UiRect::frame(UiFrame& out) const { return game().slot<UiSystem>().frameOf(object(), out); }

Rect UiRect::screenRect() const {
    UiFrame f;
    return frame(f) ? f.screenBounds() : Rect{};
}

void UiRect::setScreenPosition(Vec2 screenPoint) {
    UiFrame f;
    if (!frame(f)) return;
    // Scale and rotation turn about the pivot, so the pivot's screen point is the parent's map
    // of the pivot; the parent's map takes the screen offset back into layout units.
    const Vec2 pivotLocal = f.rect.at(pivot);
    UiFrame parent;
    Affine2 parentMap;
    if (object().parent() && game().slot<UiSystem>().frameOf(*object().parent(), parent)) parentMap = parent.toScreen;
    const Vec2 now = parentMap.apply(pivotLocal);
    const Vec2 move = parentMap.inverse().applyVector(screenPoint - now);
    if (f.scale > 0) anchoredPosition += move / f.scale;
}

}  // namespace platform
