/*
 * Runs the start-up of the SDKs inside a game and checks the order of their calls, how their
 * answers are handled, and that keys stay out of the log and the event stream. Adding the Ads
 * component already makes the first calls, while the ad formats and the attribution SDK wait for
 * the first frame. Most checks therefore set up the game's slots first, add the component, step
 * frames, and then read the shared SDK journal or the game log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/sdk/Purchases.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SocialSdk.h"
#include "services/Ads.h"
#include "services/AnalyticsEvents.h"
#include "services/AttributionStartup.h"

using namespace platform;
using namespace servicestest;

namespace {

// Keeps the order of the calls, so the result can still be compared as a sequence.
std::vector<std::string> startingWith(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.starts_with(prefix)) out.push_back(c);
    return out;
}

TEST(SdkStartUp, TheWrapperStartsTheSdksInOrderThenTheAdFormatsOnItsFirstFrame) {
    struct Case {
        const char* what;
        bool socialAlreadyUp;
        const char* socialCall;
    };
    for (const Case& c :
         {Case{"fresh social SDK", false, "social.init"}, Case{"social SDK already up", true, "social.activateApp"}}) {
        SCOPED_TRACE(c.what);
        ServicesGame g;
        if (c.socialAlreadyUp) {
            // Brings the social SDK up before the wrapper exists, with a frame for its answer. The
            // journal is then emptied so that the list below begins with the wrapper's own calls.
            g.game.slot<SocialSdk>().init({}, {});
            g.game.step(kDt);
            g.journal().entries.clear();
        }
        g.makeWrapper();
        // Created and enabled: the SDKs, in order, before any frame.
        EXPECT_EQ(g.journal().calls(),
                  (std::vector<std::string>{"ads.setSdkKey", "ads.initialize", c.socialCall, "purchases.initialize",
                                            "analytics.checkAndFixDependencies"}));
        g.game.step(kDt);
        // First frame: the ad formats.
        EXPECT_EQ(startingWith(g.journal().calls(), "ads."),
                  (std::vector<std::string>{"ads.setSdkKey", "ads.initialize", "ads.createBanner",
                                            "ads.setBannerBackgroundColor", "ads.loadRewardedAd",
                                            "ads.loadInterstitial", "ads.showBanner"}));
        EXPECT_TRUE(g.ads().isInitialized());
        EXPECT_EQ(g.game.slot<SocialSdk>().activations(), 1) << "one activation either way";
    }
}

TEST(SdkStartUp, AttributionStartsOnItsFirstFrameInOrderAndLogsItsCallbacks) {
    // No wrapper is made here, so the journal holds nothing but the attribution calls.
    ServicesGame g;
    g.game.createObject("AttributionManager").addComponent<AttributionStartup>();
    EXPECT_TRUE(g.journal().calls().empty()) << "nothing before the first frame";
    g.game.step(kDt);
    // The start call comes last: the delegates must be in place before the SDK has anything to
    // report.
    EXPECT_EQ(g.journal().calls(), (std::vector<std::string>{
                                       "attribution.config", "attribution.setLogLevel", "attribution.setLogDelegate",
                                       "attribution.setEventSuccessDelegate", "attribution.setEventFailureDelegate",
                                       "attribution.setSessionSuccessDelegate", "attribution.setSessionFailureDelegate",
                                       "attribution.setDeferredDeeplinkDelegate",
                                       "attribution.setAttributionChangedDelegate", "attribution.start"}));
    g.game.step(kDt);
    EXPECT_TRUE(g.logged("attribution: configuration read")) << "verbose messages reach the game log";
    EXPECT_TRUE(g.logged("Session tracked successfully!"));
    EXPECT_TRUE(g.logged("Attribution changed!"));
    EXPECT_TRUE(g.logged("Tracker name: Organic"));
}

TEST(SdkStartUp, TheSocialSdksAnswersActivateOrLogAndItsVisibilityPausesTheGame) {
    struct Case {
        bool initialises;
        int activations;
        bool errorLine;
    };
    for (const Case& c : {Case{true, 1, false}, Case{false, 0, true}}) {
        SCOPED_TRACE(c.initialises ? "initialises" : "fails");
        // Declared before the game, so the directory is removed only after the game that uses it
        // is gone.
        TempDir assets;
        // The shipped config is read through a throwaway game and a single value in it is changed,
        // which leaves the other settings as they ship.
        std::string sdk = *platform::Game(quiet()).resources().readText("config/sdk.json");
        // 19 is the length of the text "initialises": true with its quotes. If the config no
        // longer contains it, find gives npos and replace throws, so the test fails instead of
        // quietly running the wrong case.
        if (!c.initialises) sdk.replace(sdk.find("\"initialises\": true"), 19, "\"initialises\": false");
        writeAssets(assets.path(), "config/sdk.json", sdk);
        GameOptions o = quiet();
        o.assetsDir = assets.path();
        ServicesGame g(o);
        g.makeWrapper();
        g.game.step(kDt);
        EXPECT_EQ(g.game.slot<SocialSdk>().activations(), c.activations);
        EXPECT_EQ(g.logged("error: Failed to initialise the social SDK"), c.errorLine);

        // Checked in both cases: pausing must work whether or not the SDK came up.
        g.game.slot<SocialSdk>().setGameVisible(false);
        g.game.step(kDt);
        EXPECT_EQ(g.game.time().timeScale, 0);
        g.game.slot<SocialSdk>().setGameVisible(true);
        g.game.step(kDt);
        EXPECT_EQ(g.game.time().timeScale, 1);
    }
}

TEST(SdkStartUp, TheDependencyCheckSwitchesCollectionOnAndNamesAProblem) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        SCOPED_TRACE(dependencyStatusName(status));
        // A plain Game, because ServicesGame switches collection on in its constructor and would
        // hide whether the wrapper does it.
        Game game(quiet());
        Analytics& analytics = game.slot<Analytics>();
        // Set before the component is added, since adding it already starts the dependency check.
        analytics.simulateDependencyStatus(status);
        game.createObject("AdMediationManager").addComponent<Ads>();
        AnalyticsEvents::send(game, "EARLY_EVENT");  // before the check has answered
        // Ends as soon as there is an answer, be it true or false; the assertion below tells them
        // apart. The short sleep gives work on another thread time to finish, and the limit of
        // 2000 frames keeps a missing answer from hanging the test.
        for (int i = 0; i < 2000 && !analytics.collectionEnabled(); ++i) {
            game.step(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(analytics.collectionEnabled(), std::optional<bool>(true)) << "on, even when the check fails";
        // The whole list is compared, so the early event must be neither lost nor handed over
        // twice.
        EXPECT_EQ(analytics.eventNames(), std::vector<std::string>{"EARLY_EVENT"}) << "handed over all the same";
        const auto lines = game.log().recentLines();
        const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l == "error: Could not resolve all analytics dependencies: UnavailableMissing";
        });
        EXPECT_EQ(named, status != DependencyStatus::Available);
    }
}

TEST(SdkStartUp, KeysTokensAndAdUnitIdsNeverReachTheLogOrTheAnalyticsStream) {
    TempDir data;
    GameOptions o = quiet();
    o.dataDir = data.path();
    // Copies, because the settings belong to the game and the files are searched after it is gone.
    std::vector<std::string> secrets;
    {
        ServicesGame g(o);
        const SdkSettings& s = g.game.slot<SdkSettings>();
        secrets = {s.sdkKey, s.appToken, s.bannerAdUnitId, s.interstitialAdUnitId, s.rewardAdUnitId};
        Ads& wrapper = g.makeWrapper();
        g.game.createObject("AttributionManager").addComponent<AttributionStartup>();
        // The constructor of ServicesGame empties the journal after switching collection on, so
        // the call counted here is the wrapper's.
        ASSERT_TRUE(g.stepUntil([&] { return g.calls("analytics.enableCollection") >= 1; }));
        g.stepFor(0.5f);
        wrapper.showInterstitial();
        // 1.25 s is 10 frames, longer than the 1 s interstitial of fastAds; the 2.5 s further down
        // likewise outlast the 2 s rewarded ad. The close button is pressed only after the ad has
        // had its full time.
        g.stepFor(1.25f);
        g.ads().pressClose();
        wrapper.showRewardedAd([](bool) {});
        g.stepFor(2.5f);
        g.ads().pressClose();
        g.ads().setSdkKey("not a key " + s.sdkKey);  // a bad key is reported without itself
        g.game.step(kDt);
        // Makes sure that events were really sent, so that the search has something to look
        // through.
        ASSERT_GE(g.analytics().events().size(), 2u);
        for (const std::string& line : g.game.log().recentLines())
            for (const std::string& secret : secrets)
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    for (const char* file : {"grubble.log", "analytics.ndjson"}) {
        std::ifstream in(data.path() / file);
        std::stringstream text;
        text << in.rdbuf();
        // An empty or absent file would pass the search below without proving anything.
        EXPECT_FALSE(text.str().empty()) << file;
        for (const std::string& secret : secrets)
            EXPECT_EQ(text.str().find(secret), std::string::npos) << file;
    }
}

}  // namespace
