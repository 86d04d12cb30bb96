/*
 * Measures the time between successive frameStarted() calls into a ring of kFrames values, which
 * draw() reads to paint a panel of average, worst time, renderer counts and bars. draw() changes
 * none of that state, so skipping it while the panel is hidden loses no timings.
 */
#include "platform/render/FrameStats.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "platform/render/Renderer.h"

namespace platform::detail {

void FrameStats::frameStarted() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier time to subtract, so it only sets lastFrame_.
    if (framesSeen_ > 0) {
        frameMs_[static_cast<std::size_t>(next_)] = std::chrono::duration<float, std::milli>(now - lastFrame_).count();
        next_ = (next_ + 1) % kFrames;
    }
    ++framesSeen_;
    lastFrame_ = now;
}

void FrameStats::draw(ImDrawList& dl, float dpi, ImFont* font, const RenderStats* renderer) const {
    // N frames give N - 1 intervals; with no frames n is -1, and both loops and the average skip
    // it.
    const int n = std::min(framesSeen_ - 1, kFrames);
    float sum = 0, worst = 0;
    for (int i = 0; i < n; ++i) {
        sum += frameMs_[static_cast<std::size_t>(i)];
        worst = std::max(worst, frameMs_[static_cast<std::size_t>(i)]);
    }
    const float avg = n > 0 ? sum / float(n) : 0;
    const float s = dpi;
    const ImVec2 at{10 * s, 10 * s};
    const ImVec2 box{250 * s, 92 * s};
    dl.AddRectFilled(at, {at.x + box.x, at.y + box.y}, IM_COL32(0, 0, 0, 170), 6 * s);
    char text[160];
    std::snprintf(text, sizeof text, "%.2f ms  (%.0f fps)  worst %.1f\n%d draws  %d tris", avg,
                  avg > 0 ? 1000.0 / double(avg) : 0.0, double(worst), renderer ? renderer->drawCalls : 0,
                  renderer ? renderer->triangles : 0);
    dl.AddText(font, 16 * s, {at.x + 8 * s, at.y + 6 * s}, IM_COL32(255, 255, 255, 255), text);
    // The last frames as bars; the line is the 60 Hz budget.
    const float graphTop = at.y + 50 * s, graphH = 34 * s, barW = (box.x - 16 * s) / float(kFrames);
    const float budgetY = graphTop + graphH - graphH * (16.7f / 33.3f);
    for (int i = 0; i < n; ++i) {
        // Oldest first: a full ring starts at next_, the slot overwritten next. Adding kFrames
        // keeps the left side of % from going negative.
        const int idx = (next_ + kFrames - n + i) % kFrames;
        const float ms = frameMs_[static_cast<std::size_t>(idx)];
        // 33.3 ms or more fills the height; 16.7 ms reaches about half, level with budgetY.
        const float hgt = std::min(1.0f, ms / 33.3f) * graphH;
        const float x = at.x + 8 * s + barW * float(i);
        dl.AddRectFilled({x, graphTop + graphH - hgt}, {x + barW, graphTop + graphH},
                         ms > 16.7f ? IM_COL32(255, 120, 80, 255) : IM_COL32(120, 230, 140, 255));
    }
    dl.AddLine({at.x + 8 * s, budgetY}, {at.x + box.x - 8 * s, budgetY}, IM_COL32(255, 255, 255, 120));
}

}  // namespace platform::detail
