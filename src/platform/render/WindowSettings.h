#pragma once
// The window's place on the desktop, remembered between runs in
// $XDG_CONFIG_HOME/grubble/settings.json (else ~/.config/grubble/settings.json) under the
// key "window" (the volumes under "audio"). Other keys of that file are kept as they are when it is saved.
//
// A file that is not valid JSON, or whose "window" entry does not hold the expected types,
// is moved aside as settings.json.damaged-<YYYYMMDD-HHMMSS> with one log line, and the
// defaults are used.

#include <filesystem>
#include <optional>

namespace platform {

class Log;

struct WindowSettings {
    int width = 1280;         ///< window size in screen coordinates [Limit: >= 320]
    int height = 720;         ///< [Limit: >= 240]
    std::optional<int> x, y;  ///< desktop position; unset centres the window
    bool fullscreen = false;
    bool vsync = true;
    /// Samples per pixel of the 3D scene: 1 (no antialiasing), 2, 4 or 8; other values round
    /// down to one of these. Each sample costs the scene's colour and depth once more in memory.
    int antialiasing = kDefaultAntialiasing;
    static constexpr int kDefaultAntialiasing = 4;
    /// The UI's size against the window's: 1, or smaller to leave more of the scene [Limit: 0.5 to 1].
    float uiScale = 1;
    /// Volumes of the music and of the sound effects [Limit: 0 to 1], under the "audio" key;
    /// the sound and music switches of the profile still turn each off.
    float musicVolume = 1;
    float effectsVolume = 1;
    bool operator==(const WindowSettings&) const = default;
    /// `n` samples rounded down to 1, 2, 4 or 8.
    static int supportedSamples(int n);

    /// The settings file: $XDG_CONFIG_HOME/grubble/settings.json when that variable holds an
    /// absolute path, else $HOME/.config/grubble/settings.json.
    static std::filesystem::path defaultPath();
    /// Reads the file; a missing file gives the defaults quietly.
    static WindowSettings load(const std::filesystem::path& file, Log& log);
    /// Writes the file through a temporary and a rename; false with a log line on failure.
    bool save(const std::filesystem::path& file, Log& log) const;
};

}  // namespace platform
