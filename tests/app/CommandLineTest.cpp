#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "platform/core/Resources.h"

namespace {

app::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "grubble");
    return app::parseCommandLine(args);
}

TEST(CommandLine, ReadsEveryFlag) {
    const auto r =
        parse({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--frames", "10", "--fixed-dt", "0.02"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir->string(), "/tmp/x");
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_TRUE(r.options->seedGiven);
    EXPECT_EQ(*r.options->frameLimit, 10u);
    EXPECT_FLOAT_EQ(*r.options->fixedDt, 0.02f);
    EXPECT_FALSE(parse({}).options->seedGiven);
    const auto tools = parse({"--check-levels", "--preview-level", "3", "--ads", "flaky"});
    ASSERT_TRUE(tools.options);
    EXPECT_TRUE(tools.options->checkLevels);
    EXPECT_EQ(*tools.options->previewLevel, 3);
    EXPECT_EQ(*tools.options->adFill, "flaky");
    const auto bot = parse({"--autoplay", "alternate", "--matches", "20"});
    ASSERT_TRUE(bot.options);
    EXPECT_EQ(*bot.options->autoplaySide, "alternate");
    EXPECT_EQ(bot.options->matches, 20);
    const auto shot = parse({"--shot-scene", "caught", "--screenshot", "c.png"});
    ASSERT_TRUE(shot.options);
    EXPECT_EQ(*shot.options->shotScene, "caught");
    const auto rec = parse({"--record", "/tmp/run.rec", "--autoplay", "seek", "--seed", "4"});
    ASSERT_TRUE(rec.options);
    EXPECT_EQ(rec.options->recordingPath->string(), "/tmp/run.rec");
    EXPECT_FALSE(rec.options->replayPath);
}

TEST(CommandLine, AnAssetsDirGivenWinsOverTheEnvironmentAndTheInstalledOnes) {
    // The game's own lookup, from the environment, else from where the executable is.
    ::unsetenv("GRUBBLE_ASSETS");
    const std::filesystem::path found = platform::Resources::findAssetsDir();
    ::setenv("GRUBBLE_ASSETS", "/tmp/grubble-assets-from-env", 1);
    EXPECT_EQ(platform::Resources::findAssetsDir(), "/tmp/grubble-assets-from-env");
    ::unsetenv("GRUBBLE_ASSETS");
    EXPECT_EQ(platform::Resources::findAssetsDir(), found);

    const std::filesystem::path given = GRUBBLE_TEST_ASSETS;
    const auto r = parse({"--assets-dir", given.string()});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(app::gameOptions(*r.options, true).assetsDir, given);
    EXPECT_TRUE(app::gameOptions(*parse({}).options, true).assetsDir.empty()) << "left to the lookup";
    EXPECT_FALSE(parse({"--assets-dir", "/no/such/dir"}).options);
}

TEST(CommandLine, BadInputGivesOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--seed", "abc"},
        {"--frames", "-3"},
        {"--fixed-dt", "7"},
        {"--data-dir"},
        {"stray"},
        {"--ads", "sometimes"},
        {"--preview-level", "0"},
        {"--autoplay", "fly"},
        {"--matches", "0"},
        {"--shot-scene", "beach", "--screenshot", "b.png"},
        {"--shot-scene", "lobby"},
        // A replay takes its seed and settings from its file, and only plays a file that is there.
        {"--replay", "/nonexistent/run.rec"},
        {"--replay", "/proc/self/exe", "--seed", "3"},
        {"--replay", "/proc/self/exe", "--record", "b.rec"},
        {"--record", "a.rec", "--preview-level", "2"},
    };
    for (const auto& args : bad) {
        const auto r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    }
    const auto help = parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.stdoutText.find("--seed"), std::string::npos);
}

}  // namespace
