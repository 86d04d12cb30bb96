// grubble: the game's entry point.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "platform/core/Game.h"
#include "platform/prefs/DataDir.h"

namespace {

std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int runHeadless(const app::CommandLine& cl) {
    platform::GameOptions options;
    options.seed = cl.seedGiven ? cl.seed : seedFromClock();
    options.headless = true;
    options.dataDir = platform::resolveDataDir(cl.dataDir);
    platform::Game game(options);
    game.scenes().add("SampleScene", [](platform::Game&) {});
    game.scenes().load("SampleScene");
    const std::uint64_t frames = cl.frames.value_or(600);
    const float dt = cl.fixedDt.value_or(1.0f / 60.0f);
    for (std::uint64_t i = 0; i < frames && !game.quitRequested(); ++i) game.step(dt);
    std::printf("grubble: ran %llu frames (%.2f s of game time) in scene %s\n",
                static_cast<unsigned long long>(game.time().frameCount), game.time().time,
                game.scenes().activeScene().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.out.empty()) std::fputs(parsed.out.c_str(), stdout);
    if (!parsed.err.empty()) std::fputs(parsed.err.c_str(), stderr);
    if (!parsed.options) return parsed.exitCode;
    return runHeadless(*parsed.options);
}
