/*
 * Configures the attribution SDK when the component starts, and from then on turns what the SDK
 * reports into lines of the game log. onStart settles the token, attaches a log sink and six
 * callbacks to one configuration and moves it into the SDK, so everything has to be set before
 * that last call. Each callback writes a headline first; optional values then go through line,
 * which leaves out the absent ones.
 */
#include "services/AttributionManager.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkSettings.h"

using namespace platform;

void AttributionManager::onStart() {
    // A token set on the component wins; only an empty one is replaced from the settings. This has
    // to come before the configuration is built, because the constructor takes the token.
    if (appToken.empty()) appToken = game().slot<SdkSettings>().appToken;
    AttributionConfig config(appToken, AttributionEnvironment::Production);
    config.setLogLevel(AttributionLogLevel::Verbose);
    // The SDK lives as long as the game, this component only as long as its scene: the sink
    // holds the game's log, the callbacks a reference that reads empty once it is gone.
    config.setLogDelegate([&log = game().log()](const std::string& message) { log.info("{}", message); });
    // Each lambda copies this reference and tests it before calling, so a report that arrives late
    // is dropped.
    const Ref<AttributionManager> self(this);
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
    // The configuration is moved away here, so further settings belong above this line.
    game().slot<AttributionSdk>().start(std::move(config));
}

void AttributionManager::AttributionChangedCallback(const AttributionData& a) {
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

void AttributionManager::EventSuccessCallback(const EventSuccessData& e) {
    game().log().info("Event tracked successfully!");
    line("Message: ", e.message);
    line("Timestamp: ", e.timestamp);
    line("Adid: ", e.adid);
    line("EventToken: ", e.eventToken);
    line("CallbackId: ", e.callbackId);
    line("JsonResponse: ", e.jsonResponse);
}

void AttributionManager::EventFailureCallback(const EventFailureData& e) {
    game().log().info("Event tracking failed!");
    line("Message: ", e.message);
    line("Timestamp: ", e.timestamp);
    line("Adid: ", e.adid);
    line("EventToken: ", e.eventToken);
    line("CallbackId: ", e.callbackId);
    line("JsonResponse: ", e.jsonResponse);
    // Written straight to the log instead of through line, so the entry appears whatever the
    // value, false included.
    game().log().info("WillRetry: {}", e.willRetry);
}

void AttributionManager::SessionSuccessCallback(const SessionSuccessData& s) {
    game().log().info("Session tracked successfully!");
    line("Message: ", s.message);
    line("Timestamp: ", s.timestamp);
    line("Adid: ", s.adid);
    line("JsonResponse: ", s.jsonResponse);
}

void AttributionManager::SessionFailureCallback(const SessionFailureData& s) {
    game().log().info("Session tracking failed!");
    line("Message: ", s.message);
    line("Timestamp: ", s.timestamp);
    line("Adid: ", s.adid);
    line("JsonResponse: ", s.jsonResponse);
    game().log().info("WillRetry: {}", s.willRetry);
}

void AttributionManager::DeferredDeeplinkCallback(const std::optional<std::string>& deeplink) {
    game().log().info("Deferred deeplink reported!");
    // A missing link gets a line of its own, where line would stay silent, so the log still tells
    // what the callback received.
    if (deeplink) game().log().info("Deeplink URL: {}", *deeplink);
    else game().log().info("Deeplink URL is null!");
}

// An absent value writes nothing, not even its label, while a present but empty string still
// writes the label.
void AttributionManager::line(const char* label, const std::optional<std::string>& value) {
    if (value) game().log().info("{}{}", label, *value);
}

// dump without arguments gives compact JSON with no line breaks, so the response stays one log
// entry.
void AttributionManager::line(const char* label, const std::optional<nlohmann::json>& value) {
    if (value) game().log().info("{}{}", label, value->dump());
}
