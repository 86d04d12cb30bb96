/*
 * Checks clip playback and clip data in games that run without a sound device and are advanced by
 * hand. The duration passed to step moves a source's position, so the end of a 0.5 s clip falls on
 * a predictable step. The playback tests drive one AudioSource through play, pause, resume, loop
 * and stop. Two others count how often a clip's sample recipe runs, and the last walks the
 * library's clips and checks length, loudness and loop seam.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Game.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

using testsupport::quiet;

// 500 samples at 1000 per second give the 0.5 s that the playback tests count against.
std::shared_ptr<const AudioClip> halfSecond() {
    return std::make_shared<const AudioClip>("beep", 1000, std::vector<float>(500, 0.5f));
}

TEST(Audio, HeadlessGamesUseTheNullDeviceWithOneLogLine) {
    Game game(quiet());
    // Read before the slot is requested, because the extra log line is written during that
    // request.
    const std::size_t before = game.log().lineCount();
    AudioSystem& audio = game.slot<AudioSystem>();
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(game.log().lineCount(), before + 1);
    EXPECT_NE(game.log().recentLines().back().find("null device"), std::string::npos);
}

TEST(Audio, SourcePlaysForTheClipLengthOfGameTime) {
    Game game(quiet());
    auto& src = game.createObject("speaker").addComponent<AudioSource>();
    src.clip = halfSecond();
    src.play();
    // Four steps reach 0.4 s, one step short of the end; the fifth lands on 0.5 s, and reaching
    // the length already counts as over. The tolerance on time() absorbs the rounding of repeated
    // 0.1f additions.
    for (int i = 0; i < 4; ++i)
        game.step(0.1f);
    EXPECT_TRUE(src.isPlaying()) << "0.4 s into a 0.5 s clip";
    EXPECT_NEAR(src.time(), 0.4f, 1e-4f);
    game.step(0.1f);
    EXPECT_FALSE(src.isPlaying()) << "0.5 s: over";

    src.loop = true;
    src.play();
    // 2.3 s is four full passes of 0.5 s plus 0.3 s, so time() must report the position inside the
    // current pass and not the total played.
    for (int i = 0; i < 23; ++i)
        game.step(0.1f);
    EXPECT_TRUE(src.isPlaying()) << "a loop plays until stopped";
    EXPECT_NEAR(src.time(), 0.3f, 1e-3f) << "2.3 s into a 0.5 s loop";
    src.stop();
    EXPECT_FALSE(src.isPlaying());
}

TEST(Audio, PauseHoldsThePositionAndTimeScaleDoesNotStopSound) {
    Game game(quiet());
    SceneObject& o = game.createObject("speaker");
    auto& src = o.addComponent<AudioSource>();
    src.clip = halfSecond();
    src.play();
    game.step(0.2f);
    src.pause();
    // One second would outlast the clip if the position still moved. Held at 0.2 s, it reaches
    // 0.45 s after the resume and passes the end at 0.55 s.
    game.step(1.0f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
    src.resume();
    game.step(0.25f);
    EXPECT_TRUE(src.isPlaying()) << "0.45 s played";
    game.step(0.1f);
    EXPECT_FALSE(src.isPlaying());

    // The settings popup stops game time; sounds carry on.
    game.time().timeScale = 0;
    src.play();
    // At scale 0 this step adds no game time, so the clip can only finish if its position follows
    // the unscaled step.
    game.step(0.6f);
    EXPECT_FALSE(src.isPlaying());
    game.time().timeScale = 1;

    // Looping rules out a natural end, which leaves the deactivation as the cause of the stop.
    src.loop = true;
    src.play();
    o.setActive(false);
    EXPECT_FALSE(src.isPlaying()) << "hiding the object stops its sound";
}

TEST(Audio, AClipMadeWhenFirstReadKnowsItsLengthBeforeAndIsMadeOnce) {
    // Atomic because the recipe runs on whichever reader thread gets there first.
    std::atomic<int> made{0};
    // The recipe makes fewer samples than the clip's length says: the length holds, in silence.
    const AudioClip clip("beep", 100, 50, [&made] {
        ++made;
        return std::vector<float>(40, 0.5f);
    });
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
    EXPECT_EQ(made.load(), 0) << "the length alone makes nothing";
    std::vector<std::thread> readers;
    // The four threads compete for the first read, yet the recipe may run once only. Each must see
    // the full 50 samples although the recipe returns 40.
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&clip] { EXPECT_EQ(clip.samples().size(), 50u); });
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(made.load(), 1);
    EXPECT_FLOAT_EQ(clip.peak(), 0.5f);
    // Index 49 lies in the padding after the recipe's 40 samples, so it is silent, while the peak
    // comes from the made ones.
    EXPECT_FLOAT_EQ(clip.samples().back(), 0.0f);
}

TEST(Audio, AHeadlessGamePlaysAClipForItsLengthWithoutMakingIt) {
    std::atomic<int> made{0};
    auto clip = std::make_shared<const AudioClip>("beep", 100, 50, [&made] {
        ++made;
        return std::vector<float>(50, 0.5f);
    });
    Game game(quiet());
    auto& src = game.createObject("speaker").addComponent<AudioSource>();
    src.clip = clip;
    src.play();
    game.step(0.4f);
    EXPECT_TRUE(src.isPlaying());
    // 0.4 s plus 0.2 s passes the 0.5 s length, which is known from the sample count and rate
    // without the samples.
    game.step(0.2f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(made.load(), 0) << "no mixer reads the samples";
}

TEST(Audio, LibraryClipsAreAudibleOfSaneLengthAndRepeatable) {
    const AudioLibrary lib;
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // Rows are paired with lib.all() by index, so a clip added to the library needs a row at the
    // same position.
    const Case cases[] = {{"click", 0.02f, 0.2f}, {"tick", 0.02f, 0.2f},    {"bubble", 0.1f, 1.0f},
                          {"rescue", 0.2f, 1.5f}, {"win", 0.8f, 3.0f},      {"lose", 0.8f, 3.0f},
                          {"music", 4.0f, 30.0f}, {"footstep", 0.2f, 1.0f}, {"bite", 0.1f, 0.6f},
                          {"coin", 0.1f, 0.6f}};
    const auto clips = lib.all();
    // Must be fatal: the loop indexes cases by clip, and a longer clip list would read past the
    // table.
    ASSERT_EQ(clips.size(), std::size(cases));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& c = *clips[i];
        const Case& k = cases[i];
        EXPECT_EQ(c.name(), k.name);
        EXPECT_EQ(c.sampleRate(), AudioLibrary::kSampleRate) << k.name;
        EXPECT_GE(c.length(), k.minSeconds) << k.name;
        EXPECT_LE(c.length(), k.maxSeconds) << k.name;
        EXPECT_GT(c.rms(), 0.02f) << k.name << " is silent";
        EXPECT_LE(c.peak(), 1.0f) << k.name << " clips";
        // Gathered into one flag so that a bad clip reports once and not per sample.
        bool finite = true;
        for (float s : c.samples())
            finite = finite && std::isfinite(s);
        EXPECT_TRUE(finite) << k.name;
    }
    // The loops join without a click: the last sample leads into the first.
    for (const auto& loop : {lib.music, lib.footstep}) {
        const auto& s = loop->samples();
        EXPECT_LT(std::fabs(s.back() - s.front()), 0.15f) << loop->name();
    }
    // The same recipe gives the same sound in every game (noise included).
    const AudioLibrary again;
    // Exact comparison of the sample vectors: even a rounding difference between two builds of the
    // library fails.
    EXPECT_EQ(again.music->samples(), lib.music->samples());
    EXPECT_EQ(again.bite->samples(), lib.bite->samples());
}

}  // namespace
