#pragma once
// The frame-time panel (F3): how long the last frames took, from one render phase to the next,
// and what the renderer drew in the last one. Private to the render module.

#include <array>
#include <chrono>

struct ImDrawList;
struct ImFont;

namespace platform {
struct RenderStats;
}

namespace platform::detail {

class FrameStats {
public:
    /// A frame begins now: the time since the last one began is a frame time.
    void frameStarted();

    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }

    /// The panel: mean and worst of the frame times kept, the renderer's draws (`renderer`
    /// nullptr: none) and a bar per frame against the 60 Hz budget. `dpi` scales it.
    void draw(ImDrawList& dl, float dpi, ImFont* font, const RenderStats* renderer) const;

private:
    static constexpr int kFrames = 120;

    std::chrono::steady_clock::time_point lastFrame_{};
    std::array<float, kFrames> frameMs_{};  // a ring of frame times, milliseconds
    int next_ = 0;                          // where the next frame time goes
    int framesSeen_ = 0;
    bool visible_ = false;
};

}  // namespace platform::detail
