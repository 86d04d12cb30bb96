/*
 * Wraps the ad network for the game's banner, interstitials and rewarded videos, and starts the
 * ad, social, purchase and analytics SDKs. Creation claims the single instance and fills in the
 * configuration, enabling starts the SDKs, and the start step subscribes to the network's events
 * and requests the first ads. From then on those events keep the cycle going: a closed ad or a
 * failed display requests the next load, and a failed load schedules a retry. Both full-screen
 * formats share one retry counter, and one stored callback receives the rewards. Removed ads
 * silence the banner and interstitials but not the rewarded videos.
 */
#include "services/AdMediationManager.h"

#include <algorithm>
#include <cmath>

#include "core/InfoPlayer.h"
#include "platform/core/Instance.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SocialSdk.h"
#include "services/AnalyticsEvents.h"
#include "services/GamePause.h"

using namespace platform;

// Wraps a method in a handler that holds a Ref instead of a raw this, so a call that comes after
// the wrapper is gone does nothing. The social and purchase SDKs need this most, as onDestroy
// removes handlers from the ad network only.
template <class... A> auto AdMediationManager::bind(void (AdMediationManager::*method)(A...)) {
    return [self = Ref<AdMediationManager>(this), method](A... args) {
        if (AdMediationManager* m = self.get()) (m->*method)(args...);
    };
}

AdMediationManager* AdMediationManager::instance(Game& game) { return instanceOf<AdMediationManager>(game); }

const OperationTable& AdMediationManager::operationTable() {
    // The first two names are also the strings that the load-failure handlers pass to RetryLoad,
    // so a rename has to change both places.
    static const OperationTable table = OperationTable::of<AdMediationManager>({
        {"LoadInterstitial", &AdMediationManager::LoadInterstitial},
        {"LoadRewardedAd", &AdMediationManager::LoadRewardedAd},
        {"ShowInterstitial", &AdMediationManager::ShowInterstitial},
        {"ShowBanner", &AdMediationManager::ShowBanner},
        {"HideBanner", &AdMediationManager::HideBanner},
        {"ShowVideo", &AdMediationManager::ShowVideo},
    });
    return table;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void AdMediationManager::onCreate() {
    if (AdMediationManager* live = instance(game()); live && live != this) {
        // One wrapper lives for the whole run; a scene that brings another loses it.
        object().destroy();
        return;
    }
    // Reached only by the wrapper that stays: a duplicate has returned above and never replaces
    // the registered instance.
    setInstance(game(), this);
    object().keepAcrossLoads();
    const SdkSettings& settings = game().slot<SdkSettings>();
    // Only fields left empty are filled, so a value set on the component wins over the one in the
    // settings.
    if (SDK_KEY.empty()) SDK_KEY = settings.sdkKey;
    if (bannerAdUnitId.empty()) bannerAdUnitId = settings.bannerAdUnitId;
    if (interstitialAdUnitId.empty()) interstitialAdUnitId = settings.interstitialAdUnitId;
    if (rewardAdUnitId.empty()) rewardAdUnitId = settings.rewardAdUnitId;
    // ShowInterstitial and ShowBanner test this field and not the preference, so a change of the
    // preference during the run has to be written here too.
    removeAds = game().prefs().getInt(InfoPlayer::kKeyRemoveAds);
}

void AdMediationManager::onEnable() {
    if (object().destroyed()) return;  // a duplicate on its way out
    StartSdks();
}

void AdMediationManager::onStart() {
    // A duplicate must stop here as well, or it could subscribe a second set of handlers and
    // request ads of its own.
    if (object().destroyed()) return;
    // The banner is created first because ShowBanner, at the end, addresses it by its ad unit id.
    InitializeBannerAds();
    InitializeRewardedAds();
    InitializeInterstitialAds();
    ShowBanner();
}

void AdMediationManager::onDestroy() {
    // The network outlives every scene object: leave no handler behind in it.
    if (AdNetwork* ads = game().findSlot<AdNetwork>()) ads->removeAll(this);
}

// ---- what the game calls ------------------------------------------------------------------------

void AdMediationManager::ShowRewardedAd(RewardCallback callback) {
    // Stored before the show, so that the reward event finds this caller's callback. It replaces
    // an earlier one even if that one has not been called.
    rewardCallback = std::move(callback);
    if (network().isRewardedAdReady(rewardAdUnitId)) {
        network().showRewardedAd(rewardAdUnitId);
        AnalyticsEvents::send(game(), AnalyticsEvents::VIDEO_REWARD_AD);
        return;
    }
    // Requested before the refusal is reported, so a later attempt may find a video ready.
    LoadRewardedAd();
    // A copy: the callback may itself ask for another video and replace the stored one.
    if (RewardCallback refuse = rewardCallback) refuse(false);
}

// With no interstitial ready, this occasion passes without an ad: the load requested here is not
// shown when it arrives but waits for a later call.
void AdMediationManager::ShowInterstitial() {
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

void AdMediationManager::ShowBanner() {
    // Hides the banner instead of merely returning, so calling this after ads were removed also
    // takes down one already on screen.
    if (removeAds != 0) return HideBanner();
    network().showBanner(bannerAdUnitId);
}

void AdMediationManager::HideBanner() { network().hideBanner(bannerAdUnitId); }

// Takes no callback: a reward earned here goes to the one ShowRewardedAd stored last, if there is
// one.
void AdMediationManager::ShowVideo() {
    if (network().isRewardedAdReady(rewardAdUnitId))
        network().showRewardedAd(rewardAdUnitId);
    else
        LoadRewardedAd();
}

void AdMediationManager::LoadInterstitial() { network().loadInterstitial(interstitialAdUnitId); }

void AdMediationManager::LoadRewardedAd() { network().loadRewardedAd(rewardAdUnitId); }

// ---- ad network events --------------------------------------------------------------------------

void AdMediationManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void AdMediationManager::OnInterstitialFailedEvent(const std::string&, const AdError&) {
    RetryLoad("LoadInterstitial");
}

void AdMediationManager::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}

void AdMediationManager::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

// Requests the next interstitial as soon as one closes, to give it the time until the next
// ShowInterstitial to load.
void AdMediationManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) { LoadInterstitial(); }

void AdMediationManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    // Only a device with no network at all reports the failure; carrier or local network: none.
    if (game().slot<NetworkReachability>().internetReachability() == Reachability::NotReachable)
        AnalyticsEvents::send(game(), AnalyticsEvents::INTER_AD_ERROR);
    // The load is requested whatever the reachability; if it fails too, the load-failure event
    // takes over with its back-off.
    LoadInterstitial();
}

// The counter is shared, so a loaded video also resets the back-off of interstitials, and the
// other way round.
void AdMediationManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void AdMediationManager::OnRewardedAdFailedEvent(const std::string&, const AdError&) { RetryLoad("LoadRewardedAd"); }

void AdMediationManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void AdMediationManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void AdMediationManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    // A video closed early runs no callback, so this event is what ends a pause the caller set for
    // it.
    GamePause::Resume(game());
    LoadRewardedAd();
}

void AdMediationManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
    // A caller may have paused the game for this video (the in-match speed-up does): without
    // this the game would stay frozen, as no callback and no close will come.
    GamePause::Resume(game());
    LoadRewardedAd();
}

void AdMediationManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
    // The next video loads first, so a callback that asks for another finds it on its way.
    LoadRewardedAd();
    // Called through a copy for the same reason as in ShowRewardedAd. The stored callback is not
    // cleared, so a further reward would call it again.
    if (RewardCallback granted = rewardCallback) granted(true);
}

// ---- start-up -----------------------------------------------------------------------------------

void AdMediationManager::StartSdks() {
    AdNetwork& ads = network();
    // The key is handed over before initialize, which starts the SDK with it.
    ads.setSdkKey(SDK_KEY);
    ads.initialize();
    ads.initialized.removeAll(this);  // enabled again: one subscription, not two
    ads.initialized.add(this, bind(&AdMediationManager::OnSdkInitialized));

    // On a repeated enable the social SDK may already be running; then it is only activated, and
    // its two callbacks are not passed again.
    SocialSdk& social = game().slot<SocialSdk>();
    if (social.isInitialized())
        social.activateApp();
    else
        social.init(bind(&AdMediationManager::InitCallback), bind(&AdMediationManager::OnGameVisibilityChanged));

    game().slot<Purchases>().initialize(bind(&AdMediationManager::InitializeResultCallback));

    // The start-up goes on without waiting for the check.
    game().slot<Analytics>().checkAndFixDependenciesAsync().continueWith(
        [&game = game()](DependencyStatus status) { OnAnalyticsDependencies(game, status); });
}

