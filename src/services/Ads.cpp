#include "services/Ads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/ui/UiSystem.h"
#include "profile/PlayerProfile.h"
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
        {"loadInterstitial", &Ads::loadInterstitial},
        {"loadRewardedAd", &Ads::loadRewardedAd},
        {"showInterstitial", &Ads::showInterstitial},
        {"showBanner", &Ads::showBanner},
        {"hideBanner", &Ads::hideBanner},
        {"showVideoForStoredCallback", &Ads::showVideoForStoredCallback},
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
    if (sdkKey.empty()) sdkKey = settings.sdkKey;
    if (bannerAdUnitId.empty()) bannerAdUnitId = settings.bannerAdUnitId;
    if (interstitialAdUnitId.empty()) interstitialAdUnitId = settings.interstitialAdUnitId;
    if (rewardAdUnitId.empty()) rewardAdUnitId = settings.rewardAdUnitId;
    adsRemoved = game().prefs().getInt(PlayerProfile::kAdsRemovedKey);
}

void Ads::onEnable() {
    if (object().destroyed()) return;  // a duplicate on its way out
    startSdks();
}

void Ads::onStart() {
    if (object().destroyed()) return;
    setUpBanner();
    setUpRewardedAds();
    setUpInterstitials();
    showBanner();
}

void Ads::onDestroy() {
    // The network outlives every scene object: leave no handler behind in it.
    if (AdNetwork* ads = game().findSlot<AdNetwork>()) ads->removeAll(this);
}

void Ads::lateUpdate() {
    UiSystem* ui = game().findSlot<UiSystem>();
    if (!ui) return;
    const AdNetwork& ads = network();
    ui->setSafeArea(ads.bannerHeld(bannerAdUnitId)
                        ? freeOfBanner(AdNetwork::bannerRect(bannerPosition, ui->screenSize()), ui->screenSize())
                        : Rect{});
}

Rect Ads::freeOfBanner(const ScreenRect& banner, Vec2 screen) {
    // The banner's edges in the UI's space (y up), and the four strips that would clear it.
    const float top = screen.y - banner.min.y, bottom = screen.y - banner.max.y;
    const Rect strips[] = {
        {{0, 0}, {screen.x, bottom}},               // below it: a banner along the top
        {{0, top}, {screen.x, screen.y}},           // above it: along the bottom
        {{banner.max.x, 0}, {screen.x, screen.y}},  // right of it
        {{0, 0}, {banner.min.x, screen.y}},         // left of it
    };
    Rect best{};
    for (const Rect& r : strips)
        if (r.width() > 0 && r.height() > 0 && r.width() * r.height() > best.width() * best.height()) best = r;
    return best;
}

// ---- what the game calls ------------------------------------------------------------------------

void Ads::showRewardedAd(RewardCallback callback) {
    rewardCallback = std::move(callback);
    if (network().isRewardedAdReady(rewardAdUnitId)) {
        network().showRewardedAd(rewardAdUnitId);
        AnalyticsEvents::send(game(), AnalyticsEvents::kRewardedVideoShown);
        return;
    }
    loadRewardedAd();
    // A copy: the callback may itself ask for another video and replace the stored one.
    if (RewardCallback refuse = rewardCallback) refuse(false);
}

void Ads::showRewardedAdHoldingTime(RewardCallback callback) {
    game().time().timeScale = 0;
    showRewardedAd([&game = game(), granted = std::move(callback)](bool completed) {
        // Still under the video the pause holds; refused at once, time goes on at once.
        GamePause::resume(game);
        if (granted) granted(completed);
    });
}

void Ads::showInterstitial() {
    if (adsRemoved != 0) return;
    if (network().isInterstitialReady(interstitialAdUnitId)) {
        game().log().info("LoadDone");
        network().showInterstitial(interstitialAdUnitId);
        AnalyticsEvents::send(game(), AnalyticsEvents::kInterstitialShown);
    } else {
        game().log().info("LoadFail");
        loadInterstitial();
    }
}

void Ads::showBanner() {
    if (adsRemoved != 0) return hideBanner();
    network().showBanner(bannerAdUnitId);
}

void Ads::hideBanner() { network().hideBanner(bannerAdUnitId); }

void Ads::showVideoForStoredCallback() {
    if (network().isRewardedAdReady(rewardAdUnitId))
        network().showRewardedAd(rewardAdUnitId);
    else
        loadRewardedAd();
}

void Ads::loadInterstitial() { network().loadInterstitial(interstitialAdUnitId); }

void Ads::loadRewardedAd() { network().loadRewardedAd(rewardAdUnitId); }

// ---- ad network events --------------------------------------------------------------------------

void Ads::onInterstitialLoaded(const std::string&, const AdInfo&) { loadRetryCount = 0; }

void Ads::onInterstitialLoadFailed(const std::string&, const AdError&) { scheduleRetryLoad("loadInterstitial"); }

