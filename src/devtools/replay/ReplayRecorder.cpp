/*
 * Captures a run's starting state when it is constructed, then joins it with the latched input
 * frames and the outcome when a recording is asked for. The constructor reads the ads, network
 * state and profile before makeRepeatable changes the game, so the header holds what the run
 * really began with. outcomeOf serves ReplayPlayer too, so both sides of a comparison are gathered
 * alike.
 */
#include "devtools/replay/ReplayRecorder.h"

#include <cstdio>
#include <fstream>

#include "devtools/replay/Repeatable.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/WindowSettings.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"

namespace app {

ReplayOutcome outcomeOf(platform::Game& game, const MatchLog& log) {
    return {log.results, game.slot<platform::Analytics>().eventNames(), game.prefs().values()};
}

ReplayRecorder::ReplayRecorder(platform::Game& game, const CommandLine& cl, std::filesystem::path path)
    : game_(game), path_(std::move(path)), input_(game) {
    header_.seed = game.options().seed;
    header_.ads = game.slot<platform::AdNetwork>().config();
    const auto network = game.slot<platform::NetworkReachability>().internetReachability();
    header_.network = static_cast<int>(network);
    // A window lays its UI out at the player's scale from settings.json; a headless run at 1.
    if (!game.headless())
        header_.uiScale = platform::WindowSettings::load(platform::WindowSettings::defaultPath(), game.log()).uiScale;
    header_.fixedDt = cl.fixedDt;
    // A side given on the command line wins; otherwise a headless run without a frame limit is
    // noted as "hide", and any other run as an empty string.
    header_.autoplay = cl.autoplaySide.value_or(game.headless() && !cl.frameLimit ? "hide" : "");
    header_.matches = cl.matches;
    header_.profile = game.prefs().values();
    makeRepeatable(game, network);
    log_ = &game.createObject("MatchLog").addComponent<MatchLog>();
}

bool ReplayRecorder::writable(std::string& error) const {
    // Probes a sibling, run.rec.part for run.rec, so an earlier recording at path_ stays as it is.
    // The temporary stream is closed before the probe is removed.
    const std::filesystem::path probe = path_.string() + ".part";
    const bool ok = static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::app));
    std::error_code ignored;
    if (ok)
        std::filesystem::remove(probe, ignored);
    else
        error = "cannot write the recording " + path_.string();
    return ok;
}

ReplayFile ReplayRecorder::recording() const {
    // Works on a copy of the header, so it can be called repeatedly during a run. If the log is
    // gone, the outcome keeps its defaults.
    ReplayFile file = header_;
    file.frames = input_.frames();
    if (const MatchLog* log = log_.get()) file.outcome = outcomeOf(game_, *log);
    return file;
}

bool ReplayRecorder::save() {
    std::string error;
    if (recording().save(path_, error)) return true;
    std::fprintf(stderr, "grubble: %s\n", error.c_str());
    return false;
}

std::unique_ptr<ReplayRecorder> recordIfAsked(platform::Game& game, const CommandLine& cl, bool& failed) {
    failed = false;
    if (!cl.recordingPath) return nullptr;
    auto recorder = std::make_unique<ReplayRecorder>(game, cl, *cl.recordingPath);
    std::string error;
    if (recorder->writable(error)) return recorder;
    std::fprintf(stderr, "grubble: %s\n", error.c_str());
    failed = true;
    return nullptr;
}

}  // namespace app
