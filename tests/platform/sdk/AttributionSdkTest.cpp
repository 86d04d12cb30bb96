/*
 * Starts the attribution SDK inside a Game with a config whose delegates append to a Seen record,
 * then compares the record with the expected order of callbacks. Reachability is faked through the
 * NetworkReachability slot, which decides between a tracked session and a failed one. Callbacks
 * are expected after a step, while log messages are also compared for games that are never
 * stepped.
 */
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/NetworkReachability.h"

using namespace platform;
using namespace sdktest;

namespace {

const std::string kToken = "abcdef123456";

struct Seen {
    std::vector<std::string> messages;
    std::vector<std::string> callbacks;
};

// The delegates keep a reference to seen, so it has to be alive whenever one of them runs.
// Callbacks are flattened to short strings, which lets a test compare kind and order in one
// vector.
AttributionConfig configFor(Seen& seen, AttributionLogLevel level, std::string token = kToken) {
    AttributionConfig c(std::move(token), AttributionEnvironment::Production);
    c.setLogLevel(level);
    c.setLogDelegate([&seen](const std::string& m) { seen.messages.push_back(m); });
    c.setSessionSuccessDelegate([&seen](const SessionSuccessData& d) {
        seen.callbacks.push_back("session");
        EXPECT_TRUE(d.adid && d.jsonResponse);
    });
    c.setSessionFailureDelegate([&seen](const SessionFailureData& d) {
        seen.callbacks.push_back(d.willRetry ? "sessionFailed:retry" : "sessionFailed");
    });
    // A missing tracker name is recorded as "attribution:?" and so cannot match the expected name.
    c.setAttributionChangedDelegate(
        [&seen](const AttributionData& d) { seen.callbacks.push_back("attribution:" + d.trackerName.value_or("?")); });
    return c;
}

TEST(AttributionSdk, StartTracksASessionAndReportsAttributionInALaterFrame) {
    struct Case {
        bool online;
        std::vector<std::string> expect;
    };
    // Online, the session is reported before the attribution, both within one step. Offline, one
    // failure arrives, marked for retry, and no attribution follows.
    const Case cases[] = {{true, {"session", "attribution:Organic"}}, {false, {"sessionFailed:retry"}}};
    for (const Case& c : cases) {
        Game game(quiet());
        game.slot<NetworkReachability>().setSource([up = c.online] {
            return std::vector<NetworkInterface>{{"eth0", up, up, false}};
        });
        Seen seen;
        game.slot<AttributionSdk>().start(configFor(seen, AttributionLogLevel::Verbose));
        EXPECT_TRUE(seen.callbacks.empty());
        game.step(kDt);
        EXPECT_EQ(seen.callbacks, c.expect);
        EXPECT_FALSE(seen.messages.empty());
        // The app token must stay out of the log even at the most talkative level.
        for (const std::string& m : seen.messages)
            EXPECT_EQ(m.find(kToken), std::string::npos) << m;
    }
}

TEST(AttributionSdk, TheLogLevelFiltersMessagesAndABadTokenStopsTracking) {
    Game game(quiet());
    // These records are declared outside the inner scopes so that they outlive the games writing
    // to them.
    Seen verbose, warnings, none, bad;
    {
        Game g(quiet());
        g.slot<AttributionSdk>().start(configFor(verbose, AttributionLogLevel::Verbose));
    }
    {
        Game g(quiet());
        g.slot<AttributionSdk>().start(configFor(warnings, AttributionLogLevel::Warn));
    }
    {
        Game g(quiet());
        g.slot<AttributionSdk>().start(configFor(none, AttributionLogLevel::Suppress));
    }
    EXPECT_GT(verbose.messages.size(), warnings.messages.size());
    EXPECT_TRUE(none.messages.empty());

    game.slot<AttributionSdk>().start(configFor(bad, AttributionLogLevel::Verbose, "NOT-A-TOKEN"));
    stepFor(game, 1);
    EXPECT_TRUE(bad.callbacks.empty());
    ASSERT_FALSE(bad.messages.empty());
    // The last message has to name the app token as the problem, while the loop below checks that
    // no message repeats its value.
    EXPECT_NE(bad.messages.back().find("app token"), std::string::npos);
    for (const std::string& m : bad.messages)
        EXPECT_EQ(m.find("NOT-A-TOKEN"), std::string::npos) << m;
}

}  // namespace
