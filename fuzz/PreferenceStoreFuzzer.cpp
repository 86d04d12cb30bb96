// Fuzz target: opening the preference store on a file of arbitrary bytes, as a launch finds
// it after a crash, a bad disk or a hand edit. The open must either read the file or move
// it aside and start on defaults; then reads and a write must work, and a second open must
// find a sound store.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workDir() {
    static const fs::path dir = [] {
        // Every input is written and synced a few times: memory-backed files keep that fast.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "grubble-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = workDir();
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    {
        std::ofstream out(dir / "prefs.sqlite", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Log log;
    std::string firstOpen;
    {
        auto store = platform::PreferenceStore::open(dir, log);
        firstOpen = log.lineCount() ? log.recentLines().front() : "(nothing logged)";
        (void)store->getInt("GoldPlayer");
        (void)store->getFloat("sensivitePlayer");
        store->setInt("GoldPlayer", store->getInt("GoldPlayer") + 1);
        store->setFloat("sensivitePlayer", 0.5f);
    }
    // Whatever the bytes were, the store left behind opens cleanly and keeps the write.
    platform::Log again;
    auto reopened = platform::PreferenceStore::open(dir, again);
    if (reopened->inMemoryOnly() || again.lineCount() != 0 || reopened->getFloat("sensivitePlayer") != 0.5f) {
        std::fprintf(stderr, "first open: %s\nsecond open: %s\nin memory only: %d, sensitivity %g\n", firstOpen.c_str(),
                     again.lineCount() ? again.recentLines().front().c_str() : "(nothing logged)",
                     reopened->inMemoryOnly(), static_cast<double>(reopened->getFloat("sensivitePlayer")));
        std::abort();
    }
    return 0;
}
