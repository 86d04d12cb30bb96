// Frame time of a match-sized scene with its UI, windowed at 1280 x 720 (run it under
// xvfb-run on a machine without a desktop). Reported as the median frame and its share of
// the 60 Hz budget of 16.7 ms.

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/Game.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

// Fills the game with the scene and hands the fan mesh back through `cone`, because the benchmark
// reshapes that same mesh on each frame.
void buildScene(Game& game, std::shared_ptr<Mesh>& cone) {
    SceneObject& cam = game.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 14, -18});
    cam.transform().lookAt({0, 0, 2});
    cam.addComponent<Camera>();
    game.createObject("Light").addComponent<Light>().transform().setEulerAngles({50, -30, 0});
    game.createObject("Ground").addComponent<MeshRenderer>(meshes::plane(60, 60, 4),
                                                           Material::make({0.78f, 0.86f, 0.62f, 1}));

    // 60 objects: walls and crates, and characters of two parts with outlines and shadows.
    const auto crate = meshes::roundedBox({1.5f, 1.2f, 1.5f}, 0.12f);
    // Body and head meshes are made once and shared by all 20 characters.
    const auto body = meshes::capsule(0.35f, 1.1f);
    const auto head = meshes::sphere(0.3f);
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = game.createObject("crate");
        // Eight columns by five rows: x runs from -10.5 to 10.5 and z from -6 to 10. The height
        // 0.6 is half the box's 1.2.
        o.transform().setPosition({float(i % 8) * 3.0f - 10.5f, 0.6f, float(i / 8) * 4.0f - 6.0f});
        o.addComponent<MeshRenderer>(crate, Material::make({0.95f, 0.93f, 0.88f, 1}));
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject& c = game.createObject("character");
        // Rows at z -4, 0, 4 and 8 fall midway between the crate rows, so characters don't stand
        // inside crates.
        c.transform().setPosition({float(i % 5) * 4.0f - 8.0f + 1.5f, 0, float(i / 5) * 4.0f - 4.0f});
        c.addComponent<BlobShadow>();
        c.addComponent<Outline>();
        // One material per character, shared by its two parts. The tint stays in range: at i = 19
        // red is 0.97 and blue 0.52.
        const auto skin = Material::make({0.4f + 0.03f * float(i), 0.7f, 0.9f - 0.02f * float(i), 1});
        SceneObject& b = game.createObject("body", &c);
        b.transform().setLocalPosition({0, 0.75f, 0});
        b.addComponent<MeshRenderer>(body, skin);
        SceneObject& h = game.createObject("head", &c);
        h.transform().setLocalPosition({0, 1.55f, 0});
        h.addComponent<MeshRenderer>(head, skin);
    }
    SceneObject& fov = game.createObject("FieldOfView");
    // Lifted slightly so the fan doesn't share the ground's plane and flicker against it.
    fov.transform().setPosition({0, 0.02f, -6});
    cone = meshes::fan(8.0f, 60.0f, 60);
    fov.addComponent<MeshRenderer>(cone, Material::makeTransparent({0.35f, 0.5f, 1.0f, 0.45f})).sortingOrder = 1;

    // The in-match UI: a few dozen panels, dots and labels.
    Display& display = game.slot<Display>();
    // The callback outlives this function; its captured reference is to the game's display, not to
    // a local.
    display.addOverlay(0, [&display](ImDrawList& dl) {
        ImFont* bold = display.font(FontStyle::Bold, 36);
        ImFont* regular = display.font(FontStyle::Regular, 24);
        for (int i = 0; i < 36; ++i) {
            const float x = 20.0f + float(i % 12) * 100.0f, y = 20.0f + float(i / 12) * 60.0f;
            dl.AddRectFilled({x, y}, {x + 90, y + 50}, IM_COL32(255, 255, 255, 180), 10);
        }
        // One buffer serves all labels, since AddText turns the text into vertices before
        // returning. The longest label is 17 characters.
        char text[32];
        for (int i = 0; i < 30; ++i) {
            std::snprintf(text, sizeof text, "Worker %02d  caught", i);
            // Every third label, the first column, is bold at 34; the others are regular at 22.
            dl.AddText(i % 3 ? regular : bold, i % 3 ? 22.0f : 34.0f,
                       {40.0f + float(i % 3) * 400.0f, 220.0f + float(i / 3) * 45.0f}, IM_COL32(30, 40, 90, 255), text);
        }
    });
}

void BM_RenderMatchFrame(benchmark::State& state) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) {
        state.SkipWithError("needs a display: run under xvfb-run (DISPLAY is not set)");
        // After SkipWithError this loop ends without running an iteration.
        for (auto _ : state) {}
        return;
    }
    GameOptions o;
    o.logToConsole = false;
    o.headless = false;
    Game game(o);
    Display& display = game.slot<Display>();
    display.setSettingsPath(std::filesystem::temp_directory_path() / "grubble-bench-render-settings.json");
    if (!display.open("bench")) {
        state.SkipWithError("cannot open a window");
        for (auto _ : state) {}
        return;
    }
    // With vsync on, a step would wait for the screen's refresh and the median would show that
    // interval instead of the frame's cost.
    display.setVsync(false);
    display.setWindowSize(1280, 720);
    game.slot<Renderer>();
    std::shared_ptr<Mesh> cone;
    buildScene(game, cone);
    for (int i = 0; i < 5; ++i)
        game.step(1.0f / 60.0f);  // uploads, font atlas

    std::vector<double> ms;
    // A copy of the unscaled shape. Scaling the live vertices instead would compound the factor
    // and shrink the fan towards nothing.
    std::vector<Vec3> rim = cone->vertices();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The cone's rim moves every frame, as the walls clip it.
        const float k = 0.8f + 0.2f * std::sin(float(ms.size()) * 0.1f);
        // The factor swings between 0.6 and 1.0, starting at 0.8; vertex 0 keeps its place. This
        // copying and scaling counts towards the frame's time.
        std::vector<Vec3> v = rim;
        for (std::size_t i = 1; i < v.size(); ++i)
            v[i] *= k;
        cone->setVertices(std::move(v));
        // Has to follow setVertices, so that the bounds match the new shape.
        cone->recalculateBounds();
        game.step(1.0f / 60.0f);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Sorting loses the frame order, so it waits until the loop is done. With 300 samples the
    // median taken is index 150, the upper of the middle two.
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    const Vec2 size = display.size();
    state.counters["median_ms"] = median;
    // A median of 5 ms gives about 30.
    state.counters["budget_share_pct"] = median / 16.667 * 100.0;
    state.counters["draw_calls"] = game.slot<Renderer>().stats().drawCalls;
    // The size the display reports, which shows whether the requested 1280 x 720 was granted.
    state.counters["pixels_w"] = size.x;
    state.counters["pixels_h"] = size.y;
}
// A fixed count keeps runs comparable: 300 frames cover nearly five swings of the fan, at about 63
// frames each.
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
