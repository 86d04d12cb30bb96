/*
 * Finds the rectangle of one child in a row, column or grid. Each call measures the whole block of
 * children, aligns it in the padded parent and picks out one place, so nothing is kept between
 * calls and the calls for one group need the same sizes in the same order.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect LayoutGroup::childRect(const Rect& parent, float scale, int index, const std::vector<Vec2>& sizes) const {
    const int n = static_cast<int>(sizes.size());
    if (index < 0 || index >= n) return {};
    const float pad = padding * scale, sp = spacing * scale;
    const Rect inner{parent.min + Vec2{pad}, parent.max - Vec2{pad}};
    const Vec2 a = alignFactor(childAlignment);

    if (kind == Kind::Grid) {
        const Vec2 cell = cellSize * scale;
        int cols = columns;
        // k cells take k * cell + (k - 1) * gap, so one gap is added to the width before dividing:
        // width 320, cell 100 and gap 8 give 328 / 108, so 3 columns.
        if (cols <= 0)
            cols = std::max(1, static_cast<int>(std::floor((inner.width() + sp) / std::max(1e-3f, cell.x + sp))));
        // Two children in five columns are aligned as a block two cells wide; seven in three
        // columns take three rows.
        const int usedCols = std::min(cols, n), rows = (n + cols - 1) / cols;
        const float blockW = static_cast<float>(usedCols) * cell.x + static_cast<float>(usedCols - 1) * sp;
        const float blockH = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * sp;
        const float left = inner.min.x + (inner.width() - blockW) * a.x;
        const float top = inner.max.y - (inner.height() - blockH) * (1 - a.y);
        const int c = index % cols, r = index / cols;
        const Vec2 topLeft{left + static_cast<float>(c) * (cell.x + sp), top - static_cast<float>(r) * (cell.y + sp)};
        return {{topLeft.x, topLeft.y - cell.y}, {topLeft.x + cell.x, topLeft.y}};
    }

    const bool row = kind == Kind::Row;
    float total = 0, before = 0;
    for (int i = 0; i < n; ++i) {
        const float len = (row ? sizes[i].x : sizes[i].y) * scale;
        if (i < index) before += len + sp;
        // No gap follows the last child: lengths 50 and 30 with gap 8 total 88, and the second
        // starts at 58.
        total += len + (i + 1 < n ? sp : 0);
    }
    const Vec2 size = sizes[static_cast<std::size_t>(index)] * scale;
    if (row) {
        const float x = inner.min.x + (inner.width() - total) * a.x + before;
        const float y = inner.min.y + (inner.height() - size.y) * a.y;
        return {{x, y}, {x + size.x, y + size.y}};
    }
    // Columns run from the top down, as a list reads.
    const float top = inner.max.y - (inner.height() - total) * (1 - a.y) - before;
    const float x = inner.min.x + (inner.width() - size.x) * a.x;
    return {{x, top - size.y}, {x + size.x, top}};
}

}  // namespace platform
