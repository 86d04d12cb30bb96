#include "core/MatchTuning.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include "platform/core/Game.h"

namespace {

constexpr std::string_view kFile = "config/game.json";

/// Reads one optional value into `out`; when it is there but unusable, `out` keeps its
/// built-in value and `errors` gets a line naming its JSON path.
template <class T> void readNumber(const nlohmann::json& doc, std::string_view key, T& out, T low, T high,
                                   std::vector<std::string>& errors) {
    auto it = doc.find(std::string(key));
    if (it == doc.end()) return;  // optional: the built-in value stands
    const bool integral = std::is_integral_v<T>;
    const std::string where = std::string(kFile) + ": $." + std::string(key);
    if (!it->is_number() || (integral && !it->is_number_integer())) {
        errors.push_back(where + ": must be " + (integral ? "an integer" : "a number") + "; using the built-in value");
        return;
    }
    // Compared as read, before it is narrowed to the field's type.
    const double v = it->get<double>();
    if (!(v >= static_cast<double>(low) && v <= static_cast<double>(high))) {
        errors.push_back(fmt::format("{}: must be between {} and {}; using the built-in value", where, low, high));
        return;
    }
    out = static_cast<T>(v);
}

}  // namespace

MatchTuning MatchTuning::parse(const std::string& text, std::vector<std::string>& errors) {
    errors.clear();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(std::string(kFile) + ": not a JSON object; using the built-in tuning");
        return {};
    }
    // Each value stands on its own: a bad one keeps its built-in value and the rest apply.
    MatchTuning t;
    readNumber(doc, kGoldPerRescueKey, t.goldPerRescue, 0, 100000, errors);
    readNumber(doc, kHidingTimeKey, t.hidingTime, 0.0f, 600.0f, errors);
    readNumber(doc, kFootprintTimeKey, t.footprintTime, 0.0f, 600.0f, errors);
    readNumber(doc, kInvisibleTimeKey, t.invisibleTime, 0.0f, 600.0f, errors);
    readNumber(doc, kSpeedUpTimeKey, t.speedUpTime, 0.0f, 600.0f, errors);
    readNumber(doc, kBaseMoveSpeedKey, t.baseMoveSpeed, 0.0f, 100.0f, errors);
    readNumber(doc, kDefaultLookSensitivityKey, t.defaultLookSensitivity, 0.001f, 100.0f, errors);
    // Gravity pulls down whichever sign it is written with (negative is the usual one for down).
    readNumber(doc, kPlayerGravityKey, t.playerGravity, -1000.0f, 1000.0f, errors);
    t.playerGravity = std::abs(t.playerGravity);
    readNumber(doc, kIdleTimeBeforeSeekerSentKey, t.idleTimeBeforeSeekerSent, 0.0f, 600.0f, errors);
    readNumber(doc, kArrowScaleDistanceKey, t.arrowScaleDistance, 0.001f, 1000.0f, errors);
    return t;
}

MatchTuning MatchTuning::load(platform::Game& game) {
    const auto text = game.resources().readText(kFile);
    if (!text) {
        game.log().error("{}: cannot be read under {}; using the built-in tuning", kFile,
                         game.resources().assetsDir().string());
        return {};
    }
    std::vector<std::string> errors;
    MatchTuning t = parse(*text, errors);
    for (const std::string& error : errors)
        game.log().error("{}", error);
    return t;
}
