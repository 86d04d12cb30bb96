#include "platform/render/FontAtlas.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace platform::detail {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr std::array<float, 6> kFontSizes = {16, 24, 36, 54, 80, 120};  // pixels at a DPI scale of 1
constexpr std::array<const char*, 2> kFaceFiles = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};  // by style
constexpr float kOversampledBelow = 54;  // pixels; smaller glyphs are rasterised at twice the width
// Every text the game shows is printable ASCII; the Latin-1 letters would double the atlas.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x007E, 0};

std::vector<char> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

FontAtlas::FontAtlas(Log& log) : log_(log) {}

FontAtlas::~FontAtlas() { waitBuilt(); }

void FontAtlas::waitBuilt() {
    if (building_.joinable()) building_.join();
}

void FontAtlas::buildAhead(float dpi) {
    waitBuilt();
    building_ = std::thread([this, dpi] { build(dpi); });
}

/// Every face at every size, at `dpi` times their size, rasterised into a new atlas; the built-in
/// font stands in when no face can be read. Its logging waits for build()'s caller.
void FontAtlas::build(float dpi) {
    for (auto& list : fonts_)
        list.clear();
    outlines_.clear();
    atlas_ = std::make_unique<ImFontAtlas>();
    builtDpi_ = dpi;
    ImFontAtlas& atlas = *atlas_;
    for (int style = 0; style < 2; ++style) {
        const std::filesystem::path file = std::filesystem::path(kFontDir) / kFaceFiles[style];
        data_[style] = readFile(file);
        if (data_[style].empty()) continue;
        for (float px : kFontSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            // Sub-pixel placement shows on small text only; large glyphs are not worth the
            // atlas space twice over.
            cfg.OversampleH = px * dpi < kOversampledBelow ? 2 : 1;
            cfg.GlyphRanges = kGlyphRanges;
            ImFont* f =
                atlas.AddFontFromMemoryTTF(data_[style].data(), static_cast<int>(data_[style].size()), px * dpi, &cfg);
            if (f) fonts_[style].push_back({px * dpi, f});
        }
    }
    if (fonts_[0].empty() && fonts_[1].empty()) {
        ImFont* f = atlas.AddFontDefault();
        fonts_[0].push_back({13.0f, f});
    }
    for (int style = 0; style < 2; ++style)
        if (fonts_[style].empty()) fonts_[style] = fonts_[1 - style];
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas.Build();
    // Only the bold face is outlined: every outlined label is bold.
    outlines_.bake(atlas, [&] {
        std::vector<ImFont*> bold;
        for (const auto& [px, f] : fonts_[1])
            bold.push_back(f);
        return bold;
    }());
}

void FontAtlas::install(float dpi) {
    waitBuilt();
    if (!atlas_ || builtDpi_ != dpi) build(dpi);
    for (int style = 0; style < 2; ++style)
        if (data_[style].empty())
            log_.warn("display: font {} is missing; using the built-in font",
                      (std::filesystem::path(kFontDir) / kFaceFiles[style]).string());
    // The context's own atlas held only the backend's default font; ours takes its place.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.FontAtlasOwnedByContext) IM_DELETE(g.IO.Fonts);
    g.FontAtlasOwnedByContext = false;
    g.IO.Fonts = atlas_.get();
    g.IO.FontDefault = fonts_[0].front().second;
    upload();
}

void FontAtlas::upload() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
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
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_)));
    io.Fonts->ClearTexData();  // the glyph boxes stay; the pixels live in the texture now
    // The atlas took a copy of a face's file for every size it was added at (twelve in all,
    // some 9 MB); the glyphs are rasterised, so neither those copies nor ours are read again.
    for (ImFontConfig& cfg : io.Fonts->ConfigData)
        if (cfg.FontData && cfg.FontDataOwnedByAtlas) {
            ImGui::MemFree(cfg.FontData);
            cfg.FontData = nullptr;
            cfg.FontDataSize = 0;
        }
    for (auto& face : data_)
        std::vector<char>().swap(face);
}

void FontAtlas::release() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
}

ImFont* FontAtlas::outline(const ImFont* fill) const { return outlines_.twinOf(fill); }

ImFont* FontAtlas::font(FontStyle style, float pixelSize) const {
    const auto& list = fonts_[style == FontStyle::Bold ? 1 : 0];
    if (list.empty()) return nullptr;
    for (const auto& [px, f] : list)
        if (px >= pixelSize) return f;
    return list.back().second;
}

}  // namespace platform::detail
