/*
 * Reads single pixels out of an RGBA picture and writes it as a PNG; both lookups go through
 * pixel(), which answers transparent black outside the picture.
 */
#include "platform/render/PixelImage.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace platform {

Color32 PixelImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Color32 PixelImage::atScreenPoint(Vec2 screen) const {
    const int x = static_cast<int>(std::floor(screen.x));
    // Screen y grows upwards while rows grow downwards: at height 480, y 0.5 is row 479 and y
    // 479.5 is row 0.
    const int y = height - 1 - static_cast<int>(std::floor(screen.y));
    return pixel(x, y);
}

bool PixelImage::writePng(const std::filesystem::path& file) const {
    if (width <= 0 || height <= 0) return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace platform
