// Runs recorded once and kept: each must still play back to the results, captures, profile
// and analytics events it ended with. A change that means to alter how the game plays records
// them anew (see recordings/README.md); any other change must leave them passing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/replay/ReplayPlayer.h"

namespace {

std::vector<std::filesystem::path> recordings() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(GRUBBLE_TEST_RECORDINGS))
        if (entry.path().extension() == ".rec") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RecordedRuns, EveryKeptRecordingPlaysBackAsItEnded) {
    const auto files = recordings();
    ASSERT_GE(files.size(), 5u) << "the recordings are missing from " << GRUBBLE_TEST_RECORDINGS;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::string error;
        const auto file = app::ReplayFile::load(path, error);
        ASSERT_TRUE(file) << error;
        platform::GameOptions base;
        base.logToConsole = false;
        base.assetsDir = GRUBBLE_TEST_ASSETS;
        app::ReplayPlayer player(*file, base);
        const app::ReplayOutcome got = player.play();
        EXPECT_FALSE(file->outcome.results.empty()) << "a recording with no match proves little";
        EXPECT_EQ(app::ReplayPlayer::difference(file->outcome, got), "");
    }
}

}  // namespace
