#pragma once
// The screen the game draws to: the SDL window with its OpenGL context when windowed, or a
// virtual screen of a fixed size when headless (layout, hit-testing and world-to-screen
// projection work the same either way). One per game: game.slot<Display>().
//
// This header is the contract between the renderer (which owns the window, the GL context
// and Dear ImGui) and the UI/input/audio modules (which listen to window events and draw
// their widgets as overlays). Only platform code includes it with SDL types.
//
// Coordinates. size() is in drawable pixels. Screen points (Camera::worldToScreenPoint, the
// game's UI maths) have their origin at the bottom-left corner, y up. Overlays draw with
// Dear ImGui, whose origin is the top-left corner, y down, in window coordinates (equal to
// pixels unless the desktop scales windows): convert with toOverlay() / fromOverlay().
//
// A windowed frame, in the render phase: clear, scene passes (the 3D renderer) in ascending
// order, one Dear ImGui frame in which the overlays paint in ascending order onto the
// background draw list, the frame-time panel (F3), captures and screenshots, swap.
//
// Keys the display keeps for itself (they still reach the listeners): F11 fullscreen,
// F12 a PNG screenshot into the data dir, F3 the frame-time panel.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/render/WindowSettings.h"

union SDL_Event;
struct ImDrawList;
struct ImFont;

namespace platform {

class Game;
struct PixelImage;

enum class FontStyle { Regular, Bold };

class Display {
public:
    explicit Display(Game& game);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Opens the window (no-op when the game is headless). False with a log line on failure,
    /// after which the display stays virtual.
    bool open(const char* title);
    bool windowed() const;

    /// The drawable size in pixels (the virtual size when headless).
    Vec2 size() const;
    /// Sets the virtual size (headless and tests); a window resizes itself instead.
    void setVirtualSize(Vec2 pixels);
    /// Resizes the window (screen coordinates); no effect when headless.
    void setWindowSize(int width, int height);
    /// The display's DPI scale (1 at 96 DPI).
    float dpiScale() const;
    /// Drawable pixels per window point (2 on a high-DPI window); pointer events come in points.
    float pointerScale() const;

    using ListenerId = int;
    /// SDL events from the window's event pump, delivered in order during the input phase.
    ListenerId addEventListener(std::function<void(const SDL_Event&)> listener);
    void removeEventListener(ListenerId id);

    /// Overlay painters run inside the UI frame during the render phase, after the 3D scene,
    /// in ascending `order`; they draw with Dear ImGui draw lists. Not run when headless.
    ListenerId addOverlay(int order, std::function<void(ImDrawList&)> paint);
    void removeOverlay(ListenerId id);

    /// Scene passes draw the 3D scene into the cleared frame, before the overlays, in
    /// ascending `order`, given the drawable size in pixels. Not run when headless.
    ListenerId addScenePass(int order, std::function<void(Vec2 pixels)> draw);
    void removeScenePass(ListenerId id);

    /// A screen point (pixels, origin bottom-left) in overlay coordinates (origin top-left).
    Vec2 toOverlay(Vec2 screenPoint) const;
    /// An overlay point (origin top-left) as a screen point (pixels, origin bottom-left).
    Vec2 fromOverlay(Vec2 overlayPoint) const;
    /// The loaded UI font closest to `pixelSize` (at least that size when one is loaded);
    /// draw it at any size with ImDrawList::AddText(font, size, ...). nullptr when headless.
    ImFont* font(FontStyle style, float pixelSize) const;
    /// The outline twin of a font from font(): the same text, every glyph grown by `radius`
    /// font pixels (set here), drawn in one pass under it. nullptr (and no radius) for none.
    ImFont* outlineFont(const ImFont* fill, float& radius) const;

    /// The settings the window opened with and keeps in settings.json (the defaults when headless).
    const WindowSettings& settings() const;
    /// Keeps the UI scale, the volumes and the antialiasing in the settings (and saves them);
    /// a new antialiasing applies from the next frame.
    void changeSettings(const WindowSettings& next);

    bool fullscreen() const;
    void setFullscreen(bool on);
    bool vsync() const;
    void setVsync(bool on);
    /// Captures the mouse for looking around (relative motion, hidden cursor); released
    /// automatically when the window loses focus.
    void setMouseGrab(bool on);
    bool mouseGrabbed() const;
    /// Shows or hides the frame-time panel (F3).
    void setFrameStatsVisible(bool on);
    bool frameStatsVisible() const;

    /// Calls `done` with the next windowed frame as drawn (overlays included), before it is
    /// shown. Never called when headless.
    void captureNextFrame(std::function<void(const PixelImage&)> done);
    /// Writes the next windowed frame to `file` as a PNG; `done` gets whether it was written.
    void saveScreenshot(std::filesystem::path file, std::function<void(bool)> done = {});

    /// Where the window settings are remembered; set before open() (tests point it away
    /// from the player's own file). Defaults to WindowSettings::defaultPath().
    void setSettingsPath(std::filesystem::path file);
    /// Makes the window's GL context current (the renderer frees its buffers with it).
    void makeCurrent();
    /// The process ends with this game: its shutdown still saves the window's place and
    /// settings, and leaves the context, the window and the driver to the process's exit, which
    /// frees them all at once rather than one by one.
    void endWithProcess();

    /// One SDL event as the window's pump hands it on: the display's own keys and window
    /// state first, then the listeners, then focusLost, hidden and shown. The pump calls it for
    /// every event; tests call it with made-up events, headless too.
    void deliver(const SDL_Event& event);
    /// False while the window is hidden or minimised.
    bool visible() const;

    /// Raised when the window loses input focus (the match pauses on it).
    Event focusLost;
    /// Raised when the window is hidden or minimised, and when it is shown again; once per change.
    Event hidden;
    Event shown;
    /// Raised when the window is asked to close.
    Event closeRequested;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
