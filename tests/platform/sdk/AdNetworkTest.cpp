/*
 * Steps whole games by hand to check when ads load, show, pay out and close, and which events they
 * report on the way. A typical test sets the config before the first load, lets game time pass,
 * and compares the recorder's list of event names. Since answers arrive during steps and not
 * inside the calls, a step comes between an action and the check of its event. Further tests cover
 * how the config is built from a mode word or a JSON file, and measure what the overlays paint by
 * counting vertices.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "SdkTestSupport.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Purchases.h"
#include "platform/sdk/SdkOverlays.h"
#include "platform/sdk/SdkSettings.h"

using namespace platform;
using namespace sdktest;

namespace {

const std::string kUnit = "unit";
// Close buttons are placed from the screen size, so a press must be given the same size that was
// used to find the button.
const Vec2 kScreen{1280, 720};

TEST(AdNetwork, LoadsAnswerAfterTheirLatencyOnTheGameThreadNeverInsideTheCall) {
    Game game(quiet());
    AdNetwork& ads = game.slot<AdNetwork>();
    AdNetworkConfig c = fastAds();
    c.rewarded.latency = 1.0f;
    ads.setConfig(c);
    AdEventRecorder rec(ads);
    game.time().timeScale = 0;  // a paused game still loads: latency runs on unscaled time

    ads.loadRewardedAd(kUnit);
    EXPECT_TRUE(rec.events.empty());
    // The two waits add up to the 1 s latency: after 0.875 s the ad is still on its way, and the
    // last 0.125 s brings it. Both are exact binary fractions, so the split adds no rounding of
    // its own.
    stepFor(game, 0.875f);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(ads.isRewardedAdReady(kUnit));
    stepFor(game, 0.125f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"rewarded.loaded"});
    EXPECT_TRUE(ads.isRewardedAdReady(kUnit));
    EXPECT_FALSE(ads.isInterstitialReady(kUnit)) << "formats keep their own ads, even for one unit id";
    // The test's own thread is the one that calls step, so an answer from a worker thread would
    // fail here.
    EXPECT_EQ(rec.threads.front(), std::this_thread::get_id());
}

// Returns the event names of a run of interstitial loads, in order. A fresh game is built for each
// call, so two runs share nothing but the arguments, and equal results show that seed and rate
// decide the outcome.
std::vector<std::string> loadOutcomes(std::uint64_t seed, float fillRate, int loads) {
    Game game(quiet(seed));
    AdNetwork& ads = game.slot<AdNetwork>();
    AdNetworkConfig c = fastAds();
    c.interstitial.fillRate = fillRate;
    ads.setConfig(c);
    AdEventRecorder rec(ads);
    for (int i = 0; i < loads; ++i) {
        // Loads go one at a time, with two steps for the answer to arrive before the next request.
        // An ad that is already loaded does not silence later loads: at rate 1, 20 loads report 20
        // times.
        ads.loadInterstitial(kUnit);
        game.step(kDt);
        game.step(kDt);
    }
    return rec.events;
}

TEST(AdNetwork, FillIsDecidedByTheRateAndTheSeedAlone) {
    const auto all = loadOutcomes(7, 1.0f, 20);
    const auto none = loadOutcomes(7, 0.0f, 20);
    EXPECT_EQ(std::count(all.begin(), all.end(), "interstitial.loaded"), 20);
    EXPECT_EQ(std::count(none.begin(), none.end(), "interstitial.loadFailed"), 20);

    // Whole sequences are compared, not totals, since two seeds could well fill the same number of
    // loads in a different order.
    const auto flaky = loadOutcomes(7, 0.5f, 40);
    EXPECT_EQ(flaky, loadOutcomes(7, 0.5f, 40)) << "the same seed and config replay alike";
    EXPECT_NE(flaky, loadOutcomes(8, 0.5f, 40));
    const auto filled = std::count(flaky.begin(), flaky.end(), "interstitial.loaded");
    // At rate 0.5, 40 loads fill 20 on average with a standard deviation of about 3.2, so these
    // limits lie nearly five deviations out. They catch a rate that is ignored, not a slight bias.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST(AdNetwork, AdsLeaveTheGamesOwnRandomSequenceAlone) {
    // Both games start from seed 3 and run for the same time; the ten loads are the only
    // difference. If fill were drawn from the game's own generator, the five numbers compared at
    // the end would no longer match.
    Game withAds(quiet(3)), without(quiet(3));
    AdNetwork& ads = withAds.slot<AdNetwork>();
    AdNetworkConfig c = fastAds();
    c.interstitial.fillRate = 0.5f;
    ads.setConfig(c);
    for (int i = 0; i < 10; ++i)
        ads.loadInterstitial(kUnit);
    stepFor(withAds, 1);
    stepFor(without, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(withAds.random().next(), without.random().next());
}

TEST(AdNetwork, RewardedVideoGivesItsRewardOnceAtTheEndAndClosesOnPress) {
    Game game(quiet());
    AdNetwork& ads = game.slot<AdNetwork>();
    ads.setConfig(fastAds());
    AdEventRecorder rec(ads);
    ads.loadRewardedAd(kUnit);
    stepFor(game, 0.25f);
    // Drops the loaded event, so the later comparisons hold only what showing the ad causes.
    rec.events.clear();

    game.time().timeScale = 0;  // the in-match speed-up pauses the game for its video
    ads.showRewardedAd(kUnit);
    EXPECT_TRUE(ads.overlayShowing());
    EXPECT_FALSE(ads.isRewardedAdReady(kUnit)) << "a shown ad is used up";
    // The video lasts 2 s: at 1.875 s only the displayed event is in, and the next 0.125 s brings
    // the reward. With timeScale at 0 this also shows that the video runs on unscaled time.
    stepFor(game, 1.875f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"rewarded.displayed"});
    stepFor(game, 0.125f);
    EXPECT_EQ(rec.count("rewarded.reward"), 1);
    stepFor(game, 1);
    EXPECT_EQ(rec.count("rewarded.reward"), 1) << "one reward per video";
    EXPECT_TRUE(ads.overlayShowing()) << "the player closes the video";

    EXPECT_TRUE(ads.pointerDown(AdOverlay::closeButtonRect(kScreen).center(), kScreen));
    EXPECT_FALSE(ads.overlayShowing());
    // The overlay is gone as soon as the press returns; this step lets the hidden event arrive
    // before the list is compared.
    game.step(kDt);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"rewarded.displayed", "rewarded.reward", "rewarded.hidden"}));
}

TEST(AdNetwork, ARewardedVideoClosedEarlyGivesNoReward) {
    Game game(quiet());
    AdNetwork& ads = game.slot<AdNetwork>();
    ads.setConfig(fastAds());
    AdEventRecorder rec(ads);
    ads.loadRewardedAd(kUnit);
    stepFor(game, 0.25f);
    ads.showRewardedAd(kUnit);
    stepFor(game, 1);
    EXPECT_TRUE(ads.pressClose());
    // The video was closed at 1 s of its 2 s. Waiting 3 s more goes well past the moment the
    // reward was due, so a timer left running would show up.
    stepFor(game, 3);
    EXPECT_EQ(rec.count("rewarded.hidden"), 1);
    EXPECT_EQ(rec.count("rewarded.reward"), 0);
}

TEST(AdNetwork, AnInterstitialClosesOnlyOnceItsCountdownIsOver) {
    Game game(quiet());
    AdNetwork& ads = game.slot<AdNetwork>();
    ads.setConfig(fastAds());
    AdEventRecorder rec(ads);
    ads.loadInterstitial(kUnit);
    stepFor(game, 0.25f);
    ads.showInterstitial(kUnit);
    // Half of the 1 s countdown. A press on the close button is swallowed now, so it neither
    // closes the ad nor reaches the game beneath.
    stepFor(game, 0.5f);
    EXPECT_TRUE(ads.pointerDown(AdOverlay::closeButtonRect(kScreen).center(), kScreen)) << "the press is taken...";
    EXPECT_TRUE(ads.overlayShowing()) << "...but the ad stays until its countdown ends";
    // A press away from the close button counts as a click on the ad, which is where the clicked
    // event in the list below comes from.
    EXPECT_TRUE(ads.pointerDown(kScreen * 0.5f, kScreen));  // on the ad itself
    stepFor(game, 0.5f);
    EXPECT_TRUE(ads.pressClose());
    game.step(kDt);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"interstitial.loaded", "interstitial.displayed",
                                                    "interstitial.clicked", "interstitial.hidden"}));
    EXPECT_FALSE(ads.pointerDown(kScreen * 0.5f, kScreen)) << "no overlay, the press goes to the game";
}

TEST(AdNetwork, ShowingFailsWithoutALoadedAdWhileAnotherShowsOrWhenTheNetworkFails) {
    struct Case {
        const char* what;
        bool load;
        float displayFailRate;
        bool anotherShowing;
        std::string expect;
    };
    // Each case leaves one reason to fail. In the last one the interstitial is loaded and its
    // display fail rate is 0, so only the rewarded ad on screen can stop it.
    const Case cases[] = {
        {"nothing loaded", false, 0, false, "interstitial.displayFailed:" + std::to_string(AdNetwork::kNotReady)},
        {"display fails", true, 1, false, "interstitial.displayFailed:" + std::to_string(AdNetwork::kDisplayFailed)},
        {"another ad showing", true, 0, true, "interstitial.displayFailed:" + std::to_string(AdNetwork::kBusy)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(quiet());
        AdNetwork& ads = game.slot<AdNetwork>();
        AdNetworkConfig config = fastAds();
        config.interstitial.displayFailRate = c.displayFailRate;
        ads.setConfig(config);
        if (c.load) ads.loadInterstitial(kUnit);
        if (c.anotherShowing) ads.loadRewardedAd(kUnit);
        stepFor(game, 0.25f);
        if (c.anotherShowing) ads.showRewardedAd(kUnit);
        game.step(kDt);
        // The recorder is attached after the setup has been stepped through, so it hears only the
        // show under test and not the loads or the other ad's display.
        AdEventRecorder rec(ads);
        ads.showInterstitial(kUnit);
        game.step(kDt);
        EXPECT_EQ(rec.events, std::vector<std::string>{c.expect});
        // A failed show opens no overlay of its own and does not close the one already there.
        EXPECT_EQ(ads.overlayShowing(), c.anotherShowing);
    }
}

TEST(AdNetwork, HeadlessAutoCloseEndsAVideoAfterItsReward) {
    Game game(quiet());
    AdNetwork& ads = game.slot<AdNetwork>();
    AdNetworkConfig c = fastAds();
    c.autoClose = true;
    ads.setConfig(c);
    AdEventRecorder rec(ads);
    ads.loadRewardedAd(kUnit);
    stepFor(game, 0.25f);
    ads.showRewardedAd(kUnit);
    // 2 s of video plus 0.125 s for the automatic close, with no press from the test. The reward
    // still comes before the hidden event.
    stepFor(game, 2.125f);
    EXPECT_FALSE(ads.overlayShowing());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"rewarded.loaded", "rewarded.displayed", "rewarded.reward",
                                                    "rewarded.hidden"}));
}

TEST(AdNetwork, BannerIsOnScreenOnceFilledWhileShownAndNotUnderAFullScreenAd) {
    Game game(quiet());
    AdNetwork& ads = game.slot<AdNetwork>();
    ads.setConfig(fastAds());
    ads.createBanner(kUnit, BannerPosition::TopCenter);
    ads.showBanner(kUnit);
    EXPECT_FALSE(ads.bannerShowing(kUnit)) << "still loading";
    stepFor(game, 0.25f);
    EXPECT_TRUE(ads.bannerShowing(kUnit));
    ads.loadInterstitial(kUnit);
    stepFor(game, 0.25f);
    // The banner stays shown as far as its own state goes; the full-screen ad only covers it. That
    // is why it returns after pressClose without another showBanner.
    ads.showInterstitial(kUnit);
    EXPECT_FALSE(ads.bannerShowing(kUnit));
    // The interstitial's countdown takes 1 s, and pressClose would not end the ad before that.
    stepFor(game, 1);
    ads.pressClose();
    EXPECT_TRUE(ads.bannerShowing(kUnit));
    ads.hideBanner(kUnit);
    EXPECT_FALSE(ads.bannerShowing(kUnit));

    Game never(quiet());
    AdNetwork& empty = never.slot<AdNetwork>();
    empty.setConfig(*AdNetworkConfig::fromFlag("never", fastAds()));
    empty.createBanner(kUnit, BannerPosition::BottomCenter);
    empty.showBanner(kUnit);
    stepFor(never, 60);
    EXPECT_FALSE(empty.bannerShowing(kUnit));
}

// So far on that "now + 1 s" rounds to now, a banner that asks again after no fill comes due
// at once: each tick still ends, answering only what was waiting when it began.
TEST(AdNetwork, AReloadLostInRoundingStillLetsTheTickEnd) {
    Game game(quiet());
    AdNetwork& ads = game.slot<AdNetwork>();
    ads.setConfig(*AdNetworkConfig::fromFlag("never", fastAds()));
    ads.createBanner(kUnit, BannerPosition::BottomCenter);
    ads.showBanner(kUnit);
    // Near 1e18 even neighbouring doubles are 128 apart, so adding 1 s gives the same number back.
    // The banner's next try is then due at the very time it was asked for, and a tick that kept
    // serving whatever is due would never return.
    game.step(1e18f);
    game.step(1.0f / 60);
    EXPECT_FALSE(ads.bannerShowing(kUnit));
}

TEST(AdNetwork, BannerAnchorsPlaceTheBannerOnTheScreen) {
    struct Case {
        BannerPosition position;
        float x, y;  // where the rectangle starts, as a share of the free space
    };
    // 0 puts the banner against the left or top edge, 0.5 in the middle and 1 against the right or
    // bottom edge. TopCenter, for example, starts at half the free width and at y 0.
    const Case cases[] = {{BannerPosition::TopLeft, 0, 0},        {BannerPosition::TopCenter, 0.5f, 0},
                          {BannerPosition::Centered, 0.5f, 0.5f}, {BannerPosition::CenterRight, 1, 0.5f},
                          {BannerPosition::BottomLeft, 0, 1},     {BannerPosition::BottomRight, 1, 1}};
    for (const Case& c : cases) {
        const ScreenRect r = AdNetwork::bannerRect(c.position, kScreen);
        // Free space is the screen minus the banner, so a share of 1 makes the banner end exactly
        // at the screen's edge instead of starting there.
        const Vec2 free = kScreen - r.size();
        EXPECT_FLOAT_EQ(r.min.x, free.x * c.x) << static_cast<int>(c.position);
        EXPECT_FLOAT_EQ(r.min.y, free.y * c.y) << static_cast<int>(c.position);
    }
}

TEST(AdNetworkConfig, ModesOfTheAdsFlag) {
    struct Case {
        const char* mode;
        bool valid;
        float fill, displayFail;
    };
    const Case cases[] = {{"always", true, 1, 0},
                          {"never", true, 0, 0},
                          {"flaky", true, 0.5f, 0.2f},
                          {"sometimes", false, 0, 0},
                          {"", false, 0, 0}};
    AdNetworkConfig base = fastAds();
    // A value set apart for this test, so the last check can tell a latency carried over from the
    // base from one that the mode filled in.
    base.rewarded.latency = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::optional<AdNetworkConfig> got = AdNetworkConfig::fromFlag(c.mode, base);
        ASSERT_EQ(got.has_value(), c.valid);
        // Unknown modes, the empty word included, give no config at all, so there are no rates to
        // compare.
        if (!got) continue;
        for (const AdFormatConfig* f : {&got->banner, &got->interstitial, &got->rewarded}) {
            EXPECT_FLOAT_EQ(f->fillRate, c.fill);
            EXPECT_FLOAT_EQ(f->displayFailRate, c.displayFail);
        }
        EXPECT_FLOAT_EQ(got->rewarded.latency, 7) << "the mode keeps the latencies";
    }
}

TEST(AdNetworkConfig, ABadFieldIsNamedAndKeepsItsDefault) {
    TempDir assets;
    // One good value, one number outside its range and one value of the wrong type. The good
    // latency must be taken although the fillRate beside it is refused.
    assets.write("config/ads.json", R"({"rewarded": {"latency": 0.5, "fillRate": 2}, "autoClose": "yes"})");
    GameOptions o = quiet();
    o.assetsDir = assets.path();
    Game game(o);
    const AdNetworkConfig c = AdNetworkConfig::load(game);
    EXPECT_FLOAT_EQ(c.rewarded.latency, 0.5f);
    EXPECT_FLOAT_EQ(c.rewarded.fillRate, AdNetworkConfig{}.rewarded.fillRate);
    EXPECT_FALSE(c.autoClose);
    const auto lines = game.log().recentLines();
    // Looks for the text anywhere in a line, so whatever else the log puts around the message does
    // not matter.
    const auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    };
    EXPECT_TRUE(has("config/ads.json: field \"/rewarded/fillRate\" must be a number in [0, 1]"));
    EXPECT_TRUE(has("config/ads.json: field \"/autoClose\" must be true or false"));
}

TEST(AdNetworkConfig, TheShippedSettingsLoadWithoutComplaint) {
    Game game(quiet());
    const SdkSettings& settings = game.slot<SdkSettings>();
    game.slot<AdNetwork>().setSdkKey(settings.sdkKey);  // a key of the right form
    EXPECT_FALSE(settings.products.empty());
    EXPECT_EQ(game.log().lineCount(), 0u) << (game.log().recentLines().empty() ? "" : game.log().recentLines()[0]);
}

/// Vertices the SDK overlays draw in one UI frame.
int paintedVertices(const Game& game) {
    // Each call builds and destroys its own ImGui context, so counts from different calls are
    // independent and can be compared. No renderer is needed, because only the draw list is read.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini left behind
    io.DisplaySize = ImVec2(kScreen.x, kScreen.y);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the font atlas, which NewFrame needs and a renderer backend
    // would normally see to. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    // Only the growth of the list is counted, so anything ImGui had already put there stays out of
    // the result.
    const int before = dl.VtxBuffer.Size;
    paintSdkOverlays(game, dl, kScreen);
    // Must be read before DestroyContext, which frees the draw list that dl refers to.
    const int drawn = dl.VtxBuffer.Size - before;
    ImGui::EndFrame();
    ImGui::DestroyContext();
    return drawn;
}

TEST(SdkOverlays, PaintWhatIsShowingAndReportIt) {
    Game game(quiet());
    // Checked before the test first asks for the AdNetwork slot: painting has to cope with a game
    // that has no ad network yet.
    EXPECT_EQ(paintedVertices(game), 0) << "drawing makes no stand-in";
    AdNetwork& ads = game.slot<AdNetwork>();
    ads.setConfig(fastAds());
    EXPECT_EQ(paintedVertices(game), 0);
    ads.createBanner(kUnit, BannerPosition::TopCenter);
    ads.showBanner(kUnit);
    ads.loadRewardedAd(kUnit);
    stepFor(game, 0.25f);
    // Kept as the measure for the last check: once the video is closed, painting must be back to
    // exactly the banner's vertices.
    const int banner = paintedVertices(game);
    EXPECT_GT(banner, 0);
    // A banner is painted but does not count as an overlay showing; only the full-screen ad does.
    EXPECT_FALSE(sdkOverlayShowing(game));
    ads.showRewardedAd(kUnit);
    EXPECT_TRUE(sdkOverlayShowing(game));
    EXPECT_GT(paintedVertices(game), 0);
    EXPECT_TRUE(sdkPointerDown(game, AdOverlay::closeButtonRect(kScreen).center(), kScreen));
    EXPECT_FALSE(sdkOverlayShowing(game));
    EXPECT_EQ(paintedVertices(game), banner);
}

}  // namespace
