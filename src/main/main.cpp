// grubble: the game's entry point.

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/CommandLine.h"
#include "app/FirstLevelAhead.h"
#include "app/GameScene.h"
#include "app/Launch.h"
#include "app/Presentation.h"
#include "devtools/LevelTools.h"
#include "devtools/autoplay/Autoplay.h"
#include "devtools/replay/ReplayPlayer.h"
#include "devtools/replay/ReplayRecorder.h"
#include "devtools/shot/ShotScene.h"
#include "devtools/simulate/Simulation.h"
#include "levels/LevelCheck.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Game.h"
#include "platform/core/ProcessAge.h"
#include "platform/core/StopSignal.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// Whether the frame loop goes on: not once the game quits or a signal asks it to stop.
bool running(const platform::Game& game) { return !game.quitRequested() && platform::stopSignal() == 0; }

// The exit status of a run that would end with `status`: a run stopped by a signal ends
// with 128 + the signal, as the shell reports a process the signal ended.
int exitStatus(int status) {
    const int signal = platform::stopSignal();
    if (signal == 0) return status;
    std::fprintf(stderr, "grubble: stopped by %s\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    return 128 + signal;
}

// Headless: with --frames, steps that many frames; otherwise the bot plays its matches
// (one by default) and each result is printed.
int runHeadless(const app::CommandLine& cl) {
    platform::Game game(app::gameOptions(cl, true));
    app::applyCommandLine(game, cl);
    bool badRecord = false;
    const auto recorder = app::recordIfAsked(game, cl, badRecord);
    if (badRecord) return 2;
    app::registerScenes(game);
    game.scenes().load("Startup");
    const float dt = cl.fixedDt.value_or(1.0f / 60.0f);
    if (cl.frameLimit) {
        for (std::uint64_t i = 0; i < *cl.frameLimit && running(game); ++i)
            game.step(dt);
        std::printf("grubble: ran %llu frames (%.2f s of game time) in scene %s\n",
                    static_cast<unsigned long long>(game.time().frameCount), game.time().time,
                    game.scenes().activeScene().c_str());
        std::fflush(stdout);
        return exitStatus(recorder && !recorder->save() ? 1 : 0);
    }
    auto& bot = app::addAutoplayBot(game, cl);
    // A match cannot outlast its timer by much; this only guards against a stuck game.
    const double limit = 600.0 * cl.matches + 60.0;
    while (running(game) && game.time().unscaledTime < limit)
        game.step(dt);
    app::printSummary(bot);
    std::fflush(stdout);
    if (recorder && !recorder->save()) return exitStatus(1);
    return exitStatus(static_cast<int>(bot.results.size()) == cl.matches ? 0 : 1);
}

// The last frame of a --frames run, told as soon as it is on screen, with how long the process
// had run by then: start-up figures stop at this line, not at the exit after it.
void reportLastFrameShown(std::uint64_t frame) {
    if (const auto age = platform::processAgeSeconds())
        std::printf("grubble: frame %llu shown %.0f ms after the process started\n",
                    static_cast<unsigned long long>(frame), *age * 1e3);
    else
        std::printf("grubble: frame %llu shown\n", static_cast<unsigned long long>(frame));
    std::fflush(stdout);
}

// The windowed loop: the game's frame drives everything; the wall clock only sizes the frame
// (clamped so a stall never becomes a leap), unless --fixed-dt asks for a fixed step.
int runWindowed(const app::CommandLine& cl) {
    platform::Game game(app::gameOptions(cl, false));
    app::applyCommandLine(game, cl);
    bool badRecord = false;
    const auto recorder = app::recordIfAsked(game, cl, badRecord);
    if (badRecord) return 2;
    const auto firstLevel = app::buildFirstLevelAhead(game);  // while the window opens
    platform::Display& display = game.slot<platform::Display>();
    if (!display.open("Grubble")) {
        std::fputs("grubble: cannot open a window (see the log); try --headless\n", stderr);
        return cl.screenshotPath ? 2 : 1;
    }
    platform::AudioSystem::openDeviceAhead();
    game.slot<platform::Renderer>();
    app::connectPresentation(game);
    if (cl.autoplaySide) app::addAutoplayBot(game, cl);
    app::ShotScene* shot = nullptr;
    if (cl.shotScene) {
        shot = &game.createObject("ShotScene").addComponent<app::ShotScene>();
        shot->choose(*cl.shotScene);
    }
    display.closeRequested.add([&game] { game.requestQuit(); });
    app::registerScenes(game);
    game.scenes().load(cl.previewLevel ? app::registerLevelPreview(game, *cl.previewLevel) : "Startup");

    // 0: until the window closes. A shot scene ends when its moment is on screen, or gives up.
    // A preview's scene loads after the first frame, so its picture is the second.
    const std::uint64_t pictureFrame = cl.previewLevel ? 2 : 1;
    const std::uint64_t frames = cl.frameLimit.value_or(shot ? 20000 : cl.screenshotPath ? pictureFrame : 0);
    int status = 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (std::uint64_t i = 0; running(game) && (frames == 0 || i < frames); ++i) {
        const bool lastFrame = shot ? shot->ready : i + 1 == frames;
        if (cl.screenshotPath && lastFrame)
            display.saveScreenshot(*cl.screenshotPath, [&status, &cl](bool ok) {
                if (ok)
                    std::printf("grubble: wrote %s\n", cl.screenshotPath->c_str());
                else
                    status = 1;
            });
        const auto now = Clock::now();
        const float wall = std::chrono::duration<float>(now - last).count();
        last = now;
        game.step(cl.fixedDt.value_or(std::clamp(wall, 0.0f, 0.1f)));
        if (cl.frameLimit && i + 1 == frames) reportLastFrameShown(frames);
        // Without vsync an interactive run would spin; pace it to about 60 frames a second.
        if (!display.vsync() && frames == 0) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
        if (shot && lastFrame) break;
    }
    display.endWithProcess();  // saved as ever, then left to the exit
    if (shot && !shot->ready) {
        std::fprintf(stderr, "grubble: the shot scene %s was not reached in %llu frames\n", cl.shotScene->c_str(),
                     static_cast<unsigned long long>(frames));
        return 1;
    }
    if (status != 0) std::fprintf(stderr, "grubble: cannot write the screenshot %s\n", cl.screenshotPath->c_str());
    if (recorder && !recorder->save()) return exitStatus(1);
    return exitStatus(status);
}

}  // namespace

