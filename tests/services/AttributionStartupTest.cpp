/*
 * Calls the callbacks of AttributionStartup directly and compares the log lines that each call
 * writes. linesOf builds a fresh game for each call, so the lines of one callback cannot mix with
 * those of another. That game is never stepped, which keeps the component's own first-frame
 * start-up out of the result.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "services/AttributionStartup.h"

using namespace platform;
using namespace servicestest;

namespace {

/// The lines a callback writes, without the level prefix.
template <class F> std::vector<std::string> linesOf(F call) {
    Game game(quiet());
    AttributionStartup& m = game.createObject("AttributionManager").addComponent<AttributionStartup>();
    // Counted after the component is added, so whatever was logged while setting up is left out.
    const std::size_t before = game.log().lineCount();
    call(m);
    std::vector<std::string> out;
    const auto lines = game.log().recentLines();
    // The old count serves as an index, which holds as long as recentLines still begins with the
    // first line logged. The cut is after the first ": ", so a value with a colon of its own, such
    // as "Message: ok", stays whole.
    for (std::size_t i = before; i < lines.size(); ++i)
        out.push_back(lines[i].substr(lines[i].find(": ") + 2));
    return out;
}

using Lines = std::vector<std::string>;

TEST(AttributionStartup, EachCallbackWritesItsFirstLineThenTheValuesPresent) {
    const nlohmann::json response = {{"adid", "a1"}};
    // Fields left unset must give no line at all, so the four expected lines also prove that
    // nothing else was written.
    EXPECT_EQ(linesOf([](AttributionStartup& m) {
                  AttributionData d;
                  d.trackerName = "Organic";
                  d.campaign = "spring";
                  d.adid = "a1";
                  m.onAttributionChanged(d);
              }),
              (Lines{"Attribution changed!", "Tracker name: Organic", "Campaign: spring", "ADID: a1"}));
    EXPECT_EQ(linesOf([&](AttributionStartup& m) {
                  m.onEventTracked({"ok", "t0", "a1", "tok", "cb", response});
              }),
              (Lines{"Event tracked successfully!", "Message: ok", "Timestamp: t0", "Adid: a1", "EventToken: tok",
                     "CallbackId: cb", "JsonResponse: {\"adid\":\"a1\"}"}));
    EXPECT_EQ(linesOf([](AttributionStartup& m) { m.onEventTrackingFailed({}); }),
              (Lines{"Event tracking failed!", "WillRetry: false"}))
        << "WillRetry is always written";
    EXPECT_EQ(linesOf([](AttributionStartup& m) {
                  SessionSuccessData d;
                  d.message = "tracked";
                  m.onSessionTracked(d);
              }),
              (Lines{"Session tracked successfully!", "Message: tracked"}));
    EXPECT_EQ(linesOf([&](AttributionStartup& m) {
                  SessionFailureData d;
                  d.jsonResponse = response;
                  d.willRetry = true;
                  m.onSessionTrackingFailed(d);
              }),
              (Lines{"Session tracking failed!", "JsonResponse: {\"adid\":\"a1\"}", "WillRetry: true"}));
    EXPECT_EQ(linesOf([](AttributionStartup& m) { m.onDeferredDeeplink("grubble://level/3"); }),
              (Lines{"Deferred deeplink reported!", "Deeplink URL: grubble://level/3"}));
    // A missing link still gets a line of its own, unlike the empty fields of the other callbacks.
    EXPECT_EQ(linesOf([](AttributionStartup& m) { m.onDeferredDeeplink(std::nullopt); }),
              (Lines{"Deferred deeplink reported!", "Deeplink URL is null!"}));
}

}  // namespace
