#include "platform/render/Display.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "platform/core/Game.h"
#include "platform/render/DisplayWindow.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/FrameStats.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/X11Desktop.h"

namespace platform {
namespace {

template <class Fn> struct Entry {
    int id;
    int order;
    Fn fn;
};

std::string timeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

template <class E> std::vector<E> byOrder(const std::vector<E>& entries) {
    auto sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return sorted;
}

}  // namespace

// The display owns its parts (the window, the scene target, the font atlas, the frame-time panel)
// and runs what ties them together: the event pump, the frame, and the registrations.
struct Display::Impl {
    Impl(Display& d, Game& g) : self(d), game(g), window(g.log()), sceneTarget(g.log()), fonts(g.log()) {}

    Display& self;
    Game& game;
    Vec2 virtualSize{1280, 720};  // pixels, while there is no window
    detail::DisplayWindow window;
    detail::SceneTarget sceneTarget;
    detail::FontAtlas fonts;
    detail::FrameStats frameStats;
    ImGuiContext* imgui = nullptr;
    bool visible = true;      // not hidden or minimised, as the window events last said
    bool closeAsked = false;  // this pump saw a window close or a quit
    bool endsWithProcess = false;

    int nextId = 1;
    std::vector<Entry<std::function<void(const SDL_Event&)>>> listeners;
    std::vector<Entry<std::function<void(ImDrawList&)>>> overlays;
    std::vector<Entry<std::function<void(Vec2)>>> scenePasses;
    std::vector<std::function<void(const PixelImage&)>> captures;
    Game::HookId inputHook = 0, renderHook = 0;

    void startUi();
    void pumpEvents();
    void windowKey(const SDL_Event& e);
    void windowChange(const SDL_Event& e);
    void windowVisibility(const SDL_Event& e);
    void renderFrame();
    void drawScene(int w, int h);
    void drawOverlays();
    void deliverCaptures();
    void shutdown();
};

Display::Display(Game& game) : impl_(std::make_unique<Impl>(*this, game)) {}

Display::~Display() { impl_->shutdown(); }

void Display::Impl::shutdown() {
    if (inputHook) game.removeHook(inputHook);
    if (renderHook) game.removeHook(renderHook);
    inputHook = renderHook = 0;
    window.saveState();
    // A window destroyed from outside: every X request about it would fail, and SDL's own
    // clean-up would turn the failure into an exit. A process about to end: freeing the scene's
    // target, closing the context and unloading the driver would only delay the exit. Either
    // way what the window held goes with the process.
    if (endsWithProcess || detail::x11WindowLost()) {
        window.abandon();
        return;
    }
    if (window.hasContext()) {
        window.makeCurrent();
        sceneTarget.release();
        fonts.release();
    }
    if (imgui) {
        ImGui::SetCurrentContext(imgui);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui);
        imgui = nullptr;
    }
    window.close();
}

bool Display::open(const char* title) {
    Impl& d = *impl_;
    if (d.game.headless()) return false;
    if (d.window.isOpen()) return true;
    d.fonts.buildAhead(1.0f);  // the scale of most screens; the window tells
    if (!d.window.open(title)) {
        d.shutdown();
        return false;
    }
    d.sceneTarget.configure(d.window.settings().antialiasing, d.window.hasDepth());
    d.startUi();
    d.inputHook = d.game.addHook(Phase::Input, [&d] { d.pumpEvents(); });
    d.renderHook = d.game.addHook(Phase::Render, [&d] { d.renderFrame(); });
    const Vec2 px = size();
    d.sceneTarget.prepare(int(px.x), int(px.y));  // the driver may round the sample count up
    d.game.log().info("display: {}x{} pixels, {}, {}x MSAA, DPI scale {:.2f}, vsync {}", int(px.x), int(px.y),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)), d.sceneTarget.samples(),
                      d.window.dpiScale(), d.window.vsync() ? "on" : "off");
    return true;
}

/// Dear ImGui on the window, with the game's fonts.
void Display::Impl::startUi() {
    IMGUI_CHECKVERSION();
    fonts.waitBuilt();
    imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the UI keeps no layout file of its own
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(window.dpiScale());
    ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The backend uploads its atlas as RGBA, four bytes a texel: it is given the small built-in
    // font to make its objects with, and the game's own atlas goes up as one channel after it.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    fonts.install(window.dpiScale());
}

