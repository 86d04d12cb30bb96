#pragma once
// The game's one gateway to the ad network: a banner that stays on screen, an interstitial
// that the win and lose screens show when they open, and rewarded videos that grant a benefit
// through a callback. It keeps one interstitial and one rewarded video loading or loaded,
// reloads after every show, and retries failed loads with an exponential back-off whose
// counter both formats share. Bought ad removal suppresses the banner and interstitials;
// rewarded videos stay available. When enabled it also starts the SDKs.
//
// The rewarded-ad contract every caller relies on (showRewardedAd):
//   - the callback given replaces the stored one (also when it is empty);
//   - no video ready: a load is requested and the callback gets false at once, before
//     showRewardedAd returns;
//   - video shown: the callback gets true once per reward earned, after the next load has
//     been requested; closed early or failing to display, it is never called;
//   - the time scale goes back to 1 when a video closes or fails to display, so a caller that
//     paused the game for the video never stays frozen (unless something else still holds the
//     pause, see GamePause: the settings popup, a hidden window).
// A caller gives its benefit on true only and never waits for a call that may not come. The
// callback may run after a scene load: capture a Ref, not a raw pointer, to a scene component.
//
// Lifecycle: created, it registers itself as the instance (a later duplicate destroys its own
// object instead), survives scene loads and reads "removeAds"; enabled, it starts the SDKs
// (ad network, social, purchases, analytics); on its first frame it starts the ad formats.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Purchases.h"
#include "platform/ui/UiTypes.h"

class Ads : public platform::Behaviour<Ads> {
public:
    static constexpr const char* kClassName = "Ads";
    using RewardCallback = std::function<void(bool)>;

    // Configuration of the build. The key and the ad unit ids left empty take the values of
    // assets/config/sdk.json when the component is created; they are never logged or sent.
    std::string sdkKey;
    std::string bannerAdUnitId;
    platform::BannerPosition bannerPosition = platform::BannerPosition::TopCenter;
    platform::Color bannerBackgroundColor{1, 1, 1, 1};
    std::string interstitialAdUnitId;
    int loadRetryCount = 3;  ///< load-retry counter shared by interstitials and rewarded videos
    std::string rewardAdUnitId;
    RewardCallback rewardCallback;  ///< the callback of the latest showRewardedAd; kept after it is called
    int adsRemoved = 0;             ///< 0: ads shown; 1: banner and interstitials removed (read at creation)
    bool isGameHidden = false;      ///< the social SDK last reported the game hidden

    /// The one live wrapper of `game`, or nullptr.
    static Ads* instance(platform::Game& game);
    static const platform::OperationTable& operationTable();

    // ---- lifecycle ----
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDestroy() override;
    /// Keeps the UI clear of the banner: the UI lays out in what the banner leaves of the screen.
    void lateUpdate();
    /// What a banner at `banner` (top-left origin) leaves of a `screen` [px] for the UI (y up):
    /// the screen without the strip along the edge the banner takes least room from.
    static platform::Rect freeOfBanner(const platform::ScreenRect& banner, platform::Vec2 screen);

    // ---- what the game calls ----
    void showRewardedAd(RewardCallback callback);
    /// showRewardedAd for a benefit that plays out in game time (a boost, an invisible start):
    /// game time stands still from the request until the video closes, so a reward granted
    /// while the video is still on screen starts when the player sees the game again.
    void showRewardedAdHoldingTime(RewardCallback callback);
    /// Shows an interstitial when one is ready and ads are not removed; otherwise requests one.
    void showInterstitial();
    void showBanner();
    void hideBanner();
    /// Shows a rewarded video without a callback of its own (a reward reaches the stored one).
    void showVideoForStoredCallback();
    void loadInterstitial();
    void loadRewardedAd();

    // ---- ad network events ----
    void onInterstitialLoaded(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void onInterstitialLoadFailed(const std::string& adUnitId, const platform::AdError& errorInfo);
    void onInterstitialHidden(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void onInterstitialDisplayFailed(const std::string& adUnitId, const platform::AdError& errorInfo,
                                     const platform::AdInfo& adInfo);
    void onRewardedAdLoaded(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void onRewardedAdLoadFailed(const std::string& adUnitId, const platform::AdError& errorInfo);
    void onRewardedAdHidden(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void onRewardedAdDisplayFailed(const std::string& adUnitId, const platform::AdError& errorInfo,
                                   const platform::AdInfo& adInfo);
    void onRewardEarned(const std::string& adUnitId, const platform::AdReward& reward, const platform::AdInfo& adInfo);

    // ---- start-up callbacks ----
    void onAdSdkInitialized(const platform::AdSdkConfiguration& configuration);
    /// The social SDK finished its initialisation.
    void onSocialSdkInitialized();
    /// The social SDK saw the game hidden (pause) or shown again (resume, unless the settings
    /// popup or an ad still holds the pause).
    void onGameVisibilityChanged(bool isGameShown);
    void onPurchasesInitialized(platform::PurchaseStatus status, const std::string& message,
                                const std::vector<platform::Product>& products);
    /// Runs when the analytics dependency check has answered; needs only the game, so it runs
    /// even if the wrapper is gone by then.
    static void onAnalyticsDependenciesChecked(platform::Game& game, platform::DependencyStatus status);

private:
    void startSdks();
    void setUpBanner();
    void setUpRewardedAds();
    void setUpInterstitials();
    /// The back-off of a failed load: 2^min(6, ++loadRetryCount) seconds, then `load` by name.
    void scheduleRetryLoad(const char* load);
    /// A handler that reaches this wrapper only while it is alive.
    template <class... A> auto bind(void (Ads::*method)(A...));
    platform::AdNetwork& network();
};
