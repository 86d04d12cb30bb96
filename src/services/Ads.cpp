#include "services/Ads.h"

#include <algorithm>
#include <cmath>

#include "profile/PlayerProfile.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SocialSdk.h"
#include "services/AnalyticsEvents.h"
#include "services/GamePause.h"

using namespace platform;

template <class... A> auto Ads::bind(void (Ads::*method)(A...)) {
    return [self = Ref<Ads>(this), method](A... args) {
        if (Ads* m = self.get()) (m->*method)(args...);
    };
}

Ads* Ads::instance(Game& game) { return instanceOf<Ads>(game); }

const OperationTable& Ads::operationTable() {
    static const OperationTable table = OperationTable::of<Ads>({
        {"LoadInterstitial", &Ads::LoadInterstitial},
        {"LoadRewardedAd", &Ads::LoadRewardedAd},
        {"ShowInterstitial", &Ads::ShowInterstitial},
        {"ShowBanner", &Ads::ShowBanner},
        {"HideBanner", &Ads::HideBanner},
        {"ShowVideo", &Ads::ShowVideo},
    });
    return table;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Ads::onCreate() {
    if (Ads* live = instance(game()); live && live != this) {
        // One wrapper lives for the whole run; a scene that brings another loses it.
        object().destroy();
        return;
    }
    setInstance(game(), this);
    object().keepAcrossLoads();
    const SdkSettings& settings = game().slot<SdkSettings>();
    if (SDK_KEY.empty()) SDK_KEY = settings.sdkKey;
    if (bannerAdUnitId.empty()) bannerAdUnitId = settings.bannerAdUnitId;
    if (interstitialAdUnitId.empty()) interstitialAdUnitId = settings.interstitialAdUnitId;
    if (rewardAdUnitId.empty()) rewardAdUnitId = settings.rewardAdUnitId;
    removeAds = game().prefs().getInt(PlayerProfile::kKeyRemoveAds);
}

void Ads::onEnable() {
    if (object().destroyed()) return;  // a duplicate on its way out
    StartSdks();
}

void Ads::onStart() {
    if (object().destroyed()) return;
    InitializeBannerAds();
    InitializeRewardedAds();
    InitializeInterstitialAds();
    ShowBanner();
}

void Ads::onDestroy() {
    // The network outlives every scene object: leave no handler behind in it.
    if (AdNetwork* ads = game().findSlot<AdNetwork>()) ads->removeAll(this);
}

// ---- what the game calls ------------------------------------------------------------------------

void Ads::ShowRewardedAd(RewardCallback callback) {
    rewardCallback = std::move(callback);
    if (network().isRewardedAdReady(rewardAdUnitId)) {
        network().showRewardedAd(rewardAdUnitId);
        AnalyticsEvents::send(game(), AnalyticsEvents::VIDEO_REWARD_AD);
        return;
    }
    LoadRewardedAd();
    // A copy: the callback may itself ask for another video and replace the stored one.
    if (RewardCallback refuse = rewardCallback) refuse(false);
}

void Ads::ShowInterstitial() {
    if (removeAds != 0) return;
    if (network().isInterstitialReady(interstitialAdUnitId)) {
        game().log().info("LoadDone");
        network().showInterstitial(interstitialAdUnitId);
        AnalyticsEvents::send(game(), AnalyticsEvents::INTER_AD_SHOW);
    } else {
        game().log().info("LoadFail");
        LoadInterstitial();
    }
}

void Ads::ShowBanner() {
    if (removeAds != 0) return HideBanner();
    network().showBanner(bannerAdUnitId);
}

void Ads::HideBanner() { network().hideBanner(bannerAdUnitId); }

void Ads::ShowVideo() {
    if (network().isRewardedAdReady(rewardAdUnitId))
        network().showRewardedAd(rewardAdUnitId);
    else
        LoadRewardedAd();
}

void Ads::LoadInterstitial() { network().loadInterstitial(interstitialAdUnitId); }

void Ads::LoadRewardedAd() { network().loadRewardedAd(rewardAdUnitId); }

// ---- ad network events --------------------------------------------------------------------------

void Ads::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void Ads::OnInterstitialFailedEvent(const std::string&, const AdError&) {
    RetryLoad("LoadInterstitial");
}

void Ads::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}

void Ads::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

void Ads::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) { LoadInterstitial(); }

void Ads::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    // Only a device with no network at all reports the failure; carrier or local network: none.
    if (game().slot<NetworkReachability>().internetReachability() == Reachability::NotReachable)
        AnalyticsEvents::send(game(), AnalyticsEvents::INTER_AD_ERROR);
    LoadInterstitial();
}

void Ads::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void Ads::OnRewardedAdFailedEvent(const std::string&, const AdError&) { RetryLoad("LoadRewardedAd"); }