void AdMediationManager::OnSdkInitialized(const AdSdkConfiguration&) {}

// The callback carries no result, so success has to be read from the SDK itself.
void AdMediationManager::InitCallback() {
    SocialSdk& social = game().slot<SocialSdk>();
    if (social.isInitialized())
        social.activateApp();
    else
        game().log().error("Failed to initialise the social SDK");
}

void AdMediationManager::OnGameVisibilityChanged(bool isGameShown) {
    // Updated before the time scale is touched, so that code run by Resume sees the new state.
    isGameHidden = !isGameShown;
    // Shown again under the open settings popup or an ad, the game stays paused.
    if (isGameHidden)
        game().time().timeScale = 0;
    else
        GamePause::Resume(game());
}

void AdMediationManager::InitializeResultCallback(PurchaseStatus, const std::string&, const std::vector<Product>&) {}

// Works on the game passed in and uses no member, because the continuation captures only the game
// and the wrapper may be gone when the check answers.
void AdMediationManager::OnAnalyticsDependencies(Game& game, DependencyStatus status) {
    // Collection goes on first: events are sent even when the check reports a problem.
    game.slot<Analytics>().setAnalyticsCollectionEnabled(true);
    // A failed check is only logged; collection stays on.
    if (status != DependencyStatus::Available)
        game.log().error("Could not resolve all analytics dependencies: {}", dependencyStatusName(status));
}

void AdMediationManager::InitializeBannerAds() {
    network().createBanner(bannerAdUnitId, bannerPos);
    network().setBannerBackgroundColor(bannerAdUnitId, bannerBgColor);
}

// Subscribes first and loads last, so that the outcome of the first load cannot be missed. It is
// called from onStart and not from onEnable, so enabling the component again adds no second set of
// handlers.
void AdMediationManager::InitializeRewardedAds() {
    AdNetwork& ads = network();
    ads.rewarded.loaded.add(this, bind(&AdMediationManager::OnRewardedAdLoadedEvent));
    ads.rewarded.loadFailed.add(this, bind(&AdMediationManager::OnRewardedAdFailedEvent));
    ads.rewarded.displayed.add(this, bind(&AdMediationManager::OnRewardedAdDisplayedEvent));
    ads.rewarded.clicked.add(this, bind(&AdMediationManager::OnRewardedAdClickedEvent));
    ads.rewarded.hidden.add(this, bind(&AdMediationManager::OnRewardedAdHiddenEvent));
    ads.rewarded.displayFailed.add(this, bind(&AdMediationManager::OnRewardedAdFailedToDisplayEvent));
    ads.rewardReceived.add(this, bind(&AdMediationManager::OnRewardedAdReceivedRewardEvent));
    LoadRewardedAd();
}

void AdMediationManager::InitializeInterstitialAds() {
    AdNetwork& ads = network();
    ads.interstitial.loaded.add(this, bind(&AdMediationManager::OnInterstitialLoadedEvent));
    ads.interstitial.loadFailed.add(this, bind(&AdMediationManager::OnInterstitialFailedEvent));
    ads.interstitial.displayed.add(this, bind(&AdMediationManager::OnInterstitialDisplayedEvent));
    ads.interstitial.clicked.add(this, bind(&AdMediationManager::OnInterstitialClickedEvent));
    ads.interstitial.hidden.add(this, bind(&AdMediationManager::OnInterstitialDismissedEvent));
    ads.interstitial.displayFailed.add(this, bind(&AdMediationManager::OnInterstitialAdFailedToDisplayEvent));
    // Comes after the subscriptions, as a failure of this first load must already reach RetryLoad.
    LoadInterstitial();
}

// ---- helpers ------------------------------------------------------------------------------------

void AdMediationManager::RetryLoad(const char* load) {
    // Counted before the delay is worked out: after a successful load, failures in a row wait 2,
    // 4, 8, 16, 32 and 64 seconds, and 64 from then on, as the exponent stops at 6. Failures of
    // both formats count together, so an interstitial failing first waits 2 seconds and a video
    // failing next waits 4.
    ++retryAttempt;
    // Each failure schedules its own call; earlier ones stay scheduled.
    const double delay = std::pow(2.0, std::min(6, retryAttempt));
    invoke(load, static_cast<float>(delay));
}

// Returns a reference and so expects the network to exist; onDestroy uses findSlot instead, which
// allows for its absence.
AdNetwork& AdMediationManager::network() { return game().slot<AdNetwork>(); }
