// CPU particles: bursts, steady emission, stop, the start colour of a play.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/ParticleEffect.h"

using namespace platform;

namespace {

// Runs one particle effect in a headless game and counts its particles at chosen times. The
// fixture fixes the lifetime at half a second and the cycle at one second, and run turns seconds
// into game steps, so births and deaths fall at predictable moments. Each test sets up the
// emission first, then calls play and steps the game.
class Particles : public ::testing::Test {
protected:
    Particles() : game(rendertest::quietOptions()) {
        fx = &game.createObject("fx").addComponent<ParticleEffect>();
        // Both ends of the range are equal, so no random lifetime can blur the counts.
        fx->startLifetime = {0.5f, 0.5f};
        fx->duration = 1.0f;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest step, so a product just below a whole number does not
        // lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            game.step(rendertest::kDt);
    }
    Game game;
    ParticleEffect* fx = nullptr;
};

TEST_F(Particles, BurstsFireOnTimeAndANonLoopingPlayEndsWhenItsLastParticleDies) {
    fx->bursts = {{0.9f, 2}, {0.5f, 4}, {0.0f, 10}};  // out of order on purpose
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    run(0.1f);
    EXPECT_EQ(fx->particleCount(), 10);
    EXPECT_TRUE(fx->isPlaying());
    run(0.5f);  // t = 0.6: the first burst has died, the second is alive
    EXPECT_EQ(fx->particleCount(), 4);
    run(0.5f);  // t = 1.1: the cycle is over, the last burst is still alive
    EXPECT_EQ(fx->particleCount(), 2);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FALSE(fx->isEmitting());
    // The last burst, fired at 0.9, dies at about 1.4, and this run ends at 1.6.
    run(0.5f);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(Particles, SteadyRateLoopsUntilStoppedAndStopLetsParticlesFinish) {
    fx->rateOverTime = 30;
    fx->looping = true;
    fx->play();
    run(2.5f);
    EXPECT_NEAR(fx->particleCount(), 15, 2);  // lifetime 0.5 s at 30 per second
    fx->stop();
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying());
    run(0.6f);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    // Passing true ends the play at once, where a plain stop lets living particles finish.
    fx->stop(true);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(Particles, EachPlayCanTakeItsOwnStartColourAndMaxParticlesCaps) {
    fx->bursts = {{0.0f, 3}};
    fx->play(Color{1, 0, 0, 1});
    run(0.05f);
    fx->play(Color{0, 0, 1, 1});
    run(0.05f);
    // The second play adds its 3 particles to the 3 still alive instead of clearing them, and each
    // particle keeps the colour it was born with.
    ASSERT_EQ(fx->particleCount(), 6);
    EXPECT_EQ(fx->particles()[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(fx->particles()[5].color, (Color{0, 0, 1, 1}));
    fx->maxParticles = 8;
    // Six are alive and the cap is 8, so only 2 of the 100 are added.
    fx->emit(100);
    EXPECT_EQ(fx->particleCount(), 8);
}

TEST_F(Particles, EffectsNeverDrawFromTheGamesRandomSequence) {
    // A second game with the same options but no effect is the reference. If particles drew from
    // the game's generator, the next numbers of the two games would differ.
    Game other(rendertest::quietOptions());
    fx->rateOverTime = 100;
    fx->looping = true;
    fx->play();
    run(0.5f);
    for (int i = 0; i < 5; ++i)
        other.step(rendertest::kDt);
    EXPECT_EQ(game.random().range(0, 1000000), other.random().range(0, 1000000));
}

TEST_F(Particles, DisablingClearsTheEffectAndPlayOnEnableRestartsIt) {
    fx->bursts = {{0.0f, 5}};
    fx->playOnEnable = true;
    // Played by hand the first time, because playOnEnable was set when the component was already
    // enabled.
    fx->play();
    run(0.1f);
    fx->object().setActive(false);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
    fx->object().setActive(true);
    run(0.1f);
    // A count of 5 and not 10 shows that the old particles were cleared before the restart.
    EXPECT_EQ(fx->particleCount(), 5);
}

}  // namespace