void Ads::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void Ads::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void Ads::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    GamePause::Resume(game());
    LoadRewardedAd();
}

void Ads::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    // A caller may have paused the game for this video (the in-match speed-up does): without
    // this the game would stay frozen, as no callback and no close will come.
    GamePause::Resume(game());
    LoadRewardedAd();
}

void Ads::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
    // The next video loads first, so a callback that asks for another finds it on its way.
    LoadRewardedAd();
    if (RewardCallback granted = rewardCallback) granted(true);
}

// ---- start-up -----------------------------------------------------------------------------------

void Ads::StartSdks() {
    AdNetwork& ads = network();
    ads.setSdkKey(SDK_KEY);
    ads.initialize();
    ads.initialized.removeAll(this);  // enabled again: one subscription, not two
    ads.initialized.add(this, bind(&Ads::OnSdkInitialized));

    SocialSdk& social = game().slot<SocialSdk>();
    if (social.isInitialized())
        social.activateApp();
    else
        social.init(bind(&Ads::InitCallback), bind(&Ads::OnGameVisibilityChanged));

    game().slot<Purchases>().initialize(bind(&Ads::InitializeResultCallback));

    // The start-up goes on without waiting for the check.
    game().slot<Analytics>().checkAndFixDependenciesAsync().continueWith(
        [&game = game()](DependencyStatus status) { OnAnalyticsDependencies(game, status); });
}

void Ads::OnSdkInitialized(const AdSdkConfiguration&) {}

void Ads::InitCallback() {
    SocialSdk& social = game().slot<SocialSdk>();
    if (social.isInitialized())
        social.activateApp();
    else
        game().log().error("Failed to initialise the social SDK");
}

void Ads::OnGameVisibilityChanged(bool isGameShown) {
    isGameHidden = !isGameShown;
    // Shown again under the open settings popup or an ad, the game stays paused.
    if (isGameHidden)
        game().time().timeScale = 0;
    else
        GamePause::Resume(game());
}

void Ads::InitializeResultCallback(PurchaseStatus, const std::string&, const std::vector<Product>&) {}

void Ads::OnAnalyticsDependencies(Game& game, DependencyStatus status) {
    // Collection goes on first: events are sent even when the check reports a problem.
    game.slot<Analytics>().setAnalyticsCollectionEnabled(true);
    if (status != DependencyStatus::Available)
        game.log().error("Could not resolve all analytics dependencies: {}", dependencyStatusName(status));
}

void Ads::InitializeBannerAds() {
    network().createBanner(bannerAdUnitId, bannerPos);
    network().setBannerBackgroundColor(bannerAdUnitId, bannerBgColor);
}

void Ads::InitializeRewardedAds() {
    AdNetwork& ads = network();
    ads.rewarded.loaded.add(this, bind(&Ads::OnRewardedAdLoadedEvent));
    ads.rewarded.loadFailed.add(this, bind(&Ads::OnRewardedAdFailedEvent));
    ads.rewarded.displayed.add(this, bind(&Ads::OnRewardedAdDisplayedEvent));
    ads.rewarded.clicked.add(this, bind(&Ads::OnRewardedAdClickedEvent));
    ads.rewarded.hidden.add(this, bind(&Ads::OnRewardedAdHiddenEvent));
    ads.rewarded.displayFailed.add(this, bind(&Ads::OnRewardedAdFailedToDisplayEvent));
    ads.rewardReceived.add(this, bind(&Ads::OnRewardedAdReceivedRewardEvent));
    LoadRewardedAd();
}

void Ads::InitializeInterstitialAds() {
    AdNetwork& ads = network();
    ads.interstitial.loaded.add(this, bind(&Ads::OnInterstitialLoadedEvent));
    ads.interstitial.loadFailed.add(this, bind(&Ads::OnInterstitialFailedEvent));
    ads.interstitial.displayed.add(this, bind(&Ads::OnInterstitialDisplayedEvent));
    ads.interstitial.clicked.add(this, bind(&Ads::OnInterstitialClickedEvent));
    ads.interstitial.hidden.add(this, bind(&Ads::OnInterstitialDismissedEvent));
    ads.interstitial.displayFailed.add(this, bind(&Ads::OnInterstitialAdFailedToDisplayEvent));
    LoadInterstitial();
}

// ---- helpers ------------------------------------------------------------------------------------

void Ads::RetryLoad(const char* load) {
    ++retryAttempt;
    // Each failure schedules its own call; earlier ones stay scheduled.
    const double delay = std::pow(2.0, std::min(6, retryAttempt));
    invoke(load, static_cast<float>(delay));
}

AdNetwork& Ads::network() { return game().slot<AdNetwork>(); }
