/*
 * Reads the tuning file into a GameConfig and copies the values to the match manager. load fetches
 * the text and logs, parse does the checking without a game, and applyTo is a separate step the
 * caller takes afterwards. A file is taken whole or not at all: one bad value brings back every
 * built-in one.
 */
#include "app/GameConfig.h"

#include <nlohmann/json.hpp>

#include "core/MatchManager.h"
#include "platform/core/Game.h"

namespace {

constexpr const char* kFile = "config/game.json";

// Returns false with error filled for a wrong type or range, and leaves out untouched then. For an
// integer field even 10.0 is refused, since JSON holds it as a floating-point number.
template <class T>
bool readNumber(const nlohmann::json& doc, const char* key, T& out, T low, T high, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;  // optional: the built-in value stands
    const bool integral = std::is_integral_v<T>;
    if (!it->is_number() || (integral && !it->is_number_integer())) {
        error = std::string(kFile) + ": $." + key + ": must be " + (integral ? "an integer" : "a number");
        return false;
    }
    const T v = it->get<T>();
    if (v < low || v > high) {
        error = std::string(kFile) + ": $." + key + ": must be between " + std::to_string(low) + " and " +
                std::to_string(high);
        return false;
    }
    out = v;
    return true;
}

}  // namespace

GameConfig GameConfig::parse(const std::string& text, std::string& error) {
    GameConfig c;
    error.clear();
    // The false turns exceptions off: malformed text gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = std::string(kFile) + ": not a JSON object; using the built-in tuning";
        return c;
    }
    GameConfig read;
    // Values gather in read while c keeps the defaults. With goldGiveRevival 50 and timeHide 700,
    // the gold is read, the time fails its limit of 600, and c is returned with gold 10. && stops
    // at the first failure, so error names a single key. The keys differ from the field names and
    // must match the file.
    const bool ok =
        readNumber(doc, "goldGiveRevival", read.goldPerRescue, 0, 100000, error) &&
        readNumber(doc, "timeHide", read.hidingTime, 0.0f, 600.0f, error) &&
        readNumber(doc, "timeStopStep", read.footprintTime, 0.0f, 600.0f, error) &&
        readNumber(doc, "timeInvisible", read.invisibleTime, 0.0f, 600.0f, error) &&
        readNumber(doc, "timeSpeedUp", read.speedUpTime, 0.0f, 600.0f, error) &&
        readNumber(doc, "speedMovePlayer", read.playerMoveSpeed, 0.0f, 100.0f, error) &&
        readNumber(doc, "speedRotatePlayer", read.defaultLookSensitivity, 0.001f, 100.0f, error) &&
        readNumber(doc, "gravityPlayer", read.playerGravity, 0.0f, 1000.0f, error) &&
        readNumber(doc, "countDownGrubbleFollowPlayer", read.idleTimeBeforeSeekerSent, 0.0f, 600.0f, error) &&
        readNumber(doc, "distancePlayerWithGrubble", read.arrowScaleDistance, 0.001f, 1000.0f, error);
    return ok ? read : c;
}

GameConfig GameConfig::load(platform::Game& game) {
    const auto text = game.resources().readText(kFile);
    if (!text) {
        game.log().error("{}: cannot be read under {}; using the built-in tuning", kFile,
                         game.resources().assetsDir().string());
        return {};
    }
    std::string error;
    // c is usable even when error is set, so a bad file costs a log line and not the run.
    GameConfig c = parse(*text, error);
    if (!error.empty()) game.log().error("{}", error);
    return c;
}

void GameConfig::applyTo(MatchManager& gm) const {
    gm.goldPerRescue = goldPerRescue;
    gm.hidingTime = hidingTime;
    gm.footprintTime = footprintTime;
    gm.invisibleTime = invisibleTime;
    gm.speedUpTime = speedUpTime;
    // One configured speed fills both fields, so calling this also resets the current moveSpeed to
    // the base.
    gm.baseMoveSpeed = playerMoveSpeed;
    gm.moveSpeed = playerMoveSpeed;
    gm.defaultLookSensitivity = defaultLookSensitivity;
    gm.playerGravity = playerGravity;
    gm.idleTimeBeforeSeekerSent = idleTimeBeforeSeekerSent;
    gm.arrowScaleDistance = arrowScaleDistance;
}
