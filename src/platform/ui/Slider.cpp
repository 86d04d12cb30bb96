/*
 * Turns presses, drags and nudges into a value on the slider's grid, and draws it. They all go
 * through setValue, which snaps, stores and then notifies. Reading snaps again, so a changed range
 * or step shows at once without a notification.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Game.h"
#include "platform/ui/UiPainter.h"

namespace platform {

Slider& Slider::bind(Component& target, std::string operation) {
    bindings.push_back({Ref<Component>(target), std::move(operation)});
    return *this;
}

float Slider::snap(float v) const {
    const float lo = minValue, hi = std::max(minValue, maxValue);
    // std::clamp would let a NaN through, as its comparisons are all false.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (step > 0) {
        float k = std::round((v - lo) / step);
        // With range 0 to 10 and step 4, 10 rounds to k = 3, which is 12 and too high, so k drops
        // to 2 and the value is 8.
        if (lo + k * step > hi + step * 1e-4f) k -= 1;  // stay on the grid, inside the range
        v = std::clamp(lo + k * step, lo, hi);
    }
    return v;
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    return span > 0 ? (value() - minValue) / span : 0.0f;
}

void Slider::setValue(float v) {
    const float before = value();
    value_ = snap(v);
    if (value_ == before) return;
    const float now = value_;
    // The handler and the bindings are called through copies, so a call may replace or add to them
    // while this runs.
    if (auto fn = onValueChanged) fn(now);
    const std::vector<Binding> calls = bindings;
    for (const auto& b : calls)
        if (Component* t = b.target.get()) t->callOperation(b.operation, now);
}

bool Slider::nudge(int direction) {
    if (!interactable) return false;
    const float by = step > 0 ? step : (maxValue - minValue) * 0.05f;
    setValue(value() + by * static_cast<float>(direction));
    return true;
}

void Slider::setFromPointer(Vec2 screenPoint, const UiFrame& frame) {
    const Vec2 p = frame.toLocal(screenPoint);
    // The same inset as in paint, so the handle's centre lands under the pointer: in a rectangle
    // from 0 to 244 with inset 22, x = 72 gives 50 / 200 = 0.25.
    const float inset = handleRadius * frame.scale;
    const float x0 = frame.rect.min.x + inset, x1 = frame.rect.max.x - inset;
    const float t = x1 > x0 ? std::clamp((p.x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f;
    setValue(minValue + t * (maxValue - minValue));
}

bool Slider::onPointerDown(const PointerEvent& e, const UiFrame& frame) {
    // One pointer drags at a time; a second press is refused while the first holds.
    if (!interactable || dragBy_ >= 0) return false;
    dragBy_ = e.pointer;
    setFromPointer(e.position, frame);
    return true;
}

void Slider::onPointerMove(const PointerEvent& e, const UiFrame& frame) {
    if (e.pointer == dragBy_) setFromPointer(e.position, frame);
}

void Slider::paint(UiPainter& painter, const UiFrame& frame) {
    const Rect& r = frame.rect;
    const float inset = handleRadius * frame.scale;
    const float cy = r.center().y, th = trackThickness * frame.scale;
    const float x0 = r.min.x + inset, x1 = r.max.x - inset;
    const float hx = x0 + (x1 - x0) * normalizedValue();
    const float dim = interactable ? 1.0f : 0.5f;
    Color track = trackColor, fill = fillColor, handle = handleColor;
    track.a *= dim;
    fill.a *= dim;
    handle.a *= dim;
    // The bar reaches half its thickness past both ends of the handle's travel, so its round caps
    // centre on them.
    painter.fillRoundedRect({{x0 - th * 0.5f, cy - th * 0.5f}, {x1 + th * 0.5f, cy + th * 0.5f}}, th, track);
    painter.fillRoundedRect({{x0 - th * 0.5f, cy - th * 0.5f}, {hx, cy + th * 0.5f}}, th, fill);
    painter.fillCircle({hx, cy - frame.scale * 2}, inset, Color{0, 0, 0, 0.2f * dim});
    painter.fillCircle({hx, cy}, inset, handle);
}

}  // namespace platform
