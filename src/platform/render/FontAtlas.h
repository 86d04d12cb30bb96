#pragma once
// The UI fonts: the game's two faces at a ladder of sizes, rasterised into Dear ImGui's atlas
// and sent to the GPU as one channel. Private to the render module.
//
// The texture belongs to the window's context: release() frees it while it is current; the
// destructor leaves it to the context.

#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/Display.h"

namespace platform {
class Log;
}

namespace platform::detail {

class FontAtlas {
public:
    explicit FontAtlas(Log& log) : log_(log) {}
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Adds every face and size to the current ImGui context's atlas, at `dpi` times their size;
    /// the built-in font stands in when no face can be read.
    void load(float dpi);
    /// Sends the atlas to the GPU and hands ImGui the texture.
    void upload();
    void release();

    /// The loaded font closest to `pixelSize` (at least that size when one is); nullptr before load.
    ImFont* font(FontStyle style, float pixelSize) const;
    /// The regular face at its smallest size.
    ImFont* smallest() const { return fonts_[0].front().second; }

private:
    Log& log_;
    GLuint texture_ = 0;
    std::vector<char> data_[2];                        // the faces' files, by style, until the atlas is built
    std::vector<std::pair<float, ImFont*>> fonts_[2];  // by style: pixel size, font; smallest first
};

}  // namespace platform::detail
