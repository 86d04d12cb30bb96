#pragma once
// The local attribution SDK: a configuration made from an app token and an environment, a
// log level and log sink, six callbacks, and a start. One per game: game.slot<AttributionSdk>().
// On start it tracks a session (which fails while no network is reachable) and reports the
// installation's attribution (always organic here). Callbacks run on the game thread.
// The app token is never written anywhere, the log sink included.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Game;

enum class AttributionEnvironment { Sandbox, Production };
/// From the most detailed to none at all.
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionData {
    std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel, adid;
};
struct EventSuccessData {
    std::optional<std::string> message, timestamp, adid, eventToken, callbackId;
    std::optional<nlohmann::json> jsonResponse;
};
struct EventFailureData {
    std::optional<std::string> message, timestamp, adid, eventToken, callbackId;
    std::optional<nlohmann::json> jsonResponse;
    bool willRetry = false;
};
struct SessionSuccessData {
    std::optional<std::string> message, timestamp, adid;
    std::optional<nlohmann::json> jsonResponse;
};
struct SessionFailureData {
    std::optional<std::string> message, timestamp, adid;
    std::optional<nlohmann::json> jsonResponse;
    bool willRetry = false;
};

class AttributionConfig {
public:
    AttributionConfig(std::string appToken, AttributionEnvironment environment);

    void setLogLevel(AttributionLogLevel level);
    void setLogDelegate(std::function<void(const std::string&)> sink);
    void setEventSuccessDelegate(std::function<void(const EventSuccessData&)> callback);
    void setEventFailureDelegate(std::function<void(const EventFailureData&)> callback);
    void setSessionSuccessDelegate(std::function<void(const SessionSuccessData&)> callback);
    void setSessionFailureDelegate(std::function<void(const SessionFailureData&)> callback);
    void setDeferredDeeplinkDelegate(std::function<void(const std::optional<std::string>&)> callback);
    void setAttributionChangedDelegate(std::function<void(const AttributionData&)> callback);

    /// The setters called so far, in order ("setLogLevel", ...), for the start-up journal.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    friend class AttributionSdk;
    std::string appToken_;
    AttributionEnvironment environment_;
    AttributionLogLevel level_ = AttributionLogLevel::Info;
    std::function<void(const std::string&)> sink_;
    std::function<void(const EventSuccessData&)> eventSuccess_;
    std::function<void(const EventFailureData&)> eventFailure_;
    std::function<void(const SessionSuccessData&)> sessionSuccess_;
    std::function<void(const SessionFailureData&)> sessionFailure_;
    std::function<void(const std::optional<std::string>&)> deferredDeeplink_;
    std::function<void(const AttributionData&)> attributionChanged_;
    std::vector<std::string> calls_;
};

class AttributionSdk {
public:
    explicit AttributionSdk(Game& game) : game_(game) {}

    /// Starts tracking with `config`; a second start is ignored (one log message).
    void start(AttributionConfig config);
    bool started() const { return config_.has_value(); }

private:
    void say(AttributionLogLevel level, const std::string& message) const;

    Game& game_;
    std::optional<AttributionConfig> config_;
};

}  // namespace platform
