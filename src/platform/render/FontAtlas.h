#pragma once
// The UI fonts: the game's two faces at a ladder of sizes, rasterised into an atlas of our own
// that Dear ImGui's context is given, and sent to the GPU as one channel. The rasterising needs
// no window, so it runs on a thread while the window opens, for the usual DPI scale of 1; a
// window of another scale has it done again. Private to the render module.
//
// The texture belongs to the window's context: release() frees it while it is current; the
// destructor leaves it to the context.

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/Display.h"
#include "platform/render/OutlineFonts.h"

struct ImFontAtlas;

namespace platform {
class Log;
}

namespace platform::detail {

class FontAtlas {
public:
    explicit FontAtlas(Log& log);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Starts rasterising every face and size at `dpi` times their size on a thread.
    void buildAhead(float dpi);
    /// Waits for the build thread: before an ImGui context is made, whose allocation count
    /// the thread's allocations would then update too.
    void waitBuilt();
    /// The atlas at `dpi` (the one built ahead when it was for that scale) made the current ImGui
    /// context's and sent to the GPU, with the texture handed to ImGui.
    void install(float dpi);
    void release();

    /// The loaded font closest to `pixelSize` (at least that size when one is); nullptr before load.
    ImFont* font(FontStyle style, float pixelSize) const;
    /// The outline twin of a loaded font (its glyphs grown by OutlineFonts::kRadiusPerPixel of
    /// its size), or nullptr.
    ImFont* outline(const ImFont* fill) const;
    /// The regular face at its smallest size.
    ImFont* smallest() const { return fonts_[0].front().second; }

private:
    void build(float dpi);
    void upload();

    Log& log_;
    std::unique_ptr<ImFontAtlas> atlas_;
    float builtDpi_ = 0;  // the scale atlas_ is rasterised at
    std::thread building_;
    GLuint texture_ = 0;
    std::vector<char> data_[2];                        // the faces' files, by style, until the atlas is built
    std::vector<std::pair<float, ImFont*>> fonts_[2];  // by style: pixel size, font; smallest first
    OutlineFonts outlines_;
};

}  // namespace platform::detail
