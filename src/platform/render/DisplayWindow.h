#pragma once
// The display's SDL window with its OpenGL 3.3 core context, and the settings it is opened
// with and remembers (size, place, fullscreen, vsync, antialiasing). Private to the render
// module: Display is its only user.

#include <filesystem>

#include "platform/core/Math.h"
#include "platform/render/PixelImage.h"
#include "platform/render/WindowSettings.h"

struct SDL_Window;

namespace platform {
class Log;
}

namespace platform::detail {

class DisplayWindow {
public:
    explicit DisplayWindow(Log& log) : log_(log) {}
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    /// Starts SDL video and opens the window with its context made current, as the settings
    /// file says. False with a log line on failure: close() then undoes what was done.
    bool open(const char* title);
    /// Remembers where the window stands and saves the settings, and lets the mouse go; the
    /// window stays open.
    void saveState();
    /// Deletes the context, destroys the window and stops SDL video.
    void close();
    /// Forgets a window that no longer exists, without asking the desktop anything.
    void abandon();

    bool isOpen() const { return window_ != nullptr; }
    bool hasContext() const { return gl_ != nullptr; }
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return gl_; }
    void makeCurrent();
    void swap();
    /// The drawable size, pixels.
    void drawableSize(int& w, int& h) const;
    /// Drawable pixels per window point on each axis (2 on a high-DPI window); 1 without a window.
    Vec2 pointScale() const;
    /// The display's DPI scale (1 at 96 DPI), as found when the window opened.
    float dpiScale() const { return dpi_; }
    /// Whether the window has a depth buffer: only when the scene draws straight into it.
    bool hasDepth() const { return depth_; }
    const WindowSettings& settings() const { return settings_; }
    /// Changes what only the game reads (UI scale, volumes, antialiasing) and saves it when
    /// the window is open.
    void changeSettings(const WindowSettings& next);

    /// Where the settings are remembered; set before open().
    void setSettingsPath(std::filesystem::path file) { settingsPath_ = std::move(file); }
    /// Resizes the window, in screen coordinates.
    void resize(int width, int height);
    /// Notes the window's size and place, unless it is maximised, minimised or fullscreen.
    void remember();
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool vsync() const { return vsyncOn_; }
    void setVsync(bool on);
    bool mouseGrabbed() const { return grab_; }
    void setMouseGrab(bool on);
    /// Lets the mouse go before anyone hears of a focus loss, so they all see a free mouse.
    void releaseMouse();
    /// The back buffer as drawn, top row first.
    PixelImage readBack() const;

private:
    bool create(const char* title);
    void saveSettings();
    void applyVsync();
    /// Fills the display (or goes back to the remembered window): through the window manager
    /// when one runs, else by moving and sizing the window.
    void coverDisplay(bool on);

    Log& log_;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    std::filesystem::path settingsPath_;
    WindowSettings settings_;
    float dpi_ = 1.0f;
    bool depth_ = false;
    bool vsyncOn_ = false;
    bool grab_ = false;
    bool selfCovered_ = false;  // fullscreen made by sizing the window (no window manager)
};

}  // namespace platform::detail
