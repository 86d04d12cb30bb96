/*
 * Gathers a tracking configuration and, on start, validates its token, journals the set-up calls
 * and queues the session's outcome. Each setter stores its value and appends its own name, which
 * lets start replay the calls into the journal in order. The accepted configuration then lives in
 * the SDK object, where both the log filter and the queued callbacks read it. Session and
 * attribution callbacks are posted to the game, while the log sink is called directly during
 * start.
 */
#include "platform/sdk/AttributionSdk.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/core/Game.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/SdkJournal.h"

namespace platform {

namespace {

// Exactly twelve characters, compared as plain ranges so that the locale plays no part:
// "abc123def456" passes, "ABC123def456" does not.
bool validAppToken(const std::string& token) {
    return token.size() == 12 && std::all_of(token.begin(), token.end(), [](char ch) {
               return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
           });
}

// UTC in whole seconds, from the real clock, so it differs between replays of the same game.
std::string wallTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace

AttributionConfig::AttributionConfig(std::string appToken, AttributionEnvironment environment)
    : appToken_(std::move(appToken)), environment_(environment) {}

// As with the other setters, a repeated call replaces the value but is recorded again, so the
// journal shows both.
void AttributionConfig::setLogLevel(AttributionLogLevel level) {
    level_ = level;
    calls_.push_back("setLogLevel");
}
void AttributionConfig::setLogDelegate(std::function<void(const std::string&)> sink) {
    sink_ = std::move(sink);
    calls_.push_back("setLogDelegate");
}
void AttributionConfig::setEventSuccessDelegate(std::function<void(const EventSuccessData&)> callback) {
    eventSuccess_ = std::move(callback);
    calls_.push_back("setEventSuccessDelegate");
}
void AttributionConfig::setEventFailureDelegate(std::function<void(const EventFailureData&)> callback) {
    eventFailure_ = std::move(callback);
    calls_.push_back("setEventFailureDelegate");
}
void AttributionConfig::setSessionSuccessDelegate(std::function<void(const SessionSuccessData&)> callback) {
    sessionSuccess_ = std::move(callback);
    calls_.push_back("setSessionSuccessDelegate");
}
void AttributionConfig::setSessionFailureDelegate(std::function<void(const SessionFailureData&)> callback) {
    sessionFailure_ = std::move(callback);
    calls_.push_back("setSessionFailureDelegate");
}
void AttributionConfig::setDeferredDeeplinkDelegate(std::function<void(const std::optional<std::string>&)> callback) {
    deferredDeeplink_ = std::move(callback);
    calls_.push_back("setDeferredDeeplinkDelegate");
}
void AttributionConfig::setAttributionChangedDelegate(std::function<void(const AttributionData&)> callback) {
    attributionChanged_ = std::move(callback);
    calls_.push_back("setAttributionChangedDelegate");
}

void AttributionSdk::say(AttributionLogLevel level, const std::string& message) const {
    // Without a stored configuration or a sink the message is dropped. Suppress needs its own
    // test, since the comparison below would let a message of that same level through.
    if (!config_ || !config_->sink_ || config_->level_ == AttributionLogLevel::Suppress) return;
    // Relies on the enumerators running from most to least detailed: at Info (2), Debug (1) is
    // dropped and Warn (3) passes.
    if (static_cast<int>(level) >= static_cast<int>(config_->level_)) config_->sink_(message);
}

void AttributionSdk::start(AttributionConfig config) {
    // Journalled before the check for an earlier start, so an ignored second start leaves its
    // trace too.
    noteSdkCall(game_, "attribution.config");
    for (const std::string& call : config.calls())
        noteSdkCall(game_, "attribution." + call);
    noteSdkCall(game_, "attribution.start");
    // The first configuration stays in force, and it is its sink and level that handle this
    // message.
    if (config_) return say(AttributionLogLevel::Warn, "attribution: already started; the second start is ignored");
    // Must come before the first say() below, which reads the sink from here, and after the loop
    // above, which needs `config` before it is moved from.
    config_ = std::move(config);
    const bool production = config_->environment_ == AttributionEnvironment::Production;
    say(AttributionLogLevel::Verbose, "attribution: configuration read");
    // The message describes the expected form and leaves the token itself out. The configuration
    // stays stored after a rejection, so started() is true and a further start is ignored.
    if (!validAppToken(config_->appToken_))
        return say(AttributionLogLevel::Error, "attribution: the app token is not 12 lower-case letters or digits; "
                                               "tracking stays off");
    say(AttributionLogLevel::Info,
        fmt::format("attribution: started in the {} environment", production ? "production" : "sandbox"));

    // The device id of this installation: fixed by the game's seed, so runs replay alike.
    const std::string adid = fmt::format("{:016x}", game_.options().seed * 0x9e3779b97f4a7c15ULL);
    // Sampled once, here; the branch taken does not change if the network comes or goes before the
    // callback runs.
    const bool online = game_.slot<NetworkReachability>().internetReachability() != Reachability::NotReachable;
    // The callbacks capture this reference, not a copy. It stays valid because a later start never
    // replaces config_, but this object must outlive the posted work.
    AttributionConfig& c = *config_;
    if (online) {
        say(AttributionLogLevel::Debug, "attribution: session tracked");
        SessionSuccessData session{"Session tracked", wallTimestamp(), adid,
                                   nlohmann::json{{"adid", adid}, {"tracker_name", "Organic"}}};
        // Filled by position, so the order of the fields in the struct matters: the four empty
        // ones are campaign, adgroup, creative and clickLabel.
        AttributionData attribution{"Organic",    "organic",    "Organic",    std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt, adid};
        // One posted callback reports both, which fixes the order: session first, then
        // attribution. The data is captured by value because the locals are gone by then.
        game_.post([&c, session, attribution] {
            if (c.sessionSuccess_) c.sessionSuccess_(session);
            if (c.attributionChanged_) c.attributionChanged_(attribution);
        });
    } else {
        say(AttributionLogLevel::Warn, "attribution: no network; the session will be tracked later");
        // Also by position: no JSON response, and willRetry set to true.
        SessionFailureData session{"No network connection", wallTimestamp(), adid, std::nullopt, true};
        game_.post([&c, session] {
            if (c.sessionFailure_) c.sessionFailure_(session);
        });
    }
}

}  // namespace platform
