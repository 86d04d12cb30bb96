#pragma once
// Shared helpers of the render tests: quiet games, headless or windowed.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/Game.h"
#include "support/QuietOptions.h"

namespace rendertest {

constexpr float kDt = 1.0f / 60.0f;

inline platform::GameOptions quietOptions(bool headless = true) {
    platform::GameOptions o = testsupport::quiet();
    o.headless = headless;
    return o;
}

inline bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

/// A fresh, empty folder under the system temp dir.
inline std::filesystem::path freshDir(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("grubble-render-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace rendertest
