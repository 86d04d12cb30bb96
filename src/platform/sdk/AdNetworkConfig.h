#pragma once
// How the local ad network behaves: per format, how long a load takes and how often it finds
// an ad, how often a show fails; how long the full-screen ads run. Read from
// assets/config/ads.json; the --ads flag replaces the fill and failure rates with a mode.
//
// Every decision is deterministic: latency is counted in unscaled game time and fills are
// drawn from a generator seeded from the game's seed, so a seed and a config replay the same.

#include <optional>
#include <string_view>

namespace platform {

class Game;

struct AdFormatConfig {
    float latency = 1;          ///< time from a load request to its answer [s, unscaled game time] [Limit: >= 0]
    float fillRate = 1;         ///< chance that a load finds an ad [Limit: 0..1]
    float displayFailRate = 0;  ///< chance that showing a loaded ad fails [Limit: 0..1]
};

struct AdNetworkConfig {
    AdFormatConfig banner{1, 1, 0};
    AdFormatConfig interstitial{2, 1, 0};
    AdFormatConfig rewarded{3, 1, 0};
    float interstitialSeconds = 3;    ///< countdown before an interstitial can be closed [s]
    float rewardedSeconds = 5;        ///< length of a rewarded video; the reward comes at its end [s]
    float bannerRefreshSeconds = 30;  ///< a banner that found no ad asks again after this [s] [Limit: >= 1]
    bool autoClose = false;           ///< full-screen ads close themselves at the end (headless runs)

    /// The settings of assets/config/ads.json; missing fields keep the defaults above.
    static AdNetworkConfig load(Game& game);
    /// `base` with the fill and failure rates of a --ads mode: "always" (every load fills, no
    /// show fails), "never" (no load ever fills) or "flaky" (half the loads fill, one show in
    /// five fails). Latencies and countdowns stay those of `base`. nullopt for any other text.
    static std::optional<AdNetworkConfig> fromFlag(std::string_view mode, const AdNetworkConfig& base);
    /// As above, on the built-in defaults.
    static std::optional<AdNetworkConfig> fromFlag(std::string_view mode);
};

}  // namespace platform
