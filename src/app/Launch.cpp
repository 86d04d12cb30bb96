/*
 * Carries the parsed command line into a game in three steps: refusing a run whose assets or
 * preview level are missing, making the game's options, and adjusting the ad settings of a game
 * that exists. Refusal comes as text, empty when the run may go on.
 */
#include "app/Launch.h"

#include <chrono>
#include <filesystem>

#include "levels/LevelCheck.h"
#include "platform/core/Resources.h"
#include "platform/prefs/DataDir.h"
#include "platform/sdk/AdNetwork.h"

namespace app {

platform::GameOptions gameOptions(const CommandLine& cl, bool headless) {
    platform::GameOptions options;
    // seedGiven decides, not the value, so --seed 0 really runs with seed 0.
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
    // Set after the flag is applied, since that can replace the whole config.
    if (game.headless()) config.autoClose = true;
    ads.setConfig(config);
}

std::string refuseWhatCannotRun(const CommandLine& cl) {
    const std::filesystem::path assets = cl.assetsDir.value_or(platform::Resources::findAssetsDir());
    std::error_code ec;
    if (!std::filesystem::is_directory(assets / "Level", ec))
        return "no game assets in " + std::filesystem::absolute(assets, ec).string() +
               " (give --assets-dir or set GRUBBLE_ASSETS)";
    if (!cl.previewLevel) return {};
    // Counting templates needs a Game, so a quiet temporary one is made on the same assets
    // directory.
    platform::GameOptions options;
    options.logToConsole = false;
    options.assetsDir = assets;
    const platform::Game game(options);
    const int count = countLevelTemplates(game);
    // The parser has already refused numbers below 1, so the upper end is enough.
    if (*cl.previewLevel <= count) return {};
    return "--preview-level must be a level from 1 to " + std::to_string(count) + " (see --help)";
}

}  // namespace app