// ---- events ---------------------------------------------------------------------------------

void Display::Impl::pumpEvents() {
    ImGui::SetCurrentContext(imgui);
    closeAsked = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        self.deliver(e);
    // A window destroyed from outside sends no close: its X errors tell it instead.
    if (detail::x11WindowLost()) closeAsked = true;
    // A closed window sends both a window close and a quit: the game hears it once.
    if (closeAsked) self.closeRequested.raise();
}

void Display::Impl::windowKey(const SDL_Event& e) {
    if (e.key.repeat || !window.isOpen()) return;
    if (e.key.keysym.sym == SDLK_F11) {
        window.toggleFullscreen();
    } else if (e.key.keysym.sym == SDLK_F12) {
        const std::filesystem::path dir = game.options().dataDir.value_or(std::filesystem::current_path());
        const std::filesystem::path file = dir / ("grubble-" + timeStamp() + ".png");
        Log& log = game.log();
        captures.push_back([file, &log](const PixelImage& img) {
            if (img.writePng(file))
                log.info("screenshot: {}", file.string());
            else
                log.warn("screenshot: cannot write {}", file.string());
        });
    } else if (e.key.keysym.sym == SDLK_F3) {
        frameStats.setVisible(!frameStats.visible());
    }
}

void Display::Impl::windowChange(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeAsked = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: window.releaseMouse(); break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: window.remember(); break;
        default: break;
    }
}

/// Hidden or minimised, and shown again: the window managers differ in which of these they
/// send (a restore may come as shown, restored, maximised or only as the focus coming back),
/// so every one counts and only a change is told.
void Display::Impl::windowVisibility(const SDL_Event& e) {
    bool nowVisible = visible;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: nowVisible = false; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: nowVisible = true; break;
        default: return;
    }
    if (nowVisible == visible) return;
    visible = nowVisible;
    (visible ? self.shown : self.hidden).raise();
}

void Display::deliver(const SDL_Event& e) {
    Impl& d = *impl_;
    if (d.imgui) ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_QUIT) d.closeAsked = true;
    if (e.type == SDL_WINDOWEVENT) d.windowChange(e);
    if (e.type == SDL_KEYDOWN) d.windowKey(e);
    const auto current = d.listeners;  // a listener may add or remove listeners
    for (const auto& l : current)
        l.fn(e);
    if (e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost.raise();
    d.windowVisibility(e);
}

bool Display::visible() const { return impl_->visible; }

// ---- the frame ------------------------------------------------------------------------------

void Display::Impl::renderFrame() {
    if (detail::x11WindowLost()) return;  // nothing left to draw into
    frameStats.frameStarted();
    window.makeCurrent();
    int w = 0, h = 0;
    window.drawableSize(w, h);
    drawScene(w, h);
    drawOverlays();
    deliverCaptures();
    window.swap();
}

/// The scene passes into the scene target, cleared first, then resolved into the window.
void Display::Impl::drawScene(int w, int h) {
    sceneTarget.prepare(w, h);
    sceneTarget.bind();
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const auto& p : byOrder(scenePasses))
        p.fn(Vec2{float(w), float(h)});
    sceneTarget.resolve(w, h);
}

