/*
 * Keeps the window and audio settings in a JSON file. load() starts from the defaults and
 * overwrites what the file supplies, bringing numbers into range; an error while reading moves the
 * file aside and returns plain defaults. save() starts from the JSON already on disk, so top-level
 * entries it does not know survive, and replaces the file through a temporary one.
 */
#include "platform/render/WindowSettings.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

std::string stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// An empty HOME counts as unset; the user database comes next, then the current directory.
std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

void moveAside(const std::filesystem::path& file, Log& log, const std::string& why) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + stamp();
    // Stamps only resolve to a second, so a second damaged file within it gets "-1", then "-2".
    // The name is rebuilt from `file` each time, or the suffixes would pile up.
    for (int i = 1; std::filesystem::exists(aside); ++i) {
        aside = file;
        aside += ".damaged-" + stamp() + "-" + std::to_string(i);
    }
    // With an error code the rename does not throw; a failure leaves the file in place and is told
    // in the warning.
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    log.warn("settings: {} is damaged ({}); moved to {}, window settings back to defaults", file.string(), why,
             ec ? std::string("nowhere: ") + ec.message() : aside.filename().string());
}

}  // namespace

// The largest of 1, 2, 4 and 8 that is not above n: 6 gives 4, 16 gives 8, and zero or less gives
// 1.
int WindowSettings::supportedSamples(int n) {
    int s = 1;
    while (s < 8 && s * 2 <= n)
        s *= 2;
    return s;
}

std::filesystem::path WindowSettings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is ignored, as it would depend on the directory the game was
    // started from.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = homeDir() / ".config";
    return base / "grubble" / "settings.json";
}

WindowSettings WindowSettings::load(const std::filesystem::path& file, Log& log) {
    WindowSettings s;
    std::ifstream in(file);
    // A file that cannot be opened, such as on a first run, gives the defaults without a warning.
    if (!in) return s;
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        if (!doc.is_object()) throw std::runtime_error("the file is not a JSON object");
        // Audio is read before the window, because a file with no "window" returns early and must
        // still give its volumes.
        if (doc.contains("audio")) {
            const nlohmann::json& a = doc.at("audio");
            if (!a.is_object()) throw std::runtime_error("\"audio\" is not an object");
            if (a.contains("music")) s.musicVolume = std::clamp(a.at("music").get<float>(), 0.0f, 1.0f);
            if (a.contains("effects")) s.effectsVolume = std::clamp(a.at("effects").get<float>(), 0.0f, 1.0f);
        }
        if (!doc.contains("window")) return s;
        const nlohmann::json& w = doc.at("window");
        if (!w.is_object()) throw std::runtime_error("\"window\" is not an object");
        if (w.contains("width")) s.width = std::max(320, w.at("width").get<int>());
        if (w.contains("height")) s.height = std::max(240, w.at("height").get<int>());
        // Null means no stored position, which is how save() writes an unset x or y.
        if (w.contains("x") && !w.at("x").is_null()) s.x = w.at("x").get<int>();
        if (w.contains("y") && !w.at("y").is_null()) s.y = w.at("y").get<int>();
        if (w.contains("fullscreen")) s.fullscreen = w.at("fullscreen").get<bool>();
        if (w.contains("vsync")) s.vsync = w.at("vsync").get<bool>();
        if (w.contains("antialiasing")) s.antialiasing = supportedSamples(w.at("antialiasing").get<int>());
        if (w.contains("uiScale")) s.uiScale = std::clamp(w.at("uiScale").get<float>(), 0.5f, 1.0f);
    } catch (const std::exception& e) {
        in.close();
        std::string why = e.what();
        // Only the first line of the error is kept, so the warning stays on one line.
        if (auto nl = why.find('\n'); nl != std::string::npos) why.resize(nl);
        moveAside(file, log, why);
        // A new object, since `s` may already hold values read before the error.
        return WindowSettings{};
    }
    return s;
}

bool WindowSettings::save(const std::filesystem::path& file, Log& log) const {
    nlohmann::json doc = nlohmann::json::object();
    {
        std::ifstream in(file);
        if (in) {
            // With exceptions off, bad JSON gives a discarded value that is not an object, so
            // saving starts from an empty document.
            nlohmann::json old = nlohmann::json::parse(in, nullptr, false);
            if (old.is_object()) doc = std::move(old);
        }
    }
    nlohmann::json w = {{"width", width},
                        {"height", height},
                        {"fullscreen", fullscreen},
                        {"vsync", vsync},
                        {"antialiasing", antialiasing},
                        {"uiScale", uiScale}};
    w["x"] = x ? nlohmann::json(*x) : nlohmann::json(nullptr);
    w["y"] = y ? nlohmann::json(*y) : nlohmann::json(nullptr);
    // "window" is replaced whole, dropping unknown keys inside it, while "audio" below has just
    // its two volumes changed.
    doc["window"] = std::move(w);
    if (!doc.contains("audio") || !doc["audio"].is_object()) doc["audio"] = nlohmann::json::object();
    doc["audio"]["music"] = musicVolume;
    doc["audio"]["effects"] = effectsVolume;

    std::error_code ec;
    // The error is not checked here: a missing directory shows up when the temporary file fails to
    // open.
    std::filesystem::create_directories(file.parent_path(), ec);
    // The temporary file sits beside the real one, so the rename stays within a directory and
    // replaces the old settings in one step.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The enclosing block closes and flushes this stream before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        if (!out) {
            log.warn("settings: cannot write {}", tmp.string());
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        log.warn("settings: cannot replace {}: {}", file.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace platform
