/*
 * Sets up a headless game on a data dir of its own and afterwards checks what its preference store
 * kept. commandLine() feeds quietOptions(), and checkReopened() takes the same dir once the run's
 * values are known.
 */
#include "reliability/HeadlessRun.h"

#include <unistd.h>

#include "app/Launch.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace reliability {

namespace fs = std::filesystem;

fs::path HeadlessRun::dataDir(const fs::path& asked, std::string_view tool) {
    if (!asked.empty()) return asked;
    // The process id keeps runs side by side apart, as in grubble-soak-1234. The path is only
    // composed here, not created.
    return fs::temp_directory_path() / ("grubble-" + std::string(tool) + "-" + std::to_string(::getpid()));
}

app::CommandLine HeadlessRun::commandLine(std::uint64_t seed, const fs::path& dataDir, std::string ads) {
    app::CommandLine cl;
    cl.seed = seed;
    cl.seedGiven = true;
    cl.dataDir = dataDir;
    cl.adFill = std::move(ads);
    return cl;
}

platform::GameOptions HeadlessRun::quietOptions(const app::CommandLine& cl) {
    platform::GameOptions options = app::gameOptions(cl, true);
    options.logToConsole = false;
    return options;
}

std::string HeadlessRun::checkReopened(const fs::path& dir, const std::map<std::string, int>& expected,
                                       std::string_view whose) {
    platform::Log log;
    auto store = platform::PreferenceStore::open(dir, log);
    // Only the expected keys are compared, in key order, and the first mismatch is returned ahead
    // of anything the log holds.
    for (const auto& [key, value] : expected)
        if (const int held = store->getInt(key); held != value)
            return "reopened store holds " + key + " = " + std::to_string(held) + ", " + std::string(whose) + " had " +
                   std::to_string(value);
    if (log.lineCount() != 0) return "reopening the store logged: " + log.recentLines().front();
    return {};
}

}  // namespace reliability
