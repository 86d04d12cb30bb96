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
    const Case cases[] = {
        {0, false, "PLAY_WORKER_LEVEL_001"},
        {0, true, "PLAY_GRUBBLE_LEVEL_001"},
        {11, false, "PLAY_WORKER_LEVEL_012"},
        {999, true, "PLAY_GRUBBLE_LEVEL_1000"},
        {INT_MAX, false, "PLAY_WORKER_LEVEL_2147483648"},
    };
    ServicesGame g;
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

}  // namespace
