#pragma once
// A horizontal slider: a track, its filled part and a round handle. Pressing anywhere on it
// moves the handle there; dragging follows the pointer. The value is always inside
// [minValue, maxValue] and, with a step, on the grid minValue + k * step (the largest grid
// value not above maxValue when maxValue is off the grid).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace platform {

class Slider : public Behaviour<Slider, Widget> {
public:
    static constexpr const char* kClassName = "Slider";

    float minValue = 0;
    float maxValue = 1;
    float step = 0;  ///< 0 for a continuous value
    bool interactable = true;
    /// Called with the new value whenever it changes through setValue or the pointer.
    std::function<void(float)> onValueChanged;
    struct Binding {
        Ref<Component> target;
        std::string operation;  ///< called with the new value as its float argument
    };
    std::vector<Binding> bindings;

    Color trackColor{1, 1, 1, 0.35f};
    Color fillColor{1.0f, 0.78f, 0.2f, 1};
    Color handleColor{1, 1, 1, 1};
    float trackThickness = 14;  ///< [reference units]
    float handleRadius = 22;    ///< [reference units]

    Slider& bind(Component& target, std::string operation);

    float value() const { return snap(value_); }
    /// Clamps and snaps; notifies when the value changed.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = snap(v); }
    /// `v` clamped to the range and snapped to the step grid.
    float snap(float v) const;
    /// Where the value sits between minValue and maxValue, in [0, 1].
    float normalizedValue() const;

    void paint(UiPainter& painter, const UiFrame& frame) override;
    bool handlesPointer() const override { return true; }
    bool onPointerDown(const PointerEvent& e, const UiFrame& frame) override;
    void onPointerMove(const PointerEvent& e, const UiFrame& frame) override;
    void onPointerUp(const PointerEvent& e, const UiFrame& frame, bool inside) override { dragBy_ = -1; }
    void onPointerCancel() override { dragBy_ = -1; }
    void onDisable() override { dragBy_ = -1; }
    bool focusable() const override { return interactable; }
    bool nudge(int direction) override;

private:
    void setFromPointer(Vec2 screenPoint, const UiFrame& frame);

    float value_ = 0;
    PointerId dragBy_ = -1;
};

}  // namespace platform
