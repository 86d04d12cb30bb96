/*
 * Builds event names and hands them to the game's analytics slot. sendLevel takes the player's
 * current level, joins it to a prefix through levelEvent and levelNumber, and passes the finished
 * string to send, the one place here that reaches the SDK.
 */
#include "services/AnalyticsEvents.h"

#include "platform/sdk/Analytics.h"
#include "profile/PlayerProfile.h"

namespace AnalyticsEvents {

const char* playLevelPrefix(bool playerIsSeeker) {
    return playerIsSeeker ? kPlaySeekerLevelPrefix : kPlayHiderLevelPrefix;
}
const char* winLevelPrefix(bool playerIsSeeker) {
    return playerIsSeeker ? kWinSeekerLevelPrefix : kWinHiderLevelPrefix;
}
const char* failLevelPrefix(bool playerIsSeeker) {
    return playerIsSeeker ? kFailSeekerLevelPrefix : kFailHiderLevelPrefix;
}

std::string levelNumber(long long level) {
    // The magnitude as unsigned, so that the lowest value has one too.
    const unsigned long long magnitude =
        level < 0 ? 0ULL - static_cast<unsigned long long>(level) : static_cast<unsigned long long>(level);
    std::string digits = std::to_string(magnitude);
    // Only digits count towards the width, since the sign goes in front afterwards: -42 gives
    // "42", then "042", then "-042".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return level < 0 ? "-" + digits : digits;
}

std::string levelEvent(std::string_view prefix, long long level) { return std::string(prefix) + levelNumber(level); }

std::string levelEvent(platform::Game& game, std::string_view prefix) {
    // The level shown and reported is one more than the levels got past.
    return levelEvent(prefix, static_cast<long long>(PlayerProfile::profile(game).levelsPassed) + 1);
}

void send(platform::Game& game, std::string_view name) { game.slot<platform::Analytics>().logEvent(name); }

// The temporary string lives until send returns, so viewing it there is fine.
void sendLevel(platform::Game& game, std::string_view prefix) { send(game, levelEvent(game, prefix)); }

}  // namespace AnalyticsEvents
