/*
 * Rebuilds a game from a recording, feeds it the recorded frames and compares how it ends with
 * what was recorded. runReplay loads the file, constructs a ReplayPlayer, calls play() once and
 * hands both outcomes to difference(). The constructor puts the seed, profile, ads, UI scale and
 * network state in place before it loads the Startup scene, so the scenes start from the recorded
 * state. The player holds the ReplayFile by reference, so the file has to outlive it.
 */
#include "devtools/replay/ReplayPlayer.h"

#include <cstdio>

#include "app/GameScene.h"
#include "devtools/replay/Repeatable.h"
#include "devtools/replay/ReplayRecorder.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

std::string describe(const MatchResult& m) {
    return "level " + std::to_string(m.level) + ", " + (m.seeker ? "seek" : "hide") + ", " + (m.win ? "win" : "lose") +
           ", " + std::to_string(m.captures) + " captures, " + std::to_string(m.gold) + " gold";
}

// The text is for messages only: to_string gives a float six decimals, so floats that differ
// further down print alike. difference() therefore compares the values themselves.
std::string describe(const platform::PreferenceStore::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    return std::to_string(std::get<float>(v));
}

}  // namespace

ReplayPlayer::ReplayPlayer(const ReplayFile& file, platform::GameOptions base) : file_(file) {
    base.seed = file.seed;
    base.headless = true;
    base.dataDir.reset();  // in memory: a replay never writes the player's saves
    game_ = std::make_unique<platform::Game>(base);
    platform::Game& game = *game_;
    for (const auto& [key, value] : file.profile) {
        // The stored type is kept, because difference() compares variants and an int 1 does not
        // equal a float 1.0.
        if (const int* i = std::get_if<int>(&value))
            game.prefs().setInt(key, *i);
        else
            game.prefs().setFloat(key, std::get<float>(value));
    }
    game.slot<platform::AdNetwork>().setConfig(file.ads);
    platform::WindowSettings display = game.slot<platform::Display>().settings();
    display.uiScale = file.uiScale;  // the settings popup lays the UI out at it, as the window did
    game.slot<platform::Display>().changeSettings(display);
    // The cast undoes the one in ReplayRecorder, which stores the reachability as an int, so
    // renumbering the enum would change what existing recordings mean.
    makeRepeatable(game, static_cast<platform::Reachability>(file.network));
    log_ = &game.createObject("MatchLog").addComponent<MatchLog>();
    registerScenes(game);
    game.scenes().load("Startup");
}

ReplayOutcome ReplayPlayer::play() {
    platform::Game& game = *game_;
    auto& input = game.slot<platform::Input>();
    auto& ui = game.slot<platform::UiSystem>();
    auto& display = game.slot<platform::Display>();
    // Size and events go in before step(), so that this frame's step runs with them; a frame
    // without a size keeps the last one set. Nothing is reset afterwards: a second play() would
    // feed the frames to a game that has already run.
    for (const platform::InputFrame& frame : file_.frames) {
        if (frame.screen) {
            // The window's size as recorded: the layout and the cameras' projection follow it.
            ui.setScreenSize(*frame.screen);
            display.setVirtualSize(*frame.screen);
        }
        for (const platform::InputEvent& e : frame.events)
            input.inject(e);
        game.step(frame.dt);
    }
    // Without a live log the whole outcome is empty, events and profile included.
    const MatchLog* log = log_.get();
    return log ? outcomeOf(game, *log) : ReplayOutcome{};
}

std::string ReplayPlayer::difference(const ReplayOutcome& recorded, const ReplayOutcome& got) {
    // The longer list sets the count, so a missing or extra match shows up: 2 recorded and 3
    // replayed end in "match 3: recorded no match, replayed level ...".
    const std::size_t matches = std::max(recorded.results.size(), got.results.size());
    for (std::size_t i = 0; i < matches; ++i) {
        const std::string want = i < recorded.results.size() ? describe(recorded.results[i]) : "no match";
        const std::string have = i < got.results.size() ? describe(got.results[i]) : "no match";
        if (want != have) return "match " + std::to_string(i + 1) + ": recorded " + want + ", replayed " + have;
    }
    const std::size_t events = std::max(recorded.events.size(), got.events.size());
    for (std::size_t i = 0; i < events; ++i) {
        const std::string want = i < recorded.events.size() ? recorded.events[i] : "nothing";
        const std::string have = i < got.events.size() ? got.events[i] : "nothing";
        if (want != have)
            return "analytics event " + std::to_string(i + 1) + ": recorded " + want + ", replayed " + have;
    }
    // The first pass finds changed keys and those the replay lacks, the second those that only the
    // replay has.
    for (const auto* side : {&recorded.profile, &got.profile})
        for (const auto& [key, value] : *side) {
            const auto a = recorded.profile.find(key);
            const auto b = got.profile.find(key);
            const std::string want = a == recorded.profile.end() ? "nothing" : describe(a->second);
            const std::string have = b == got.profile.end() ? "nothing" : describe(b->second);
            if (a == recorded.profile.end() || b == got.profile.end() || a->second != b->second)
                return "saved " + key + ": recorded " + want + ", replayed " + have;
        }
    return {};
}

int runReplay(const CommandLine& cl) {
    std::string error;
    const auto file = ReplayFile::load(*cl.replayPath, error);
    if (!file) {
        std::fprintf(stderr, "grubble: %s\n", error.c_str());
        return 2;
    }
    platform::GameOptions options;
    options.logToConsole = false;
    ReplayPlayer player(*file, options);
    const ReplayOutcome got = player.play();
    for (std::size_t i = 0; i < got.results.size(); ++i)
        std::printf("match %zu: %s\n", i + 1, describe(got.results[i]).c_str());
    const std::string diff = ReplayPlayer::difference(file->outcome, got);
    if (!diff.empty()) {
        std::printf("replay: differs from the recording: %s\n", diff.c_str());
        return 1;
    }
    std::printf("replay: %zu frames; results, captures, profile and analytics events as recorded\n",
                file->frames.size());
    return 0;
}

}  // namespace app
