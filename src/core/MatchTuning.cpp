#include "core/MatchTuning.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/Game.h"

namespace {

constexpr std::string_view kFile = "config/game.json";

/// Reads one optional value into `out`; false, with `error` set, when it is there but unusable.
template <class T>
bool readNumber(const nlohmann::json& doc, std::string_view key, T& out, T low, T high, std::string& error) {
    auto it = doc.find(std::string(key));
    if (it == doc.end()) return true;  // optional: the built-in value stands
    const bool integral = std::is_integral_v<T>;
    const std::string where = std::string(kFile) + ": $." + std::string(key);
    if (!it->is_number() || (integral && !it->is_number_integer())) {
        error = where + ": must be " + (integral ? "an integer" : "a number");
        return false;
    }
    const T v = it->get<T>();
    if (v < low || v > high) {
        error = where + ": must be between " + std::to_string(low) + " and " + std::to_string(high);
        return false;
    }
    out = v;
    return true;
}

}  // namespace

MatchTuning MatchTuning::parse(const std::string& text, std::string& error) {
    const MatchTuning builtIn;
    error.clear();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = std::string(kFile) + ": not a JSON object; using the built-in tuning";
        return builtIn;
    }
    MatchTuning t;
    const bool ok = readNumber(doc, kGoldPerRescueKey, t.goldPerRescue, 0, 100000, error) &&
                    readNumber(doc, kHidingTimeKey, t.hidingTime, 0.0f, 600.0f, error) &&
                    readNumber(doc, kFootprintTimeKey, t.footprintTime, 0.0f, 600.0f, error) &&
                    readNumber(doc, kInvisibleTimeKey, t.invisibleTime, 0.0f, 600.0f, error) &&
                    readNumber(doc, kSpeedUpTimeKey, t.speedUpTime, 0.0f, 600.0f, error) &&
                    readNumber(doc, kBaseMoveSpeedKey, t.baseMoveSpeed, 0.0f, 100.0f, error) &&
                    readNumber(doc, kDefaultLookSensitivityKey, t.defaultLookSensitivity, 0.001f, 100.0f, error) &&
                    readNumber(doc, kPlayerGravityKey, t.playerGravity, 0.0f, 1000.0f, error) &&
                    readNumber(doc, kIdleTimeBeforeSeekerSentKey, t.idleTimeBeforeSeekerSent, 0.0f, 600.0f, error) &&
                    readNumber(doc, kArrowScaleDistanceKey, t.arrowScaleDistance, 0.001f, 1000.0f, error);
    // One bad value discards the whole file: a half-read tuning would be neither.
    return ok ? t : builtIn;
}

MatchTuning MatchTuning::load(platform::Game& game) {
    const auto text = game.resources().readText(kFile);
    if (!text) {
        game.log().error("{}: cannot be read under {}; using the built-in tuning", kFile,
                         game.resources().assetsDir().string());
        return {};
    }
    std::string error;
    MatchTuning t = parse(*text, error);
    if (!error.empty()) game.log().error("{}", error);
    return t;
}
