#pragma once
// Helpers for the SDK stand-in tests: a quiet game, frame stepping with an exactly
// representable frame time, a temporary dir, and a recorder of ad network events.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Game.h"
#include "platform/sdk/AdNetwork.h"
#include "support/QuietOptions.h"

namespace sdktest {

constexpr float kDt = 0.125f;  // exact in binary: frame times add up without rounding

using testsupport::quiet;

inline void stepFor(platform::Game& game, float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i)
        game.step(kDt);
}

/// Short latencies and countdowns, every load filling, no show failing.
inline platform::AdNetworkConfig fastAds() {
    platform::AdNetworkConfig c;
    c.banner = c.interstitial = c.rewarded = {0.25f, 1.0f, 0.0f};
    c.interstitialSeconds = 1;
    c.rewardedSeconds = 2;
    return c;
}

/// A fresh dir under the system's temp dir, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("grubble-sdk-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative) << text;
    }

private:
    std::filesystem::path path_;
};

/// Every event of the ad network as "format.event", with the thread it arrived on.
struct AdEventRecorder {
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    explicit AdEventRecorder(platform::AdNetwork& ads) : ads_(ads) {
        for (auto [name, e] : {std::pair{"interstitial", &ads.interstitial}, std::pair{"rewarded", &ads.rewarded}}) {
            const std::string n = name;
            e->loaded.add(this, [this, n](const std::string&, const platform::AdInfo&) { note(n + ".loaded"); });
            e->loadFailed.add(this,
                              [this, n](const std::string&, const platform::AdError&) { note(n + ".loadFailed"); });
            e->displayed.add(this, [this, n](const std::string&, const platform::AdInfo&) { note(n + ".displayed"); });
            e->clicked.add(this, [this, n](const std::string&, const platform::AdInfo&) { note(n + ".clicked"); });
            e->hidden.add(this, [this, n](const std::string&, const platform::AdInfo&) { note(n + ".hidden"); });
            e->displayFailed.add(this,
                                 [this, n](const std::string&, const platform::AdError& err, const platform::AdInfo&) {
                                     note(n + ".displayFailed:" + std::to_string(err.code));
                                 });
        }
        ads.rewardReceived.add(this, [this](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
            note("rewarded.reward");
        });
    }
    ~AdEventRecorder() { ads_.removeAll(this); }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

private:
    void note(std::string e) {
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    platform::AdNetwork& ads_;
};

}  // namespace sdktest
