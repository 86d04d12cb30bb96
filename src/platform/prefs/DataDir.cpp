/*
 * Picks the save directory from the override, the environment or the account's home, in that
 * order, without touching the disk to check it.
 */
#include "platform/prefs/DataDir.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no figure, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing account also returns 0, with found left null. The path copies pw_dir, which points
    // into the local buffer.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    // No home at all (a bare container): keep the data next to where the game was started.
    return std::filesystem::path(".");
}

}  // namespace

std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& override_) {
    if (override_ && !override_->empty()) return *override_;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "grubble";
    }
    return homeDir() / ".local" / "share" / "grubble";
}

}  // namespace platform
