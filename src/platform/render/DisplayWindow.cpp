#include "platform/render/DisplayWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/X11Desktop.h"

namespace platform::detail {

bool DisplayWindow::open(const char* title) {
    if (settingsPath_.empty()) settingsPath_ = WindowSettings::defaultPath();
    settings_ = WindowSettings::load(settingsPath_, log_);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_.error("display: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    if (!create(title)) {
        log_.error("display: cannot open a window with an OpenGL 3.3 core context: {}", SDL_GetError());
        return false;
    }
    x11GuardWindowErrors(window_);
    if (settings_.fullscreen) coverDisplay(true);
    SDL_GL_MakeCurrent(window_, gl_);
    if (epoxy_gl_version() < 33) {
        log_.error("display: OpenGL {}.{} found, 3.3 needed", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    applyVsync();
    if (settings_.vsync && !vsyncOn_) log_.info("display: vsync is not available here; frames are paced by the clock");

    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        dpi_ = std::clamp(ddpi / 96.0f, 1.0f, 4.0f);
    dpi_ = std::max(dpi_, pointScale().x);
    return true;
}

bool DisplayWindow::create(const char* title) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Antialiased, the scene has a target of its own and the window holds only the resolved
    // frame and the overlays: a depth buffer there would be a screenful of memory for nothing.
    depth_ = settings_.antialiasing <= 1;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth_ ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // nothing draws with a stencil
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    // Opened as a window, and made fullscreen after (coverDisplay): the same way with or
    // without a window manager.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const int x = settings_.x.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    const int y = settings_.y.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    window_ = SDL_CreateWindow(title, x, y, settings_.width, settings_.height, flags);
    if (!window_) {
        // A size the screen cannot take (a file from a bigger screen, edited by hand) gives way
        // to the default window rather than keeping the game from starting.
        log_.warn("display: a {}x{} window cannot be opened here ({}); opening the default window", settings_.width,
                  settings_.height, SDL_GetError());
        const WindowSettings defaults;
        settings_.width = defaults.width;
        settings_.height = defaults.height;
        settings_.x.reset();
        settings_.y.reset();
        settings_.fullscreen = false;
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.width,
                                   settings_.height, flags & ~static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    }
    if (!window_) return false;
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

void DisplayWindow::saveState() {
    if (!window_) return;
    remember();
    saveSettings();
    if (grab_) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void DisplayWindow::close() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    gl_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

void DisplayWindow::abandon() {
    gl_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
}

void DisplayWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, gl_); }

void DisplayWindow::swap() { SDL_GL_SwapWindow(window_); }

void DisplayWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

Vec2 DisplayWindow::pointScale() const {
    if (!window_) return {1, 1};
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return {ww > 0 ? float(dw) / float(ww) : 1.0f, wh > 0 ? float(dh) / float(wh) : 1.0f};
}

void DisplayWindow::saveSettings() {
    if (window_) settings_.save(settingsPath_, log_);
}

void DisplayWindow::applyVsync() { vsyncOn_ = SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0) == 0 && settings_.vsync; }

void DisplayWindow::resize(int width, int height) {
    if (!window_ || width < 1 || height < 1) return;
    SDL_SetWindowSize(window_, width, height);
    remember();
}

void DisplayWindow::remember() {
    if (!window_ || settings_.fullscreen || selfCovered_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    // SDL tells where the inside of the window is, and a window manager places a new window's
    // frame where it is asked: the frame's corner is kept, or each launch would open a title
    // bar lower.
    int top = 0, left = 0;
    if (x11WindowLost() || SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    settings_.width = std::max(320, w);
    settings_.height = std::max(240, h);
    settings_.x = x - left;
    settings_.y = y - top;
}

void DisplayWindow::toggleFullscreen() { setFullscreen(!settings_.fullscreen); }

void DisplayWindow::setFullscreen(bool on) {
    if (!window_ || settings_.fullscreen == on) return;
    if (on) remember();
    settings_.fullscreen = on;
    coverDisplay(on);
    saveSettings();
}

void DisplayWindow::coverDisplay(bool on) {
    if (x11WindowManagerRunning(window_)) {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Nobody answers a fullscreen request without a window manager (SDL would then lay out
    // for the display in a window that stays as it was): the window covers its display itself,
    // and goes back to its remembered size and place.
    if (on) {
        SDL_Rect b{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &b) != 0) return;
        SDL_SetWindowPosition(window_, b.x, b.y);
        SDL_SetWindowSize(window_, b.w, b.h);
        selfCovered_ = true;
        return;
    }
    if (!selfCovered_) return;
    selfCovered_ = false;
    SDL_SetWindowSize(window_, settings_.width, settings_.height);
    SDL_SetWindowPosition(window_, settings_.x.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED)),
                          settings_.y.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED)));
}

void DisplayWindow::changeSettings(const WindowSettings& next) {
    settings_.uiScale = next.uiScale;
    settings_.musicVolume = next.musicVolume;
    settings_.effectsVolume = next.effectsVolume;
    settings_.antialiasing = WindowSettings::supportedSamples(next.antialiasing);
    saveSettings();
}

void DisplayWindow::setVsync(bool on) {
    settings_.vsync = on;
    if (!window_) return;
    SDL_GL_MakeCurrent(window_, gl_);
    applyVsync();
    saveSettings();
}

void DisplayWindow::setMouseGrab(bool on) {
    if (!window_ || grab_ == on) return;
    grab_ = SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0 && on;
}

void DisplayWindow::releaseMouse() {
    if (grab_) SDL_SetRelativeMouseMode(SDL_FALSE);
    grab_ = false;
}

PixelImage DisplayWindow::readBack() const {
    PixelImage img;
    SDL_GL_GetDrawableSize(window_, &img.width, &img.height);
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(img.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    for (int y = 0; y < img.height; ++y)
        std::copy_n(bottomUp.data() + row * static_cast<std::size_t>(img.height - 1 - y), row,
                    img.rgba.data() + row * static_cast<std::size_t>(y));
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;  // the window is opaque
    return img;
}

}  // namespace platform::detail
