#include "platform/render/Display.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/core/Game.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowSettings.h"

namespace platform {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr std::array<float, 6> kFontSizes = {16, 24, 36, 54, 80, 120};  // pixels at a DPI scale of 1
constexpr float kOversampledBelow = 54;  // pixels; smaller glyphs are rasterised at twice the width
constexpr int kStatFrames = 120;

template <class Fn> struct Entry {
    int id;
    int order;
    Fn fn;
};

std::vector<char> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string timeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

}  // namespace

struct Display::Impl {
    Impl(Display& d, Game& g) : self(d), game(g) {}

    Display& self;
    Game& game;
    Vec2 virtualSize{1280, 720};
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ImGuiContext* imgui = nullptr;
    bool videoStarted = false;
    std::filesystem::path settingsPath;
    WindowSettings settings;
    float dpi = 1.0f;
    int samples = 1;           // of the scene target, as the driver made it
    bool windowDepth = false;  // the window has a depth buffer: only when the scene draws straight into it
    GLuint fontTexture = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    bool vsyncOn = false;
    bool grab = false;
    bool visible = true;      // not hidden or minimised, as the window events last said
    bool closeAsked = false;  // this pump saw a window close or a quit
    bool showStats = false;

    int nextId = 1;
    std::vector<Entry<std::function<void(const SDL_Event&)>>> listeners;
    std::vector<Entry<std::function<void(ImDrawList&)>>> overlays;
    std::vector<Entry<std::function<void(Vec2)>>> scenePasses;
    std::vector<std::function<void(const PixelImage&)>> captures;
    Game::HookId inputHook = 0, renderHook = 0;

    std::vector<char> fontData[2];
    std::vector<std::pair<float, ImFont*>> fonts[2];

    std::chrono::steady_clock::time_point lastFrame{};
    std::array<float, kStatFrames> frameMs{};
    int frameIndex = 0;
    int framesSeen = 0;

    bool createWindow(const char* title);
    void prepareSceneTarget(int w, int h);
    bool makeSceneTarget(int w, int h, int sampleCount);
    void releaseSceneTarget();
    void loadFonts();
    void uploadFontAtlas();
    void pumpEvents();
    void windowKey(const SDL_Event& e);
    void windowChange(const SDL_Event& e);
    void windowVisibility(const SDL_Event& e);
    void renderFrame();
    void drawFrameStats(ImDrawList& dl);
    PixelImage readBack() const;
    void rememberWindow();
    void saveSettings() {
        if (window) settings.save(settingsPath, game.log());
    }
    void applyVsync() { vsyncOn = SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) == 0 && settings.vsync; }
    Vec2 overlayScale() const {
        if (!window) return {1, 1};
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {ww > 0 ? float(dw) / float(ww) : 1.0f, wh > 0 ? float(dh) / float(wh) : 1.0f};
    }
    void shutdown();
};

Display::Display(Game& game) : impl_(std::make_unique<Impl>(*this, game)) {}

Display::~Display() { impl_->shutdown(); }

void Display::Impl::shutdown() {
    if (inputHook) game.removeHook(inputHook);
    if (renderHook) game.removeHook(renderHook);
    inputHook = renderHook = 0;
    if (window) {
        rememberWindow();
        saveSettings();
        if (grab) SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    if (gl) {
        SDL_GL_MakeCurrent(window, gl);
        releaseSceneTarget();
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        fontTexture = 0;
    }
    if (imgui) {
        ImGui::SetCurrentContext(imgui);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui);
        imgui = nullptr;
    }
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    gl = nullptr;
    window = nullptr;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
}

bool Display::Impl::createWindow(const char* title) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Antialiased, the scene has a target of its own and the window holds only the resolved
    // frame and the overlays: a depth buffer there would be a screenful of memory for nothing.
    windowDepth = settings.antialiasing <= 1;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, windowDepth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, windowDepth ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = settings.x.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    const int y = settings.y.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    window = SDL_CreateWindow(title, x, y, settings.width, settings.height, flags);
    if (!window) return false;
    gl = SDL_GL_CreateContext(window);
    if (!gl) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

