#pragma once
// A picture read back from the screen: 8-bit RGBA, rows from the top.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, top row first

    /// The pixel at column x and row y counted from the top.
    Color32 pixel(int x, int y) const;
    /// The pixel under a screen point (pixels from the bottom-left corner, as Camera gives).
    Color32 atScreenPoint(Vec2 screen) const;
    /// Writes a PNG; false when the file cannot be written.
    bool writePng(const std::filesystem::path& file) const;
};

}  // namespace platform
