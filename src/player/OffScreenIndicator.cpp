/*
 * Keeps a list of the enabled markers and, in each late update, projects their positions to the
 * screen and moves their indicators to match. Markers enter and leave the list through the
 * targetToggled event, so this object has to subscribe before they are enabled. Indicators are
 * borrowed from the pool on demand and held in the marker's own arrow field, which both the event
 * handler and the placing pass clear.
 */
#include "player/OffScreenIndicator.h"

#include <algorithm>

#include "platform/ui/UiRect.h"
#include "player/EdgeArrow.h"
#include "player/EdgeArrowPool.h"
#include "player/OffScreenIndicatorCore.h"
#include "player/TrackedTarget.h"

using platform::Vec2;
using platform::Vec3;

void OffScreenIndicator::onCreate() {
    if (!mainCamera) mainCamera = platform::Camera::main(game());
    measureScreen();
    // The handler holds a Ref rather than a bare this, so a call after destruction does nothing.
    const platform::Ref<OffScreenIndicator> self(this);
    targetToggled(game()).add(this, [self](TrackedTarget& target, bool active) {
        if (self) self->onTargetToggled(target, active);
    });
}

void OffScreenIndicator::lateUpdate() {
    // Switching placing off leaves the event handling running, so the list is still complete when
    // it is switched on again.
    if (game().slot<Placing>().on) placeArrows();
}

void OffScreenIndicator::onDestroy() { targetToggled(game()).remove(this); }

void OffScreenIndicator::onTargetToggled(TrackedTarget& target, bool active) {
    if (active) {
        if (std::find(targets.begin(), targets.end(), &target) == targets.end()) targets.emplace_back(&target);
        return;
    }
    // Hidden before the reset, because afterwards the marker no longer leads to its arrow.
    if (target.arrow) target.arrow->show(false);
    target.arrow.reset();
    std::erase_if(targets, [&target](const platform::Ref<TrackedTarget>& t) { return !t || t.get() == &target; });
}

void OffScreenIndicator::placeArrows() {
    if (!mainCamera) mainCamera = platform::Camera::main(game());
    const platform::Camera* camera = mainCamera.get();
    if (!camera) return;
    const Vec2 screen = measureScreen();
    std::erase_if(targets, [](const platform::Ref<TrackedTarget>& t) { return !t; });
    // Walks a copy, so a marker toggled during the pass can change targets without invalidating
    // the loop.
    for (const auto& ref : std::vector<platform::Ref<TrackedTarget>>(targets)) {
        TrackedTarget* target = ref.get();
        if (!target) continue;
        Vec3 p = camera->worldToScreenPoint(target->transform().position());
        const bool visible = OffScreenIndicatorCore::isOnScreen(p, screen);
        EdgeArrow* shown = nullptr;
        if (target->wantsOnScreenMark && visible) {
            p.z = 0;
            shown = arrowFor(target->arrow, EdgeArrowKind::Box);
        } else if (target->wantsEdgeArrow && !visible) {
            float angle = 0;
            OffScreenIndicatorCore::placeOnFrame(p, angle, screenCentre, frameHalfSize);
            shown = arrowFor(target->arrow, EdgeArrowKind::Arrow);
            // The angle comes back in radians from +x: a target straight above the centre gives
            // pi/2, hence a roll of 90 degrees.
            if (shown) shown->transform().setLocalEulerAngles({0, 0, angle * platform::kRadToDeg});
        } else {
            if (target->arrow) target->arrow->show(false);
            target->arrow.reset();
        }
        if (!shown) continue;
        if (auto* rect = shown->object().getComponent<platform::UiRect>()) rect->setScreenPosition({p.x, p.y});
        shown->autoScale();
    }
}

EdgeArrow* OffScreenIndicator::arrowFor(platform::Ref<EdgeArrow>& indicator, EdgeArrowKind type) {
    if (EdgeArrow* held = indicator.get()) {
        held->show(type == EdgeArrowKind::Arrow);
        return held;
    }
    // With no pool or nothing to lend the Ref stays empty; placeArrows then skips this marker and
    // asks again next frame.
    EdgeArrowPool* pool = EdgeArrowPool::current(game());
    EdgeArrow* lent = pool ? pool->lend() : nullptr;
    indicator = lent;
    if (lent) lent->show(true);
    return lent;
}

Vec2 OffScreenIndicator::measureScreen() {
    const platform::Camera* camera = mainCamera.get();
    const Vec2 screen = camera ? camera->pixelSize() : Vec2{0};
    // Recomputed only when the size changes, so a new frameShare takes effect at the next resize.
    // At 1000 x 600 and a share of 0.9 the centre is (500, 300) and the half-size (450, 270).
    if (screen != measured_) {
        measured_ = screen;
        screenCentre = Vec3{screen.x, screen.y, 0} * 0.5f;
        frameHalfSize = screenCentre * frameShare;
    }
    return screen;
}