void Ads::onInterstitialHidden(const std::string&, const AdInfo&) { loadInterstitial(); }

void Ads::onInterstitialDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    // Only a device with no network at all reports the failure; carrier or local network: none.
    if (game().slot<NetworkReachability>().internetReachability() == Reachability::NotReachable)
        AnalyticsEvents::send(game(), AnalyticsEvents::kInterstitialOfflineError);
    loadInterstitial();
}

void Ads::onRewardedAdLoaded(const std::string&, const AdInfo&) { loadRetryCount = 0; }

void Ads::onRewardedAdLoadFailed(const std::string&, const AdError&) { scheduleRetryLoad("loadRewardedAd"); }

void Ads::onRewardedAdHidden(const std::string&, const AdInfo&) {
    GamePause::resume(game());
    loadRewardedAd();
}

void Ads::onRewardedAdDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
    // A caller may have paused the game for this video (the in-match speed-up does): without
    // this the game would stay frozen, as no callback and no close will come.
    GamePause::resume(game());
    loadRewardedAd();
}

void Ads::onRewardEarned(const std::string&, const AdReward&, const AdInfo&) {
    // The next video loads first, so a callback that asks for another finds it on its way.
    loadRewardedAd();
    if (RewardCallback granted = rewardCallback) granted(true);
}

// ---- start-up -----------------------------------------------------------------------------------

void Ads::startSdks() {
    AdNetwork& ads = network();
    ads.setSdkKey(sdkKey);
    ads.initialize();
    ads.initialized.removeAll(this);  // enabled again: one subscription, not two
    ads.initialized.add(this, bind(&Ads::onAdSdkInitialized));

    SocialSdk& social = game().slot<SocialSdk>();
    if (social.isInitialized())
        social.activateApp();
    else
        social.init(bind(&Ads::onSocialSdkInitialized), bind(&Ads::onGameVisibilityChanged));

    game().slot<Purchases>().initialize(bind(&Ads::onPurchasesInitialized));

    // The start-up goes on without waiting for the check.
    game().slot<Analytics>().checkAndFixDependenciesAsync().continueWith(
        [&game = game()](DependencyStatus status) { onAnalyticsDependenciesChecked(game, status); });
}

void Ads::onAdSdkInitialized(const AdSdkConfiguration&) {}

void Ads::onSocialSdkInitialized() {
    SocialSdk& social = game().slot<SocialSdk>();
    if (social.isInitialized())
        social.activateApp();
    else
        game().log().error("Failed to initialise the social SDK");
}

void Ads::onGameVisibilityChanged(bool isGameShown) {
    isGameHidden = !isGameShown;
    // Shown again under the open settings popup or an ad, the game stays paused.
    if (isGameHidden)
        game().time().timeScale = 0;
    else
        GamePause::resume(game());
}

void Ads::onPurchasesInitialized(PurchaseStatus, const std::string&, const std::vector<Product>&) {}

void Ads::onAnalyticsDependenciesChecked(Game& game, DependencyStatus status) {
    // Collection goes on first: events are sent even when the check reports a problem.
    game.slot<Analytics>().setAnalyticsCollectionEnabled(true);
    if (status != DependencyStatus::Available)
        game.log().error("Could not resolve all analytics dependencies: {}", dependencyStatusName(status));
}

void Ads::setUpBanner() {
    network().createBanner(bannerAdUnitId, bannerPosition);
    network().setBannerBackgroundColor(bannerAdUnitId, bannerBackgroundColor);
}

void Ads::setUpRewardedAds() {
    AdNetwork& ads = network();
    ads.rewarded.loaded.add(this, bind(&Ads::onRewardedAdLoaded));
    ads.rewarded.loadFailed.add(this, bind(&Ads::onRewardedAdLoadFailed));
    ads.rewarded.hidden.add(this, bind(&Ads::onRewardedAdHidden));
    ads.rewarded.displayFailed.add(this, bind(&Ads::onRewardedAdDisplayFailed));
    ads.rewardReceived.add(this, bind(&Ads::onRewardEarned));
    loadRewardedAd();
}

void Ads::setUpInterstitials() {
    AdNetwork& ads = network();
    ads.interstitial.loaded.add(this, bind(&Ads::onInterstitialLoaded));
    ads.interstitial.loadFailed.add(this, bind(&Ads::onInterstitialLoadFailed));
    ads.interstitial.hidden.add(this, bind(&Ads::onInterstitialHidden));
    ads.interstitial.displayFailed.add(this, bind(&Ads::onInterstitialDisplayFailed));
    loadInterstitial();
}

// ---- helpers ------------------------------------------------------------------------------------

void Ads::scheduleRetryLoad(const char* load) {
    ++loadRetryCount;
    // Each failure schedules its own call; earlier ones stay scheduled.
    const double delay = std::pow(2.0, std::min(6, loadRetryCount));
    invoke(load, static_cast<float>(delay));
}

AdNetwork& Ads::network() { return game().slot<AdNetwork>(); }
