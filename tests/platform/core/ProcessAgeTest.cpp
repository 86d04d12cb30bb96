#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/ProcessAge.h"

using namespace platform;

namespace {

// Fields 3 to 21 of a real line, then the start time and what follows it.
constexpr const char* kMiddle = " S 1 4711 4711 0 -1 4194560 1195 0 0 0 3 1 0 0 20 0 1 0 ";
constexpr const char* kTail = " 23470080 1536 18446744073709551615 1 1 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n";

TEST(ProcessAge, StartTicksFromStatLinesTable) {
    struct Case {
        const char* what;
        std::string line;
        std::optional<unsigned long long> expect;
    };
    const Case cases[] = {
        {"a plain name", std::string("4711 (grubble)") + kMiddle + "3162150" + kTail, 3162150ULL},
        {"a name with spaces and parentheses", std::string("4711 (my (odd) game 2))") + kMiddle + "987" + kTail,
         987ULL},
        {"a name that looks like fields", std::string("4711 (a) S 1 2 3)") + kMiddle + "42" + kTail, 42ULL},
        {"the start time last on the line", std::string("4711 (grubble)") + kMiddle + "77", 77ULL},
        {"a line cut short before the start time", std::string("4711 (grubble) S 1 4711"), std::nullopt},
        {"a start time that is not a number", std::string("4711 (grubble)") + kMiddle + "12x4" + kTail, std::nullopt},
        {"no name at all", std::string("4711 grubble") + kMiddle + "5" + kTail, std::nullopt},
        {"an empty line", std::string(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startTicksFromStat(c.line), c.expect) << c.what;
}

// The age is counted on the clock the kernel counts starts on: it is positive, no older than
// a test run can be, and grows with the time that passes.
TEST(ProcessAge, GrowsFromTheProcessStart) {
    const auto first = processAgeSeconds();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 0.0);
    EXPECT_LT(*first, 600.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto second = processAgeSeconds();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(*second - *first, 0.030);
}

}  // namespace
