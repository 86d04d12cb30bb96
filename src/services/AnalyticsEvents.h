#pragma once
// The catalogue of the game's analytics events: bare names, and level names made of a
// prefix ending in "_LEVEL_" and the level number written with at least three digits
// (level 1 -> "001", 12 -> "012", 1000 -> "1000"). Every event is one log-event call with
// the name alone.
//
//     AnalyticsEvents::send(game(), AnalyticsEvents::REWARD_AD_SHOW_X2_COIN);
//     AnalyticsEvents::sendLevel(game(), AnalyticsEvents::winLevelPrefix(gm.playerIsSeeker));

#include <string>
#include <string_view>

namespace platform {
class Game;
}

namespace AnalyticsEvents {

// ---- level names: the prefix, followed by the level number ----
inline constexpr const char* kStartGameLevelPrefix = "START_GAME_TUMBO_LEVEL_";
inline constexpr const char* kPlayHiderLevelPrefix = "PLAY_WORKER_LEVEL_";
inline constexpr const char* kPlaySeekerLevelPrefix = "PLAY_GRUBBLE_LEVEL_";
inline constexpr const char* kWinHiderLevelPrefix = "WIN_WORKER_LEVEL_";
inline constexpr const char* kWinSeekerLevelPrefix = "WIN_GRUBBLE_LEVEL_";
inline constexpr const char* kFailHiderLevelPrefix = "FAIL_WORKER_LEVEL_";
inline constexpr const char* kFailSeekerLevelPrefix = "FAIL_GRUBBLE_LEVEL_";
inline constexpr const char* kReplayLevelPrefix = "REPLAY_LEVEL_";
inline constexpr const char* kSkipLevelVideoPrefix = "REWARD_AD_SHOW_SKIP_LEVEL_";
inline constexpr const char* kInvisibleRetryVideoPrefix = "REWARD_AD_SHOW_RELOAD_INVISIBLE_LEVEL_";
inline constexpr const char* kStartInvisibleVideoPrefix = "REWARD_AD_SHOW_START_INVISIBLE_LEVEL_";

// ---- bare names ----
inline constexpr const char* kBoostVideoRewarded = "REWARD_AD_SHOW_X2_SPEED";
inline constexpr const char* kMultiplierVideoRewarded = "REWARD_AD_SHOW_X2_COIN";
inline constexpr const char* kRewardedVideoShown = "VIDEO_REWARD_AD";
inline constexpr const char* kInterstitialShown = "INTER_AD_SHOW";
inline constexpr const char* kInterstitialOfflineError = "INTER_AD_ERROR";

/// The play, win and fail prefixes of the player's side: the seeker (`playerIsSeeker`)
/// takes the GRUBBLE name, a hider the WORKER name.
const char* playLevelPrefix(bool playerIsSeeker);
const char* winLevelPrefix(bool playerIsSeeker);
const char* failLevelPrefix(bool playerIsSeeker);

/// A level number in the format "000": at least three digits, zero-padded on the left; a
/// negative number (a tampered save) keeps its sign in front ("-005").
std::string levelNumber(long long level);
/// `prefix` followed by the level number: levelEvent("WIN_WORKER_LEVEL_", 12) is "WIN_WORKER_LEVEL_012".
std::string levelEvent(std::string_view prefix, long long level);
/// `prefix` followed by the player's level now, the saved LevelPlayer + 1.
std::string levelEvent(platform::Game& game, std::string_view prefix);

/// Sends an event by name through the analytics SDK, with no parameters.
void send(platform::Game& game, std::string_view name);
/// Sends `prefix` followed by the player's level now.
void sendLevel(platform::Game& game, std::string_view prefix);

}  // namespace AnalyticsEvents
