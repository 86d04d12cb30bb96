#include "player/OffScreenIndicator.h"

#include <algorithm>

#include "platform/ui/UiRect.h"
#include "player/EdgeArrowPool.h"
#include "player/EdgeArrow.h"
#include "player/OffScreenIndicatorCore.h"
#include "player/TrackedTarget.h"

using platform::Vec2;
using platform::Vec3;

void OffScreenIndicator::onCreate() {
    if (!mainCamera) mainCamera = platform::Camera::main(game());
    measureScreen();
    const platform::Ref<OffScreenIndicator> self(this);
    TargetStateChanged(game()).add(this, [self](TrackedTarget& target, bool active) {
        if (self) self->HandleTargetStateChanged(target, active);
    });
}

void OffScreenIndicator::lateUpdate() { DrawIndicators(); }

void OffScreenIndicator::onDestroy() { TargetStateChanged(game()).remove(this); }

void OffScreenIndicator::HandleTargetStateChanged(TrackedTarget& target, bool active) {
    if (active) {
        if (std::find(targets.begin(), targets.end(), &target) == targets.end()) targets.emplace_back(&target);
        return;
    }
    if (target.indicator) target.indicator->Activate(false);
    target.indicator.reset();
    std::erase_if(targets, [&target](const platform::Ref<TrackedTarget>& t) { return !t || t.get() == &target; });
}

void OffScreenIndicator::DrawIndicators() {
    if (!mainCamera) mainCamera = platform::Camera::main(game());
    const platform::Camera* camera = mainCamera.get();
    if (!camera) return;
    const Vec2 screen = measureScreen();
    std::erase_if(targets, [](const platform::Ref<TrackedTarget>& t) { return !t; });
    for (const auto& ref : std::vector<platform::Ref<TrackedTarget>>(targets)) {
        TrackedTarget* target = ref.get();
        if (!target) continue;
        Vec3 p = camera->worldToScreenPoint(target->transform().position());
        const bool visible = OffScreenIndicatorCore::IsTargetVisible(p, screen);
        EdgeArrow* shown = nullptr;
        if (target->needBoxIndicator && visible) {
            p.z = 0;
            shown = GetIndicator(target->indicator, EdgeArrowKind::BOX);
        } else if (target->needArrowIndicator && !visible) {
            float angle = 0;
            OffScreenIndicatorCore::GetArrowIndicatorPositionAndAngle(p, angle, screenCentre, screenBounds);
            shown = GetIndicator(target->indicator, EdgeArrowKind::ARROW);
            if (shown) shown->transform().setLocalEulerAngles({0, 0, angle * platform::kRadToDeg});
        } else {
            if (target->indicator) target->indicator->Activate(false);
            target->indicator.reset();
        }
        if (!shown) continue;
        if (auto* rect = shown->object().getComponent<platform::UiRect>()) rect->setScreenPosition({p.x, p.y});
        shown->AutoScale();
    }
}

EdgeArrow* OffScreenIndicator::GetIndicator(platform::Ref<EdgeArrow>& indicator, EdgeArrowKind type) {
    if (EdgeArrow* held = indicator.get()) {
        held->Activate(type == EdgeArrowKind::ARROW);
        return held;
    }
    EdgeArrowPool* pool = EdgeArrowPool::current(game());
    EdgeArrow* lent = pool ? pool->GetPooledObject() : nullptr;
    indicator = lent;
    if (lent) lent->Activate(true);
    return lent;
}

Vec2 OffScreenIndicator::measureScreen() {
    const platform::Camera* camera = mainCamera.get();
    const Vec2 screen = camera ? camera->pixelSize() : Vec2{0};
    if (screen != measured_) {
        measured_ = screen;
        screenCentre = Vec3{screen.x, screen.y, 0} * 0.5f;
        screenBounds = screenCentre * screenBoundOffset;
    }
    return screen;
}
