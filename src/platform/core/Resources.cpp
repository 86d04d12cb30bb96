/*
 * Finds the assets folder and reads whole files from it as unchanged bytes.
 */
#include "platform/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/SceneObject.h"

namespace platform {

// Defined here because unique_ptr can only delete a SceneObject where its type is complete.
ObjectTemplate::~ObjectTemplate() = default;

Resources::Resources(Game& game, std::filesystem::path assetsDir) : game_(game), assetsDir_(std::move(assetsDir)) {}

std::optional<std::string> Resources::readText(std::string_view relative) const {
    std::ifstream in(assetPath(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::filesystem::path Resources::findAssetsDir() {
    namespace fs = std::filesystem;
    // A variable set to an empty string counts as unset; any other value is used without looking
    // for a config folder in it.
    if (const char* env = std::getenv("GRUBBLE_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                                          exe.parent_path().parent_path() / "share/grubble/assets"}) {
            // For /opt/g/bin/game this tries /opt/g/bin/assets, /opt/g/assets, then
            // /opt/g/share/grubble/assets. An error reads as false, so the search goes on.
            if (fs::is_directory(candidate / "config", ec)) return candidate;
        }
    }
    return "assets";  // nothing found: relative to where the game was started, named in the errors
}

}  // namespace platform
