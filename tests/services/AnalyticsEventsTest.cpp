/*
 * Checks the event names sent to analytics: how a level number is written out, which level an
 * event carries, and the exact text of the name constants. The formatting and constant tests call
 * AnalyticsEvents directly and need no game. The test for sent events writes the saved level into
 * the profile of a ServicesGame, sends, and reads the name back from the analytics slot.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ServicesTestSupport.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsEvents.h"

using namespace platform;
using namespace servicestest;

namespace {

TEST(AnalyticsEvents, LevelNamesWriteTheNumberWithAtLeastThreeDigits) {
    struct Case {
        long long level;
        const char* number;
    };
    // The padding counts digits, not characters, so -5 becomes "-005" with the sign on top. The
    // last value is one past INT_MAX and comes out right only if the number stays wider than int
    // all the way.
    const Case cases[] = {{1, "001"},   {7, "007"},     {12, "012"},
                          {123, "123"}, {1000, "1000"}, {1234, "1234"},
                          {0, "000"},   {-5, "-005"},   {static_cast<long long>(INT_MAX) + 1, "2147483648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyticsEvents::levelNumber(c.level), c.number);
        EXPECT_EQ(AnalyticsEvents::levelEvent(AnalyticsEvents::kWinHiderLevelPrefix, c.level),
                  std::string("WIN_WORKER_LEVEL_") + c.number);
    }
}

TEST(AnalyticsEvents, TheLevelOfAnEventIsTheSavedLevelPlusOneReadWhenSent) {
    struct Case {
        int levelPlayer;
        bool playerIsGrubble;
        const char* expect;
    };
    // A saved 0 sends 001 and a saved 11 sends 012. INT_MAX has to be widened before the one is
    // added, as the sum does not fit an int.
    const Case cases[] = {
        {0, false, "PLAY_WORKER_LEVEL_001"},
        {0, true, "PLAY_GRUBBLE_LEVEL_001"},
        {11, false, "PLAY_WORKER_LEVEL_012"},
        {999, true, "PLAY_GRUBBLE_LEVEL_1000"},
        {INT_MAX, false, "PLAY_WORKER_LEVEL_2147483648"},
    };
    ServicesGame g;
    // The cases share one game and its event list keeps growing, so back() picks the event just
    // sent.
    for (const Case& c : cases) {
        PlayerProfile::profile(g.game).levelsPassed = c.levelPlayer;
        AnalyticsEvents::sendLevel(g.game, AnalyticsEvents::playLevelPrefix(c.playerIsGrubble));
        EXPECT_EQ(g.analytics().eventNames().back(), c.expect);
    }
}

TEST(AnalyticsEvents, EachSideHasItsOwnNames) {
    EXPECT_STREQ(AnalyticsEvents::winLevelPrefix(true), "WIN_GRUBBLE_LEVEL_");
    EXPECT_STREQ(AnalyticsEvents::winLevelPrefix(false), "WIN_WORKER_LEVEL_");
    EXPECT_STREQ(AnalyticsEvents::failLevelPrefix(true), "FAIL_GRUBBLE_LEVEL_");
    EXPECT_STREQ(AnalyticsEvents::failLevelPrefix(false), "FAIL_WORKER_LEVEL_");
}

TEST(AnalyticsEvents, EveryNameIsTheOneTheDashboardsCount) {
    // The names are read by the analytics service's reports: written here as they stand there.
    struct Name {
        const char* constant;
        const char* expect;
    };
    using namespace AnalyticsEvents;
    const Name names[] = {
        {kStartGameLevelPrefix, "START_GAME_TUMBO_LEVEL_"},
        {kPlayHiderLevelPrefix, "PLAY_WORKER_LEVEL_"},
        {kPlaySeekerLevelPrefix, "PLAY_GRUBBLE_LEVEL_"},
        {kWinHiderLevelPrefix, "WIN_WORKER_LEVEL_"},
        {kWinSeekerLevelPrefix, "WIN_GRUBBLE_LEVEL_"},
        {kFailHiderLevelPrefix, "FAIL_WORKER_LEVEL_"},
        {kFailSeekerLevelPrefix, "FAIL_GRUBBLE_LEVEL_"},
        {kReplayLevelPrefix, "REPLAY_LEVEL_"},
        {kSkipLevelVideoPrefix, "REWARD_AD_SHOW_SKIP_LEVEL_"},
        {kInvisibleRetryVideoPrefix, "REWARD_AD_SHOW_RELOAD_INVISIBLE_LEVEL_"},
        {kStartInvisibleVideoPrefix, "REWARD_AD_SHOW_START_INVISIBLE_LEVEL_"},
        {kBoostVideoRewarded, "REWARD_AD_SHOW_X2_SPEED"},
        {kMultiplierVideoRewarded, "REWARD_AD_SHOW_X2_COIN"},
        {kRewardedVideoShown, "VIDEO_REWARD_AD"},
        {kInterstitialShown, "INTER_AD_SHOW"},
        {kInterstitialOfflineError, "INTER_AD_ERROR"},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
    for (const Name& n : names)
        EXPECT_STREQ(n.constant, n.expect);
}

}  // namespace