int main(int argc, char** argv) {
    platform::catchStopSignals();
    const std::vector<std::string> args(argv, argv + argc);
    const app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.stdoutText.empty()) std::fputs(parsed.stdoutText.c_str(), stdout);
    if (!parsed.stderrText.empty()) std::fputs(parsed.stderrText.c_str(), stderr);
    if (!parsed.options) return parsed.exitCode;
    const app::CommandLine& cl = *parsed.options;
    if (const std::string refused = app::refuseWhatCannotRun(cl); !refused.empty()) {
        std::fprintf(stderr, "grubble: %s\n", refused.c_str());
        return 2;
    }
    if (cl.replayPath) return app::runReplay(cl);
    if (cl.checkLevels) {
        platform::GameOptions options;
        options.logToConsole = false;
        platform::Game game(options);
        return app::checkLevels(game);
    }
    if (cl.simulate) {
        platform::GameOptions options;
        options.logToConsole = false;
        platform::Game game(options);
        return app::Simulation(*cl.simulate).runAndPrint(countLevelTemplates(game));
    }
    // Without a display the game plays headless, as it does with --headless.
    const bool displayAvailable = hasDisplay();
    if ((cl.headless || !displayAvailable) && !cl.screenshotPath) return runHeadless(cl);
    if (cl.headless) {
        // A screenshot needs a renderer: use the display if there is one.
        if (!displayAvailable) {
            std::fputs("grubble: --screenshot needs a display (DISPLAY is not set; run under xvfb-run)\n", stderr);
            return 2;
        }
    }
    return runWindowed(cl);
}
