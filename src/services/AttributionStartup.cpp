#include "services/AttributionStartup.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkSettings.h"

using namespace platform;

void AttributionStartup::onStart() {
    if (appToken.empty()) appToken = game().slot<SdkSettings>().appToken;
    AttributionConfig config(appToken, AttributionEnvironment::Production);
    config.setLogLevel(AttributionLogLevel::Verbose);
    // The SDK lives as long as the game, this component only as long as its scene: the sink
    // holds the game's log, the callbacks a reference that reads empty once it is gone.
    config.setLogDelegate([&log = game().log()](const std::string& message) { log.info("{}", message); });
    const Ref<AttributionStartup> self(this);
    config.setEventSuccessDelegate([self](const EventSuccessData& d) {
        if (self) self->EventSuccessCallback(d);
    });
    config.setEventFailureDelegate([self](const EventFailureData& d) {
        if (self) self->EventFailureCallback(d);
    });
    config.setSessionSuccessDelegate([self](const SessionSuccessData& d) {
        if (self) self->SessionSuccessCallback(d);
    });
    config.setSessionFailureDelegate([self](const SessionFailureData& d) {
        if (self) self->SessionFailureCallback(d);
    });
    config.setDeferredDeeplinkDelegate([self](const std::optional<std::string>& link) {
        if (self) self->DeferredDeeplinkCallback(link);
    });
    config.setAttributionChangedDelegate([self](const AttributionData& d) {
        if (self) self->AttributionChangedCallback(d);
    });
    game().slot<AttributionSdk>().start(std::move(config));
}

void AttributionStartup::AttributionChangedCallback(const AttributionData& a) {
    game().log().info("Attribution changed!");
    line("Tracker name: ", a.trackerName);
    line("Tracker token: ", a.trackerToken);
    line("Network: ", a.network);
    line("Campaign: ", a.campaign);
    line("Adgroup: ", a.adgroup);
    line("Creative: ", a.creative);
    line("Click label: ", a.clickLabel);
    line("ADID: ", a.adid);
}

// Events and sessions, tracked or failed, report the same lines in the same order.
template <class Report> void AttributionStartup::reportLines(const Report& r) {
    line("Message: ", r.message);
    line("Timestamp: ", r.timestamp);
    line("Adid: ", r.adid);
    if constexpr (requires { r.eventToken; }) {
        line("EventToken: ", r.eventToken);
        line("CallbackId: ", r.callbackId);
    }
    line("JsonResponse: ", r.jsonResponse);
    if constexpr (requires { r.willRetry; }) game().log().info("WillRetry: {}", r.willRetry);
}

void AttributionStartup::EventSuccessCallback(const EventSuccessData& e) {
    game().log().info("Event tracked successfully!");
    reportLines(e);
}

void AttributionStartup::EventFailureCallback(const EventFailureData& e) {
    game().log().info("Event tracking failed!");
    reportLines(e);
}

void AttributionStartup::SessionSuccessCallback(const SessionSuccessData& s) {
    game().log().info("Session tracked successfully!");
    reportLines(s);
}

void AttributionStartup::SessionFailureCallback(const SessionFailureData& s) {
    game().log().info("Session tracking failed!");
    reportLines(s);
}

void AttributionStartup::DeferredDeeplinkCallback(const std::optional<std::string>& deeplink) {
    game().log().info("Deferred deeplink reported!");
    if (deeplink)
        game().log().info("Deeplink URL: {}", *deeplink);
    else
        game().log().info("Deeplink URL is null!");
}

void AttributionStartup::line(const char* label, const std::optional<std::string>& value) {
    if (value) game().log().info("{}{}", label, *value);
}

void AttributionStartup::line(const char* label, const std::optional<nlohmann::json>& value) {
    if (value) game().log().info("{}{}", label, value->dump());
}
