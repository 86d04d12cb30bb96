// grubble_monkey: seeded random input on every screen of the game, headless, with the
// game's rules checked after every frame (see FrameInvariants) and, at the end, the saved
// profile checked against a fresh open of the store on disk.
//
//   grubble_monkey --frames 200000 [--seed N] [--data-dir DIR] [--ads always|never|flaky]
//                  [--require-all] [--quiet] [--record FILE]
//
// Prints a line whenever the scene changes (unless --quiet), then how many frames each
// scene got, then "monkey: ok" or "monkey: FAIL <frame>: <why>". --require-all also fails
// a run that did not reach every scene. Ads stay up until the monkey closes them.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Launch.h"
#include "devtools/replay/ReplayRecorder.h"
#include "platform/sdk/AdNetwork.h"
#include "profile/PlayerProfile.h"
#include "reliability/FrameInvariants.h"
#include "reliability/HeadlessRun.h"
#include "reliability/MonkeyPlayer.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::uint64_t frames = 20000;
    std::uint64_t seed = 1;
    fs::path dataDir;
    std::string ads = "flaky";
    bool requireAll = false;
    bool quiet = false;
    std::string record;  // the run's recording, as `grubble --record` writes one
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--require-all")
            o.requireAll = true;
        else if (flag == "--quiet")
            o.quiet = true;
        else if (i + 1 >= argc)
            return false;
        else if (flag == "--frames")
            o.frames = std::strtoull(argv[++i], nullptr, 10);
        else if (flag == "--seed")
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (flag == "--data-dir")
            o.dataDir = argv[++i];
        else if (flag == "--ads")
            o.ads = argv[++i];
        else if (flag == "--record")
            o.record = argv[++i];
        else
            return false;
    }
    return o.frames > 0 && (o.ads == "always" || o.ads == "never" || o.ads == "flaky");
}

const char* const kEveryScene[] = {"lobby", "tutorial", "match", "result sequence", "win", "lose",
                                   "shop",  "settings", "ad",    "purchase"};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs("usage: grubble_monkey --frames N [--seed N] [--data-dir DIR] [--ads always|never|flaky] "
                   "[--require-all] [--quiet] [--record FILE]\n",
                   stderr);
        return 2;
    }
    o.dataDir = reliability::HeadlessRun::dataDir(o.dataDir, "monkey");
    const app::CommandLine cl = reliability::HeadlessRun::commandLine(o.seed, o.dataDir, o.ads);
    std::map<std::string, std::uint64_t> framesIn;
    std::map<std::string, int> written;
    std::string fault;
    {
        platform::Game game(reliability::HeadlessRun::quietOptions(cl));
        app::applyCommandLine(game, cl);
        auto& ads = game.slot<platform::AdNetwork>();
        platform::AdNetworkConfig config = ads.config();
        config.autoClose = false;  // the monkey closes them, early or late
        ads.setConfig(config);
        std::unique_ptr<app::ReplayRecorder> recorder;
        if (!o.record.empty()) recorder = std::make_unique<app::ReplayRecorder>(game, cl, o.record);
        app::registerScenes(game);
        game.scenes().load("Startup");
        auto& monkey = game.createObject("MonkeyPlayer").addComponent<reliability::MonkeyPlayer>();

        reliability::FrameInvariants rules;
        std::string scene;
        for (std::uint64_t frame = 1; frame <= o.frames && fault.empty(); ++frame) {
            game.step(1.0f / 60.0f);
            if (std::string broken = rules.check(game); !broken.empty())
                fault =
                    std::to_string(frame) + ": " + broken + "; the monkey's last actions:\n" + monkey.recentActions();
            const std::string now = reliability::FrameInvariants::sceneOf(game);
            ++framesIn[now];
            if (now != scene && !o.quiet) {
                std::printf("frame %llu: %s\n", static_cast<unsigned long long>(frame), now.c_str());
                std::fflush(stdout);
            }
            scene = now;
        }
        if (recorder && !recorder->save()) fault = "the recording could not be written";
        const PlayerProfile::Profile& p = PlayerProfile::profile(game);
        written = {{"GoldPlayer", p.gold},
                   {"LevelPlayer", p.levelsPassed},
                   {"LevelGame", p.nextTemplate},
                   {"settingSound", p.soundOff},
                   {"settingMusic", p.musicOff},
                   {"settingRung", p.vibrationOff},
                   {"idItemShopPlayer", p.hiderSkin},
                   {"idItemShopGrubble", p.seekerSkin}};
        if (fault.empty() && o.requireAll)
            for (const char* wanted : kEveryScene)
                if (!rules.reached().contains(wanted)) fault = std::string("never reached: ") + wanted;
    }
    for (const auto& [scene, frames] : framesIn)
        std::printf("%8llu frames: %s\n", static_cast<unsigned long long>(frames), scene.c_str());
    if (fault.empty()) fault = reliability::HeadlessRun::checkReopened(o.dataDir, written, "the game");
    if (!fault.empty()) {
        std::printf("monkey: FAIL %s\n", fault.c_str());
        return 1;
    }
    std::printf("monkey: ok, %llu frames\n", static_cast<unsigned long long>(o.frames));
    return 0;
}
