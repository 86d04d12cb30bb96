/*
 * Feeds one configuration to the attribution SDK and logs what comes back. onStart settles the
 * token, attaches the sink and the callbacks, then moves the configuration into the SDK. The four
 * event and session callbacks write their own headline and share reportLines for the rest, while
 * attribution changes and deferred deeplinks write their lines themselves.
 */
#include "services/AttributionStartup.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkSettings.h"

using namespace platform;

void AttributionStartup::onStart() {
    // The component's own token takes precedence over the settings. It must be settled before the
    // next line, which passes it to the configuration.
    if (appToken.empty()) appToken = game().slot<SdkSettings>().appToken;
    AttributionConfig config(appToken, AttributionEnvironment::Production);
    config.setLogLevel(AttributionLogLevel::Verbose);
    // The SDK lives as long as the game, this component only as long as its scene: the sink
    // holds the game's log, the callbacks a reference that reads empty once it is gone.
    config.setLogDelegate([&log = game().log()](const std::string& message) { log.info("{}", message); });
    // Captured by copy in all six lambdas, so each holds its own reference after onStart has
    // returned and can test it when the SDK calls.
    const Ref<AttributionStartup> self(this);
    config.setEventSuccessDelegate([self](const EventSuccessData& d) {
        if (self) self->onEventTracked(d);
    });
    config.setEventFailureDelegate([self](const EventFailureData& d) {
        if (self) self->onEventTrackingFailed(d);
    });
    config.setSessionSuccessDelegate([self](const SessionSuccessData& d) {
        if (self) self->onSessionTracked(d);
    });
    config.setSessionFailureDelegate([self](const SessionFailureData& d) {
        if (self) self->onSessionTrackingFailed(d);
    });
    config.setDeferredDeeplinkDelegate([self](const std::optional<std::string>& link) {
        if (self) self->onDeferredDeeplink(link);
    });
    config.setAttributionChangedDelegate([self](const AttributionData& d) {
        if (self) self->onAttributionChanged(d);
    });
    // Last step, since the move leaves config unfit for further settings.
    game().slot<AttributionSdk>().start(std::move(config));
}

void AttributionStartup::onAttributionChanged(const AttributionData& a) {
    game().log().info("Attribution changed!");
    logValue("Tracker name: ", a.trackerName);
    logValue("Tracker token: ", a.trackerToken);
    logValue("Network: ", a.network);
    logValue("Campaign: ", a.campaign);
    logValue("Adgroup: ", a.adgroup);
    logValue("Creative: ", a.creative);
    logValue("Click label: ", a.clickLabel);
    logValue("ADID: ", a.adid);
}

// Events and sessions, tracked or failed, report the same lines in the same order.
template <class Report> void AttributionStartup::reportLines(const Report& r) {
    logValue("Message: ", r.message);
    logValue("Timestamp: ", r.timestamp);
    logValue("Adid: ", r.adid);
    // Tested at compile time: for a report type without eventToken this block is left out, so one
    // template serves both kinds of report. callbackId is not tested on its own, so a type that
    // has eventToken must have callbackId too or it will not compile.
    if constexpr (requires { r.eventToken; }) {
        logValue("EventToken: ", r.eventToken);
        logValue("CallbackId: ", r.callbackId);
    }
    logValue("JsonResponse: ", r.jsonResponse);
    // The same kind of test on willRetry; a type that has it gets the line for true and false
    // alike.
    if constexpr (requires { r.willRetry; }) game().log().info("WillRetry: {}", r.willRetry);
}

void AttributionStartup::onEventTracked(const EventSuccessData& e) {
    game().log().info("Event tracked successfully!");
    reportLines(e);
}

void AttributionStartup::onEventTrackingFailed(const EventFailureData& e) {
    game().log().info("Event tracking failed!");
    reportLines(e);
}

void AttributionStartup::onSessionTracked(const SessionSuccessData& s) {
    game().log().info("Session tracked successfully!");
    reportLines(s);
}

void AttributionStartup::onSessionTrackingFailed(const SessionFailureData& s) {
    game().log().info("Session tracking failed!");
    reportLines(s);
}

void AttributionStartup::onDeferredDeeplink(const std::optional<std::string>& deeplink) {
    game().log().info("Deferred deeplink reported!");
    // Both outcomes write a line, unlike logValue, which skips an absent value.
    if (deeplink)
        game().log().info("Deeplink URL: {}", *deeplink);
    else
        game().log().info("Deeplink URL is null!");
}

// Label and value share one entry, so an absent value leaves no bare label behind.
void AttributionStartup::logValue(const char* label, const std::optional<std::string>& value) {
    if (value) game().log().info("{}{}", label, *value);
}

// JSON has to be turned into text first; dump gives it in compact form on a single line.
void AttributionStartup::logValue(const char* label, const std::optional<nlohmann::json>& value) {
    if (value) game().log().info("{}{}", label, value->dump());
}
