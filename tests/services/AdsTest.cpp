/*
 * Drives the Ads wrapper against the simulated ad network and checks what a player or caller would
 * notice: which reward callbacks run and in what order, when the game's time resumes, which loads
 * are requested and after what delay, and what buying ad removal switches off. A test makes a
 * wrapper, steps the game frame by frame so that the network's answers arrive, then reads the
 * results from the network, the SDK journal, the analytics events and the log. Requests are
 * counted as differences from a number taken just before the action, because the start-up has
 * already issued loads of its own. The network's settings are changed before the load or display
 * they are meant to affect.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/PlayerProfile.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"

using namespace platform;
using namespace servicestest;

namespace {

/// Every call of a reward callback, in order.
struct RewardCalls {
    std::vector<bool> results;
    Ads::RewardCallback callback() {
        // The lambda keeps a pointer to this object, and the wrapper goes on storing the callback
        // after a reward, so the object must not move and must outlive any grant.
        return [this](bool ok) { results.push_back(ok); };
    }
};

// ServicesGame is a base here, so tests use its game and helpers directly; the table-driven tests
// also create separate ServicesGame objects, one per case.
class AdsTest : public ::testing::Test, public ServicesGame {
protected:
    /// A wrapper past its first frame with a rewarded video and an interstitial loaded.
    Ads& readyWrapper() {
        Ads& ads = makeWrapper();
        // Half a second has to cover the first frame, which starts the loads, and the latency of
        // both formats.
        stepFor(0.5f);
        // The local variable hides the accessor ads(), hence the this->. These are EXPECT checks
        // because gtest's ASSERT macros return without a value, which a function returning a
        // reference cannot do.
        EXPECT_TRUE(this->ads().isRewardedAdReady(ads.rewardAdUnitId));
        EXPECT_TRUE(this->ads().isInterstitialReady(ads.interstitialAdUnitId));
        return ads;
    }
};

// ---- the rewarded-ad contract --------------------------------------------------------------------

TEST_F(AdsTest, NoVideoReadyAnswersFalseAtOnceAndRequestsALoad) {
    Ads& wrapper = makeWrapper();
    game.step(kDt);  // first frame: the start-up's load is on its way, nothing is ready yet
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without a callback");
        RewardCalls calls;
        // Counted anew in each round: a refused request asks for a load every time, even while the
        // start-up's load is still pending.
        const int loads = this->calls("ads.loadRewardedAd");
        wrapper.showRewardedAd(withCallback ? calls.callback() : nullptr);
        // No frame is stepped between the request and this check, so the refusal has to come from
        // inside showRewardedAd. Without a callback the request must simply get through with
        // nothing to call.
        EXPECT_EQ(calls.results, withCallback ? std::vector<bool>{false} : std::vector<bool>{}) << "before returning";
        EXPECT_EQ(this->calls("ads.loadRewardedAd"), loads + 1);
        EXPECT_EQ(this->calls("ads.showRewardedAd"), 0);
        EXPECT_FALSE(sent(AnalyticsEvents::kRewardedVideoShown));
    }
}

TEST_F(AdsTest, ARewardRequestsTheNextLoadBeforeTheCallbackRuns) {
    Ads& wrapper = readyWrapper();
    game.time().timeScale = 0;  // the speed-up pauses the game before asking
    // Stays at -1 if the callback never runs. Otherwise it holds the number of loads at the moment
    // of the call, and loads + 1 there proves that the next load was requested first.
    int loadsWhenCalled = -1;
    std::vector<bool> results;
    const int loads = calls("ads.loadRewardedAd");
    wrapper.showRewardedAd([&](bool ok) {
        results.push_back(ok);
        loadsWhenCalled = calls("ads.loadRewardedAd");
    });
    EXPECT_TRUE(sent(AnalyticsEvents::kRewardedVideoShown)) << "sent when the video starts";
    EXPECT_TRUE(results.empty());
    // Long enough to earn the reward, although timeScale is 0: the video's clock must not depend
    // on the game's.
    stepFor(2.25f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(loadsWhenCalled, loads + 1);
    EXPECT_EQ(game.time().timeScale, 0) << "the reward does not resume the game; closing does";

    ads().pressClose();
    game.step(kDt);
    EXPECT_EQ(game.time().timeScale, 1);
    EXPECT_EQ(results, std::vector<bool>{true}) << "closing after the reward calls nothing more";
    EXPECT_TRUE(wrapper.rewardCallback) << "the callback stays stored";
}

TEST_F(AdsTest, AVideoClosedEarlyCallsNothingAndResumesTheGame) {
    Ads& wrapper = readyWrapper();
    game.time().timeScale = 0;
    RewardCalls calls;
    wrapper.showRewardedAd(calls.callback());
    // Stops short of the reward, which the other tests see within 2.25 seconds.
    stepFor(1);
    ASSERT_TRUE(ads().pressClose());
    // Counted after the press but before the next frame, so the load expected below has to be
    // requested while the game steps, when the closing is handled.
    const int loads = this->calls("ads.loadRewardedAd");
    // Runs well past the moment the reward would have come, to catch a late grant.
    stepFor(3);
    EXPECT_TRUE(calls.results.empty());
    EXPECT_EQ(game.time().timeScale, 1);
    EXPECT_EQ(this->calls("ads.loadRewardedAd"), loads + 1) << "the next video loads";
}

TEST_F(AdsTest, AVideoThatFailsToDisplayCallsNothingButResumesTheGame) {
    AdNetworkConfig c = fastAds();
    // The video still loads, as readyWrapper checks; only putting it on the screen fails.
    c.rewarded.displayFailRate = 1;
    ads().setConfig(c);
    Ads& wrapper = readyWrapper();
    game.time().timeScale = 0;
    RewardCalls calls;
    const int loads = this->calls("ads.loadRewardedAd");
    wrapper.showRewardedAd(calls.callback());
    game.step(kDt);
    EXPECT_EQ(game.time().timeScale, 1) << "otherwise the game stays frozen";
    EXPECT_TRUE(calls.results.empty());
    EXPECT_EQ(this->calls("ads.loadRewardedAd"), loads + 1);
}

TEST_F(AdsTest, ALaterRequestsCallbackReplacesTheEarlierOne) {
    Ads& wrapper = readyWrapper();
    RewardCalls first, second;
    wrapper.showRewardedAd(first.callback());
    // The refusal answers the second callback with false at once, but that callback has already
    // replaced the first. The reward of the video still playing therefore goes to the second as
    // well, which gives {false, true}, and the first hears nothing.
    wrapper.showRewardedAd(second.callback());  // the video is on screen, none is ready
    EXPECT_EQ(second.results, std::vector<bool>{false});
    stepFor(2.25f);
    EXPECT_TRUE(first.results.empty());
    EXPECT_EQ(second.results, (std::vector<bool>{false, true}));
}

TEST_F(AdsTest, ShowVideoGrantsTheStoredCallback) {
    Ads& wrapper = readyWrapper();
    wrapper.showRewardedAd(nullptr);  // shows the ready video, stores no callback
    stepFor(2.25f);
    ads().pressClose();
    stepFor(0.5f);  // the next video loads
    RewardCalls stored;
    // Set directly, without a request, so the grant can only come from showVideoForStoredCallback
    // using the stored value.
    wrapper.rewardCallback = stored.callback();
    wrapper.showVideoForStoredCallback();
    stepFor(2.25f);
    EXPECT_EQ(stored.results, std::vector<bool>{true});
    // The one event belongs to the first showRewardedAd of this test.
    EXPECT_EQ(analytics().eventNames().size(), 1u) << "ShowVideo sends no event of its own";
}

// ---- load retry with back-off ------------------------------------------------------------------

/// Gaps between the rewarded loads, less the frame in which each failure arrives.
std::vector<double> retryDelays(const ServicesGame& g, const std::string& call) {
    const std::vector<double> times = g.game.findSlot<SdkJournal>()->timesOf(call);
    // N loads give N - 1 gaps, so a caller needs at least two loads on record to get a delay.
    std::vector<double> out;
    for (std::size_t i = 1; i < times.size(); ++i)
        out.push_back(times[i] - times[i - 1] - kDt);
    return out;
}

TEST_F(AdsTest, FailedLoadsBackOffFromTheDefaultCounterUpToAMinute) {
    AdNetworkConfig c = fastAds();
    c.rewarded = {0, 0, 0};         // every load fails at once
    c.interstitial.latency = 1e6f;  // and the interstitial never answers to reset the counter
    ads().setConfig(c);
    makeWrapper();
    // The eight waits add up to 16 + 32 + 6 * 64 = 432 seconds; the 5 on top leave room for the
    // frame each failure takes to arrive, so that the ninth load, which closes the eighth gap, is
    // included.
    stepFor(16 + 32 + 64 * 6 + 5);
    const std::vector<double> delays = retryDelays(*this, "ads.loadRewardedAd");
    ASSERT_GE(delays.size(), 8u);
    // The wait doubles from 16 and stays at 64 from the third failure on.
    const double expect[] = {16, 32, 64, 64, 64, 64, 64, 64};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(delays[i], expect[i], 1e-6) << "failure " << i + 1;
}

TEST_F(AdsTest, ASuccessOfEitherFormatResetsTheSharedCounter) {
    struct Case {
        const char* what;
        bool rewardedSucceeds;  // else the interstitial succeeds and the rewarded fails
    };
    for (const Case& k :
         {Case{"rewarded loads, interstitial fails", true}, Case{"interstitial loads, rewarded fails", false}}) {
        SCOPED_TRACE(k.what);
        // A new game per case keeps the counter and the journal of one case out of the next.
        ServicesGame g;
        AdNetworkConfig c = fastAds();
        // Both names refer into c, so the latency written through bad further down changes c,
        // which is then handed to the network again.
        AdFormatConfig& good = k.rewardedSucceeds ? c.rewarded : c.interstitial;
        AdFormatConfig& bad = k.rewardedSucceeds ? c.interstitial : c.rewarded;
        good = {0, 1, 0};
        bad = {1e6f, 0, 0};  // the start-up's load of the failing format never answers
        g.ads().setConfig(c);
        Ads& wrapper = g.makeWrapper();
        wrapper.loadRetryCount = 5;  // as after a run of failures
        g.stepFor(1);
        EXPECT_EQ(wrapper.loadRetryCount, 0);

        bad.latency = 0;
        g.ads().setConfig(c);
        // The failing format is loaded by hand because its start-up load never answers and so
        // would never lead to a retry.
        k.rewardedSucceeds ? wrapper.loadInterstitial() : wrapper.loadRewardedAd();
        // Three seconds hold the first retry, 2 seconds after the failure, but not the one after
        // it. The journal then has the start-up load, the load by hand and the retry: two gaps,
        // the last being the retry's. Had the counter not been reset, the wait would be longer and
        // the second gap would be missing.
        g.stepFor(3);
        const std::vector<double> delays =
            retryDelays(g, k.rewardedSucceeds ? "ads.loadInterstitial" : "ads.loadRewardedAd");
        ASSERT_GE(delays.size(), 2u);
        EXPECT_NEAR(delays.back(), 2.0, 1e-6);
    }
}

// ---- banner, interstitials and ad removal ------------------------------------------------------

TEST_F(AdsTest, InterstitialsAndTheBannerFollowAdRemovalRewardedVideosDoNot) {
    struct Case {
        int removeAds;
        bool interstitialReady;
        bool expectBanner, expectShown;
        const char* expectLog;  // nullptr: no line at all
        int expectLoads;        // interstitial loads requested by showInterstitial
    };
    // With ads removed, showInterstitial does nothing at all, whether or not one is loaded. With
    // ads kept, an interstitial that is not ready is logged and a load requested, while a ready
    // one is shown with no load requested by the call itself.
    const Case cases[] = {
        {0, true, true, true, "LoadDone", 0},
        {0, false, true, false, "LoadFail", 1},
        {1, true, false, false, nullptr, 0},
        {1, false, false, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "removeAds " << c.removeAds << ", ready " << c.interstitialReady);
        ServicesGame g;
        AdNetworkConfig config = fastAds();
        if (!c.interstitialReady) config.interstitial.latency = 1e6f;
        g.ads().setConfig(config);
        // Must be stored before the wrapper is made, which reads it on creation: the check below
        // runs before any frame.
        g.game.prefs().setInt(PlayerProfile::kAdsRemovedKey, c.removeAds);
        Ads& wrapper = g.makeWrapper();
        EXPECT_EQ(wrapper.adsRemoved, c.removeAds);
        g.stepFor(0.5f);
        EXPECT_EQ(g.ads().bannerShowing(wrapper.bannerAdUnitId), c.expectBanner);

        const int loads = g.calls("ads.loadInterstitial");
        // The number of log lines is compared afterwards, so that a case without an expected line
        // fails on any output, whatever its text.
        const std::size_t lines = g.game.log().lineCount();
        wrapper.showInterstitial();
        EXPECT_EQ(g.ads().overlayShowing(), c.expectShown);
        EXPECT_EQ(g.sent(AnalyticsEvents::kInterstitialShown), c.expectShown);
        EXPECT_EQ(g.calls("ads.loadInterstitial"), loads + c.expectLoads);
        if (c.expectLog)
            EXPECT_TRUE(g.logged(c.expectLog));
        else
            EXPECT_EQ(g.game.log().lineCount(), lines);
        // The interstitial is closed first, so that the rewarded video is requested with nothing
        // else over the game.
        if (g.ads().overlayShowing()) {
            g.stepFor(1);
            g.ads().pressClose();
            g.game.step(kDt);
        }

        RewardCalls reward;
        wrapper.showRewardedAd(reward.callback());
        EXPECT_TRUE(g.sent(AnalyticsEvents::kRewardedVideoShown)) << "rewarded videos whatever removeAds holds";
        g.stepFor(2.25f);
        EXPECT_EQ(reward.results, std::vector<bool>{true});
    }
}

TEST_F(AdsTest, BuyingAdRemovalHidesTheBannerForGood) {
    Ads& wrapper = readyWrapper();
    ASSERT_TRUE(ads().bannerShowing(wrapper.bannerAdUnitId));
    // What the settings popup does after a successful purchase.
    wrapper.adsRemoved = 1;
    // The field governs the running wrapper; the stored preference is what a wrapper made in a
    // later run reads.
    game.prefs().setInt(PlayerProfile::kAdsRemovedKey, 1);
    wrapper.hideBanner();
    EXPECT_FALSE(ads().bannerShowing(wrapper.bannerAdUnitId));
    // Asking again must be refused because of adsRemoved; hideBanner alone would only take down
    // the banner now showing.
    wrapper.showBanner();
    EXPECT_FALSE(ads().bannerShowing(wrapper.bannerAdUnitId));
}

TEST_F(AdsTest, AnInterstitialDisplayFailureIsReportedOnlyWithNoNetworkInterfaceUp) {
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        bool expectEvent;
    };
    // Loopback does not count as a connection, and any other interface that is up does, whether
    // wired or mobile.
    const Case cases[] = {
        {"no interface", {}, true},
        {"loopback only", {{"lo", true, true, true}}, true},
        {"ethernet down", ethernet(false), true},
        {"ethernet up", ethernet(true), false},
        {"mobile broadband up", {{"lo", true, true, true}, {"wwan0", true, true, false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServicesGame g;
        AdNetworkConfig config = fastAds();
        config.interstitial.displayFailRate = 1;
        g.ads().setConfig(config);
        Ads& wrapper = g.makeWrapper();
        g.stepFor(0.5f);
        // Replaced only once the interstitial has loaded, so the cases differ just in what is
        // reported at the display failure. The lambda refers to c, an element of cases, which
        // outlives g.
        g.game.slot<NetworkReachability>().setSource([&] { return c.interfaces; });
        const int loads = g.calls("ads.loadInterstitial");
        wrapper.showInterstitial();
        g.game.step(kDt);
        EXPECT_EQ(g.sent(AnalyticsEvents::kInterstitialOfflineError), c.expectEvent);
        EXPECT_EQ(g.calls("ads.loadInterstitial"), loads + 1) << "the next interstitial loads in every case";
    }
}

// ---- lifetime ----------------------------------------------------------------------------------

TEST_F(AdsTest, OneWrapperLivesForTheRunALaterDuplicateRemovesItself) {
    Ads& first = makeWrapper();
    stepFor(0.5f);
    // The dependency check answers from a worker thread; its answer is part of the start-up.
    ASSERT_TRUE(stepUntil([&] { return calls("analytics.enableCollection") >= 1; }));
    EXPECT_TRUE(game.findObject("AdMediationManager")->keptAcrossLoads());
    // A copy of the list, taken after the worker's answer; otherwise that late call would be
    // counted against the duplicate.
    const auto before = journal().calls();
    // Makes a read visible: a duplicate that looked at the preference would hold 1 instead of 0.
    game.prefs().setInt(PlayerProfile::kAdsRemovedKey, 1);
    Ads& duplicate = makeWrapper("AdMediationManager (2)");
    EXPECT_EQ(duplicate.adsRemoved, 0) << "a duplicate reads nothing";
    game.step(kDt);
    EXPECT_EQ(Ads::instance(game), &first);
    EXPECT_EQ(game.findObject("AdMediationManager (2)"), nullptr);
    EXPECT_EQ(journal().calls().size(), before.size()) << "and starts nothing";

    // Nothing of a destroyed wrapper stays behind in the network.
    game.destroy(*game.findObject("AdMediationManager"));
    game.step(kDt);
    // No handler may remain subscribed, since the network outlives the wrapper and would call into
    // a destroyed object.
    EXPECT_EQ(ads().rewarded.loaded.size(), 0u);
    EXPECT_EQ(ads().rewardReceived.size(), 0u);
    EXPECT_EQ(Ads::instance(game), nullptr);
}

TEST(AdsBanner, TheUiKeepsToWhatTheBannerLeavesAtEveryAnchor) {
    // The banner's own rectangle at each anchor, and the room the UI keeps (y up).
    const Vec2 screen{1280, 720};
    struct Case {
        BannerPosition at;
        Rect free;
    };
    // The banner measures 320 by 50 here. At the top or bottom the UI gives up the full-width
    // strip, even for a banner in a corner: 720 - 50 = 670 remains in height. At the middle of a
    // side it gives up a full-height column instead, so CenterRight leaves 1280 - 320 = 960 in
    // width.
    const Case cases[] = {
        {BannerPosition::TopCenter, {{0, 0}, {1280, 670}}},    {BannerPosition::TopLeft, {{0, 0}, {1280, 670}}},
        {BannerPosition::BottomRight, {{0, 50}, {1280, 720}}}, {BannerPosition::CenterLeft, {{320, 0}, {1280, 720}}},
        {BannerPosition::CenterRight, {{0, 0}, {960, 720}}},
    };
    for (const Case& c : cases) {
        const Rect got = Ads::freeOfBanner(AdNetwork::bannerRect(c.at, screen), screen);
        EXPECT_EQ(got, c.free) << static_cast<int>(c.at);
    }
}

}  // namespace
