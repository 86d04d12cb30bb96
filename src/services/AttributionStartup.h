#pragma once
// Starts the attribution SDK on its first frame: a production configuration from the app
// token, the most detailed log level, the game log as its log sink and six callbacks that
// only write log lines. The game sends the attribution SDK no events of its own.

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/AttributionSdk.h"

class AttributionStartup : public platform::Behaviour<AttributionStartup> {
public:
    static constexpr const char* kClassName = "AttributionStartup";

    /// The attribution SDK's app token, a secret of the build: never logged. Left empty it
    /// takes the value of assets/config/sdk.json on the first frame.
    std::string appToken;

    void onStart() override;

    // Each writes its first line, then one line per value present, label then value;
    // "WillRetry: " is always written.
    void onAttributionChanged(const platform::AttributionData& attribution);
    void onEventTracked(const platform::EventSuccessData& eventSuccess);
    void onEventTrackingFailed(const platform::EventFailureData& eventFailure);
    void onSessionTracked(const platform::SessionSuccessData& sessionSuccess);
    void onSessionTrackingFailed(const platform::SessionFailureData& sessionFailure);
    void onDeferredDeeplink(const std::optional<std::string>& deeplink);

private:
    void logValue(const char* label, const std::optional<std::string>& value);
    void logValue(const char* label, const std::optional<nlohmann::json>& value);
    template <class Report> void reportLines(const Report& r);
};
