/*
 * Builds the ad network's settings, either from the JSON file laid over the built-in defaults or
 * by overriding the rates of an existing configuration with a named mode. Both routes return a new
 * value and leave it to the caller to apply it.
 */
#include "platform/sdk/AdNetworkConfig.h"

#include <string>

#include "platform/sdk/ConfigFile.h"

namespace platform {

namespace {

// Passes each field's present value as the fallback, so `f` must hold its defaults on entry. The
// name forms the path, as in "/rewarded/fillRate".
void readFormat(const ConfigFile& file, const std::string& name, AdFormatConfig& f) {
    f.latency = file.number("/" + name + "/latency", f.latency, 0, 3600);
    f.fillRate = file.number("/" + name + "/fillRate", f.fillRate, 0, 1);
    f.displayFailRate = file.number("/" + name + "/displayFailRate", f.displayFailRate, 0, 1);
}

void setRates(AdNetworkConfig& c, float fill, float displayFail) {
    for (AdFormatConfig* f : {&c.banner, &c.interstitial, &c.rewarded}) {
        f->fillRate = fill;
        f->displayFailRate = displayFail;
    }
}

}  // namespace

AdNetworkConfig AdNetworkConfig::load(Game& game) {
    AdNetworkConfig c;
    const ConfigFile file(game, "config/ads.json");
    readFormat(file, "banner", c.banner);
    readFormat(file, "interstitial", c.interstitial);
    readFormat(file, "rewarded", c.rewarded);
    c.interstitialSeconds = file.number("/interstitialSeconds", c.interstitialSeconds, 0, 600);
    c.rewardedSeconds = file.number("/rewardedSeconds", c.rewardedSeconds, 0, 600);
    // This minimum covers only values read from the file; tick() applies its own for a
    // configuration handed to setConfig().
    c.bannerRefreshSeconds = file.number("/bannerRefreshSeconds", c.bannerRefreshSeconds, 1, 3600);
    c.autoClose = file.flag("/autoClose", c.autoClose);
    return c;
}

// Modes match exactly, including case: "Always" gives nullopt.
std::optional<AdNetworkConfig> AdNetworkConfig::fromFlag(std::string_view mode, const AdNetworkConfig& base) {
    AdNetworkConfig c = base;
    if (mode == "always")
        setRates(c, 1.0f, 0.0f);
    else if (mode == "never")
        setRates(c, 0.0f, 0.0f);
    else if (mode == "flaky")
        setRates(c, 0.5f, 0.2f);
    else
        return std::nullopt;
    return c;
}

std::optional<AdNetworkConfig> AdNetworkConfig::fromFlag(std::string_view mode) {
    return fromFlag(mode, AdNetworkConfig{});
}

}  // namespace platform