bool Display::open(const char* title) {
    Impl& d = *impl_;
    if (d.game.headless()) return false;
    if (d.window) return true;
    Log& log = d.game.log();
    if (d.settingsPath.empty()) d.settingsPath = WindowSettings::defaultPath();
    d.settings = WindowSettings::load(d.settingsPath, log);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.error("display: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    d.videoStarted = true;
    if (!d.createWindow(title)) {
        log.error("display: cannot open a window with an OpenGL 3.3 core context: {}", SDL_GetError());
        d.shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(d.window, d.gl);
    if (epoxy_gl_version() < 33) {
        log.error("display: OpenGL {}.{} found, 3.3 needed", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        d.shutdown();
        return false;
    }
    d.applyVsync();
    if (d.settings.vsync && !d.vsyncOn) log.info("display: vsync is not available here; frames are paced by the clock");
    // The scene is drawn multisampled into a target of our own and resolved into the window:
    // multisampled window visuals are not offered everywhere (and Mesa's software rasteriser
    // under Xvfb drops samples of them).
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    d.samples = std::max(1, std::min(d.settings.antialiasing, static_cast<int>(maxSamples)));

    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(d.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        d.dpi = std::clamp(ddpi / 96.0f, 1.0f, 4.0f);
    d.dpi = std::max(d.dpi, d.overlayScale().x);

    IMGUI_CHECKVERSION();
    d.imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(d.imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the UI keeps no layout file of its own
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(d.dpi);
    ImGui_ImplSDL2_InitForOpenGL(d.window, d.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The backend uploads its atlas as RGBA, four bytes a texel: it is given the small built-in
    // font to make its objects with, and the game's own atlas goes up as one channel after it.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts->Clear();
    d.loadFonts();
    d.uploadFontAtlas();

    d.inputHook = d.game.addHook(Phase::Input, [&d] { d.pumpEvents(); });
    d.renderHook = d.game.addHook(Phase::Render, [&d] { d.renderFrame(); });
    const Vec2 px = size();
    d.prepareSceneTarget(int(px.x), int(px.y));  // the driver may round the sample count up
    log.info("display: {}x{} pixels, {}, {}x MSAA, DPI scale {:.2f}, vsync {}", int(px.x), int(px.y),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)), d.samples, d.dpi, d.vsyncOn ? "on" : "off");
    return true;
}

void Display::Impl::loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int style = 0; style < 2; ++style) {
        const std::filesystem::path file = std::filesystem::path(kFontDir) / files[style];
        fontData[style] = readFile(file);
        if (fontData[style].empty()) {
            game.log().warn("display: font {} is missing; using the built-in font", file.string());
            continue;
        }
        for (float px : kFontSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            // Sub-pixel placement shows on small text only; large glyphs are not worth the
            // atlas space twice over.
            cfg.OversampleH = px * dpi < kOversampledBelow ? 2 : 1;
            ImFont* f = io.Fonts->AddFontFromMemoryTTF(fontData[style].data(), static_cast<int>(fontData[style].size()),
                                                       px * dpi, &cfg);
            if (f) fonts[style].push_back({px * dpi, f});
        }
    }
    if (fonts[0].empty() && fonts[1].empty()) {
        ImFont* f = io.Fonts->AddFontDefault();
        fonts[0].push_back({13.0f, f});
    }
    for (int style = 0; style < 2; ++style)
        if (fonts[style].empty()) fonts[style] = fonts[1 - style];
    io.FontDefault = fonts[0].front().second;
}

void Display::Impl::uploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Read as the backend's white texels with the coverage in alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture)));
    io.Fonts->ClearTexData();  // the glyph boxes stay; the pixels live in the texture now
}

void Display::Impl::pumpEvents() {
    ImGui::SetCurrentContext(imgui);
    closeAsked = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        self.deliver(e);
    // A closed window sends both a window close and a quit: the game hears it once.
    if (closeAsked) self.closeRequested.raise();
}

void Display::Impl::windowKey(const SDL_Event& e) {
    if (e.key.repeat || !window) return;
    if (e.key.keysym.sym == SDLK_F11) {
        settings.fullscreen = !settings.fullscreen;
        SDL_SetWindowFullscreen(window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        saveSettings();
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
        showStats = !showStats;
    }
}

void Display::Impl::windowChange(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeAsked = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Released before anyone hears of the loss, so they all see a free mouse.
            if (grab) SDL_SetRelativeMouseMode(SDL_FALSE);
            grab = false;
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: rememberWindow(); break;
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

void Display::Impl::rememberWindow() {
    if (!window || settings.fullscreen) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    settings.width = std::max(320, w);
    settings.height = std::max(240, h);
    settings.x = x;
    settings.y = y;
}

void Display::Impl::renderFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (framesSeen > 0) {
        frameMs[static_cast<std::size_t>(frameIndex)] =
            std::chrono::duration<float, std::milli>(now - lastFrame).count();
        frameIndex = (frameIndex + 1) % kStatFrames;
    }
    ++framesSeen;
    lastFrame = now;

    SDL_GL_MakeCurrent(window, gl);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    prepareSceneTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    auto passes = scenePasses;
    std::stable_sort(passes.begin(), passes.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const auto& p : passes)
        p.fn(Vec2{float(w), float(h)});
    if (sceneFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ImGui::SetCurrentContext(imgui);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    auto painters = overlays;
    std::stable_sort(painters.begin(), painters.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    ImDrawList& background = *ImGui::GetBackgroundDrawList();
    for (const auto& p : painters)
        p.fn(background);
    if (showStats) drawFrameStats(*ImGui::GetForegroundDrawList());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    if (!captures.empty()) {
        const PixelImage img = readBack();
        auto pending = std::move(captures);
        captures.clear();
        for (auto& done : pending)
            done(img);
    }
    SDL_GL_SwapWindow(window);
}

void Display::Impl::prepareSceneTarget(int w, int h) {
    if ((samples <= 1 && windowDepth) || (sceneFbo && w == sceneW && h == sceneH)) return;
    releaseSceneTarget();
    if (w <= 0 || h <= 0) return;
    if (samples > 1 && !makeSceneTarget(w, h, samples)) {
        game.log().warn("display: no {}x multisampled target here; drawing without multisampling", samples);
        samples = 1;
    }
    if (samples <= 1 && !makeSceneTarget(w, h, 0)) {
        game.log().error("display: no target for the scene here; it is drawn without depth");
        return;
    }
    sceneW = w;
    sceneH = h;
}

/// Colour and depth of `sampleCount` samples (0 for plain single-sample buffers); false, with
/// nothing left behind, when the driver cannot draw into them.
bool Display::Impl::makeSceneTarget(int w, int h, int sampleCount) {
    glGenFramebuffers(1, &sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, w, h);
    GLint made = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        releaseSceneTarget();
        return false;
    }
    samples = std::max(1, static_cast<int>(made));
    return true;
}

void Display::Impl::releaseSceneTarget() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneW = sceneH = 0;
}

PixelImage Display::Impl::readBack() const {
    PixelImage img;
    SDL_GL_GetDrawableSize(window, &img.width, &img.height);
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

void Display::Impl::drawFrameStats(ImDrawList& dl) {
    const int n = std::min(framesSeen - 1, kStatFrames);
    float sum = 0, worst = 0;
    for (int i = 0; i < n; ++i) {
        sum += frameMs[static_cast<std::size_t>(i)];
        worst = std::max(worst, frameMs[static_cast<std::size_t>(i)]);
    }
    const float avg = n > 0 ? sum / float(n) : 0;
    const float s = dpi;
    const ImVec2 at{10 * s, 10 * s};
    const ImVec2 box{250 * s, 92 * s};
    dl.AddRectFilled(at, {at.x + box.x, at.y + box.y}, IM_COL32(0, 0, 0, 170), 6 * s);
    char text[160];
    const Renderer* r = game.findSlot<Renderer>();
    std::snprintf(text, sizeof text, "%.2f ms  (%.0f fps)  worst %.1f\n%d draws  %d tris", avg,
                  avg > 0 ? 1000.0 / double(avg) : 0.0, double(worst), r ? r->stats().drawCalls : 0,
                  r ? r->stats().triangles : 0);
    ImFont* f = fonts[0].front().second;
    dl.AddText(f, 16 * s, {at.x + 8 * s, at.y + 6 * s}, IM_COL32(255, 255, 255, 255), text);
    // The last frames as bars; the line is the 60 Hz budget.
    const float graphTop = at.y + 50 * s, graphH = 34 * s, barW = (box.x - 16 * s) / float(kStatFrames);
    const float budgetY = graphTop + graphH - graphH * (16.7f / 33.3f);
    for (int i = 0; i < n; ++i) {
        const int idx = (frameIndex + kStatFrames - n + i) % kStatFrames;
        const float ms = frameMs[static_cast<std::size_t>(idx)];
        const float hgt = std::min(1.0f, ms / 33.3f) * graphH;
        const float x = at.x + 8 * s + barW * float(i);
        dl.AddRectFilled({x, graphTop + graphH - hgt}, {x + barW, graphTop + graphH},
                         ms > 16.7f ? IM_COL32(255, 120, 80, 255) : IM_COL32(120, 230, 140, 255));
    }
    dl.AddLine({at.x + 8 * s, budgetY}, {at.x + box.x - 8 * s, budgetY}, IM_COL32(255, 255, 255, 120));
}

bool Display::windowed() const { return impl_->window != nullptr; }

Vec2 Display::size() const {
    if (!impl_->window) return impl_->virtualSize;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

void Display::setVirtualSize(Vec2 pixels) {
    if (pixels.x >= 1 && pixels.y >= 1) impl_->virtualSize = pixels;
}

void Display::setWindowSize(int width, int height) {
    if (!impl_->window || width < 1 || height < 1) return;
    SDL_SetWindowSize(impl_->window, width, height);
    impl_->rememberWindow();
}

float Display::dpiScale() const { return impl_->dpi; }

float Display::pointerScale() const { return impl_->overlayScale().x; }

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

Vec2 Display::toOverlay(Vec2 screenPoint) const {
    const Vec2 k = impl_->overlayScale();
    return {screenPoint.x / k.x, (size().y - screenPoint.y) / k.y};
}

Vec2 Display::fromOverlay(Vec2 overlayPoint) const {
    const Vec2 k = impl_->overlayScale();
    return {overlayPoint.x * k.x, size().y - overlayPoint.y * k.y};
}

ImFont* Display::font(FontStyle style, float pixelSize) const {
    const auto& list = impl_->fonts[style == FontStyle::Bold ? 1 : 0];
    if (list.empty()) return nullptr;
    for (const auto& [px, f] : list)
        if (px >= pixelSize) return f;
    return list.back().second;
}

bool Display::fullscreen() const { return impl_->settings.fullscreen; }

void Display::setFullscreen(bool on) {
    Impl& d = *impl_;
    if (!d.window || d.settings.fullscreen == on) return;
    if (!on)
        d.settings.fullscreen = false;
    else
        d.rememberWindow();
    d.settings.fullscreen = on;
    SDL_SetWindowFullscreen(d.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    d.saveSettings();
}

bool Display::vsync() const { return impl_->vsyncOn; }

void Display::setVsync(bool on) {
    Impl& d = *impl_;
    d.settings.vsync = on;
    if (!d.window) return;
    SDL_GL_MakeCurrent(d.window, d.gl);
    d.applyVsync();
    d.saveSettings();
}

void Display::setMouseGrab(bool on) {
    Impl& d = *impl_;
    if (!d.window || d.grab == on) return;
    d.grab = SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0 && on;
}

bool Display::mouseGrabbed() const { return impl_->grab; }

void Display::setFrameStatsVisible(bool on) { impl_->showStats = on; }
bool Display::frameStatsVisible() const { return impl_->showStats; }

void Display::captureNextFrame(std::function<void(const PixelImage&)> done) {
    if (impl_->window) impl_->captures.push_back(std::move(done));
}

void Display::saveScreenshot(std::filesystem::path file, std::function<void(bool)> done) {
    Log& log = impl_->game.log();
    captureNextFrame([file = std::move(file), done = std::move(done), &log](const PixelImage& img) {
        const bool ok = img.writePng(file);
        if (!ok) log.warn("screenshot: cannot write {}", file.string());
        if (done) done(ok);
    });
}

void Display::setSettingsPath(std::filesystem::path file) { impl_->settingsPath = std::move(file); }

void Display::makeCurrent() {
    if (impl_->window) SDL_GL_MakeCurrent(impl_->window, impl_->gl);
}

}  // namespace platform
