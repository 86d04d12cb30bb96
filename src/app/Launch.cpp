#include "app/Launch.h"

#include <chrono>

#include "platform/prefs/DataDir.h"
#include "platform/sdk/AdNetwork.h"

namespace app {

platform::GameOptions gameOptions(const CommandLine& cl, bool headless) {
    platform::GameOptions options;
    options.seed = cl.seedGiven
                       ? cl.seed
                       : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    options.headless = headless;
    options.dataDir = platform::resolveDataDir(cl.dataDir);
    if (cl.assetsDir) options.assetsDir = *cl.assetsDir;
    return options;
}

void applyCommandLine(platform::Game& game, const CommandLine& cl) {
    auto& ads = game.slot<platform::AdNetwork>();
    platform::AdNetworkConfig config = ads.config();
    if (cl.adFill)
        if (auto chosen = platform::AdNetworkConfig::fromFlag(*cl.adFill, config)) config = *chosen;
    if (game.headless()) config.autoClose = true;
    ads.setConfig(config);
}

}  // namespace app
