#pragma once
// A game for the services tests: quiet, with the SDK journal recording, fast ads, a network
// that is up, and helpers to step frames and read the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Game.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/SdkJournal.h"
#include "services/Ads.h"
#include "support/QuietOptions.h"

namespace servicestest {

constexpr float kDt = 0.125f;  // exact in binary: frame times add up without rounding

using testsupport::quiet;

inline platform::AdNetworkConfig fastAds() {
    platform::AdNetworkConfig c;
    c.banner = c.interstitial = c.rewarded = {0.25f, 1.0f, 0.0f};
    c.interstitialSeconds = 1;
    c.rewardedSeconds = 2;
    return c;
}

inline std::vector<platform::NetworkInterface> ethernet(bool up) {
    return {{"lo", true, true, true}, {"eth0", up, up, false}};
}

/// A fresh dir under the system's temp dir, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("grubble-services-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A copy of the shipped assets/config with one file replaced.
inline void writeAssets(const std::filesystem::path& dir, const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(dir / "config");
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(GRUBBLE_TEST_ASSETS) / "config"))
        std::filesystem::copy_file(e.path(), dir / "config" / e.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / relative) << text;
}

class ServicesGame {
public:
    explicit ServicesGame(platform::GameOptions options = quiet()) : game(std::move(options)) {
        game.slot<platform::SdkJournal>().recording = true;
        ads().setConfig(fastAds());
        setOnline(true);
        // Collection is on from the start so that events are readable at once; the start-up
        // test looks at the wrapper switching it on by itself.
        analytics().setAnalyticsCollectionEnabled(true);
        journal().entries.clear();
    }

    platform::Game game;

    platform::AdNetwork& ads() { return game.slot<platform::AdNetwork>(); }
    platform::Analytics& analytics() { return game.slot<platform::Analytics>(); }
    platform::SdkJournal& journal() { return game.slot<platform::SdkJournal>(); }
    void setOnline(bool up) {
        game.slot<platform::NetworkReachability>().setSource([up] { return ethernet(up); });
    }
    Ads& makeWrapper(const std::string& name = "AdMediationManager") {
        return game.createObject(name).addComponent<Ads>();
    }
    void stepFor(float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i)
            game.step(kDt);
    }
    /// Steps until `done` holds, for work that a worker thread finishes.
    template <class F> bool stepUntil(F done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            game.step(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    int calls(const std::string& call) const {
        const auto& e = game.findSlot<platform::SdkJournal>()->entries;
        return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const auto& x) { return x.call == call; }));
    }
    bool logged(const std::string& text) {
        const auto lines = game.log().recentLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    }
    bool sent(const std::string& name) {
        const auto names = analytics().eventNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

}  // namespace servicestest
