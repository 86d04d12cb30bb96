#pragma once
// Places the active children of its object one after another, ignoring their anchors and
// positions (their local scale and rotation still apply): a row, a column or a grid.
// Rows and columns use each child's sizeDelta; a grid gives every child cellSize.
// Hidden children take no room, so a row of dots with some hidden closes up.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class LayoutGroup : public Behaviour<LayoutGroup> {
public:
    static constexpr const char* kClassName = "LayoutGroup";
    enum class Kind { Row, Column, Grid };

    Kind kind = Kind::Row;
    float spacing = 8;                     ///< gap between children [reference units]
    Vec2 cellSize{100, 100};               ///< Grid only [reference units]
    int columns = 0;                       ///< Grid only: children per row; 0 fits as many as the width allows
    float padding = 0;                     ///< inset on every side [reference units]
    Align childAlignment = Align::Center;  ///< where the block of children sits

    /// The rectangle of the `index`-th of `count` placed children, of sizes `sizes` (reference
    /// units, Row and Column), inside `parent` [px] at canvas scale `scale`.
    Rect childRect(const Rect& parent, float scale, int index, const std::vector<Vec2>& sizes) const;
};

}  // namespace platform