/// One Dear ImGui frame: the overlays onto the background draw list, the frame-time panel on top.
void Display::Impl::drawOverlays() {
    ImGui::SetCurrentContext(imgui);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const auto painters = byOrder(overlays);
    ImDrawList& background = *ImGui::GetBackgroundDrawList();
    for (const auto& p : painters)
        p.fn(background);
    if (frameStats.visible()) {
        const Renderer* r = game.findSlot<Renderer>();
        frameStats.draw(*ImGui::GetForegroundDrawList(), window.dpiScale(), fonts.smallest(),
                        r ? &r->stats() : nullptr);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Display::Impl::deliverCaptures() {
    if (captures.empty()) return;
    const PixelImage img = window.readBack();
    auto pending = std::move(captures);
    captures.clear();
    for (auto& done : pending)
        done(img);
}

// ---- the window's state ---------------------------------------------------------------------

bool Display::windowed() const { return impl_->window.isOpen(); }

Vec2 Display::size() const {
    if (!impl_->window.isOpen()) return impl_->virtualSize;
    int w = 0, h = 0;
    impl_->window.drawableSize(w, h);
    return {float(w), float(h)};
}

void Display::setVirtualSize(Vec2 pixels) {
    if (pixels.x >= 1 && pixels.y >= 1) impl_->virtualSize = pixels;
}

void Display::setWindowSize(int width, int height) { impl_->window.resize(width, height); }

float Display::dpiScale() const { return impl_->window.dpiScale(); }

float Display::pointerScale() const { return impl_->window.pointScale().x; }

Vec2 Display::toOverlay(Vec2 screenPoint) const {
    const Vec2 k = impl_->window.pointScale();
    return {screenPoint.x / k.x, (size().y - screenPoint.y) / k.y};
}

Vec2 Display::fromOverlay(Vec2 overlayPoint) const {
    const Vec2 k = impl_->window.pointScale();
    return {overlayPoint.x * k.x, size().y - overlayPoint.y * k.y};
}

ImFont* Display::font(FontStyle style, float pixelSize) const { return impl_->fonts.font(style, pixelSize); }

ImFont* Display::outlineFont(const ImFont* fill, float& radius) const {
    ImFont* twin = impl_->fonts.outline(fill);
    radius = twin ? detail::OutlineFonts::kRadiusPerPixel * twin->FontSize : 0.0f;
    return twin;
}

const WindowSettings& Display::settings() const { return impl_->window.settings(); }

void Display::changeSettings(const WindowSettings& next) {
    Impl& d = *impl_;
    const int before = d.window.settings().antialiasing;
    d.window.changeSettings(next);
    if (!d.window.hasContext() || d.window.settings().antialiasing == before) return;
    // The scene's target is made again at the next frame with the new sample count.
    d.window.makeCurrent();
    d.sceneTarget.release();
    d.sceneTarget.configure(d.window.settings().antialiasing, d.window.hasDepth());
}

bool Display::fullscreen() const { return impl_->window.settings().fullscreen; }
void Display::setFullscreen(bool on) { impl_->window.setFullscreen(on); }

bool Display::vsync() const { return impl_->window.vsync(); }
void Display::setVsync(bool on) { impl_->window.setVsync(on); }

void Display::setMouseGrab(bool on) { impl_->window.setMouseGrab(on); }
bool Display::mouseGrabbed() const { return impl_->window.mouseGrabbed(); }

void Display::setFrameStatsVisible(bool on) { impl_->frameStats.setVisible(on); }
bool Display::frameStatsVisible() const { return impl_->frameStats.visible(); }

void Display::setSettingsPath(std::filesystem::path file) { impl_->window.setSettingsPath(std::move(file)); }

void Display::makeCurrent() {
    if (impl_->window.isOpen()) impl_->window.makeCurrent();
}

void Display::endWithProcess() { impl_->endsWithProcess = true; }

// ---- registrations --------------------------------------------------------------------------

Display::ListenerId Display::addEventListener(std::function<void(const SDL_Event&)> listener) {
    const int id = impl_->nextId++;
    impl_->listeners.push_back({id, 0, std::move(listener)});
    return id;
}

void Display::removeEventListener(ListenerId id) {
    std::erase_if(impl_->listeners, [id](const auto& l) { return l.id == id; });
}

Display::ListenerId Display::addOverlay(int order, std::function<void(ImDrawList&)> paint) {
    const int id = impl_->nextId++;
    impl_->overlays.push_back({id, order, std::move(paint)});
    return id;
}

void Display::removeOverlay(ListenerId id) {
    std::erase_if(impl_->overlays, [id](const auto& l) { return l.id == id; });
}

Display::ListenerId Display::addScenePass(int order, std::function<void(Vec2)> draw) {
    const int id = impl_->nextId++;
    impl_->scenePasses.push_back({id, order, std::move(draw)});
    return id;
}

void Display::removeScenePass(ListenerId id) {
    std::erase_if(impl_->scenePasses, [id](const auto& l) { return l.id == id; });
}

void Display::captureNextFrame(std::function<void(const PixelImage&)> done) {
    if (impl_->window.isOpen()) impl_->captures.push_back(std::move(done));
}

void Display::saveScreenshot(std::filesystem::path file, std::function<void(bool)> done) {
    Log& log = impl_->game.log();
    captureNextFrame([file = std::move(file), done = std::move(done), &log](const PixelImage& img) {
        const bool ok = img.writePng(file);
        if (!ok) log.warn("screenshot: cannot write {}", file.string());
        if (done) done(ok);
    });
}

}  // namespace platform
