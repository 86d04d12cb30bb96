#pragma once
// The local ad network: banners, interstitials and rewarded videos for ad unit ids, with
// the operations and events the game's ads wrapper uses. One per game:
// game.slot<AdNetwork>().
//
// Loads answer after the configured latency (unscaled game time) and fill by a draw from the
// network's own generator, seeded from the game's seed. Every event is delivered on the game
// thread through game.post(), in the callbacks phase of a frame, never inside the call that
// caused it. Loaded full-screen ads are shown as a real overlay (AdOverlay); the UI, the app
// or a test presses its buttons through pressClose() and pressAd(), or pointerDown().

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Game.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/sdk/AdNetworkConfig.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/SdkSignal.h"

struct ImDrawList;

namespace platform {

/// Where a banner is anchored (values 0 to 8; top centre is 1).
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

/// What the network knows of an ad; the game's wrapper reads none of it.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName = "local";
};
struct AdError {
    int code = 0;  ///< kNoFill, kNotReady, kBusy, kDisplayFailed
    std::string message;
};
struct AdReward {
    std::string label = "reward";
    int amount = 1;
};
/// The argument of the initialised event.
struct AdSdkConfiguration {
    bool initialized = true;
};

/// The events of one full-screen format; every event carries the ad unit id first.
struct AdFormatEvents {
    SdkSignal<const std::string&, const AdInfo&> loaded;
    SdkSignal<const std::string&, const AdError&> loadFailed;
    SdkSignal<const std::string&, const AdInfo&> displayed;
    SdkSignal<const std::string&, const AdInfo&> clicked;
    SdkSignal<const std::string&, const AdInfo&> hidden;
    SdkSignal<const std::string&, const AdError&, const AdInfo&> displayFailed;
    void removeAll(const void* owner);
};

class AdNetwork {
public:
    static constexpr int kNoFill = 204;
    static constexpr int kNotReady = -1;
    static constexpr int kBusy = -2;
    static constexpr int kDisplayFailed = -3;

    /// Reads assets/config/ads.json; the app may replace it with setConfig (the --ads flag).
    explicit AdNetwork(Game& game);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // ---- the SDK ----
    /// Sets the SDK key. A key that is not 86 letters, digits or underscores gets one log line
    /// (which never shows the key); the stand-in works all the same.
    void setSdkKey(std::string key);
    /// Starts the SDK; `initialized` is raised on the game thread.
    void initialize();
    bool isInitialized() const { return initialized_; }
    SdkSignal<const AdSdkConfiguration&> initialized;

    // ---- banner ----
    /// Creates the banner of `adUnitId` at an anchor, hidden, and starts loading it.
    void createBanner(const std::string& adUnitId, BannerPosition position);
    void setBannerBackgroundColor(const std::string& adUnitId, Color color);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);

    // ---- interstitial ----
    /// Asks for an interstitial; `interstitial.loaded` or `.loadFailed` answers after the latency.
    void loadInterstitial(const std::string& adUnitId);
    bool isInterstitialReady(const std::string& adUnitId) const;
    /// Shows a loaded interstitial (`displayed`, later `hidden`), or raises `displayFailed`.
    void showInterstitial(const std::string& adUnitId);
    AdFormatEvents interstitial;

    // ---- rewarded video ----
    void loadRewardedAd(const std::string& adUnitId);
    bool isRewardedAdReady(const std::string& adUnitId) const;
    /// Shows a loaded rewarded video: `displayed`, `rewardReceived` at the end of its
    /// countdown, `hidden` when closed. Not loaded, or failing: `displayFailed`.
    void showRewardedAd(const std::string& adUnitId);
    AdFormatEvents rewarded;
    SdkSignal<const std::string&, const AdReward&, const AdInfo&> rewardReceived;

    /// Removes every handler `owner` added to any event of the network.
    void removeAll(const void* owner);

    // ---- the stand-in's own controls ----
    void setConfig(const AdNetworkConfig& config) { config_ = config; }
    const AdNetworkConfig& config() const { return config_; }
    /// True while a full-screen ad covers the game: the game's input must not reach the game.
    bool overlayShowing() const { return overlay_.has_value(); }
    const AdOverlay* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
    /// Presses the overlay's close button; false when there is no overlay or it cannot close yet.
    bool pressClose();
    /// Presses the ad itself (`clicked`); false when there is no overlay.
    bool pressAd();
    /// A press at `pos` on a screen of `screen` pixels: the close button or the ad. True when
    /// an overlay took it (every press does while one is showing).
    bool pointerDown(Vec2 pos, Vec2 screen);
    /// True while the banner of `adUnitId` is on screen: created, shown, filled, not under an overlay.
    bool bannerShowing(const std::string& adUnitId) const;
    /// True while the banner of `adUnitId` holds its place: shown and filled, even while a
    /// full-screen overlay hides it for a moment (the game's layout does not jump for an ad).
    bool bannerHeld(const std::string& adUnitId) const;
    /// The rectangle of a banner at an anchor on a screen of `screen` pixels.
    static ScreenRect bannerRect(BannerPosition position, Vec2 screen);
    /// Draws the banners on screen and the full-screen overlay above them.
    void paint(ImDrawList& drawList, Vec2 screen) const;

private:
    struct Unit {
        bool ready = false;  // a loaded ad waits to be shown
    };
    struct Banner {
        BannerPosition position = BannerPosition::TopCenter;
        Color background{1, 1, 1, 1};
        bool wanted = false;  // shown by the game (until hidden)
        bool filled = false;
    };
    struct PendingLoad {
        double due;  // [s, unscaled]
        std::uint64_t order;
        AdFormat format;
        std::string adUnitId;
    };

    void tick();
    /// Queues the answer to a load `after` seconds from now.
    void load(AdFormat format, const std::string& adUnitId, double after);
    void show(AdFormat format, const std::string& adUnitId);
    void close();
    bool draw(float chance);
    const AdFormatConfig& formatConfig(AdFormat format) const;
    AdFormatEvents& events(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }
    std::map<std::string, Unit>& units(AdFormat format) {
        return format == AdFormat::Rewarded ? rewardedUnits_ : interstitialUnits_;
    }
    double now() const { return game_.time().unscaledTime; }

    Game& game_;
    AdNetworkConfig config_;
    Random fill_;
    Game::HookId hook_ = 0;
    bool initialized_ = false;
    std::map<std::string, Unit> interstitialUnits_;
    std::map<std::string, Unit> rewardedUnits_;
    std::map<std::string, Banner> banners_;
    std::vector<PendingLoad> pending_;
    std::uint64_t nextOrder_ = 0;
    std::optional<AdOverlay> overlay_;
};

}  // namespace platform
