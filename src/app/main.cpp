// grubble: the game's entry point.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <imgui.h>

#include "app/CommandLine.h"
#include "platform/core/Game.h"
#include "platform/prefs/DataDir.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"

namespace {

using namespace platform;

// A steady clock's tick count changes from one moment to the next, so runs without a given seed
// differ; its value is no calendar time.
std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// ---- the placeholder of SampleScene until the match scene is built: a small yard with
// hiders, a seeker and its cone, so the window shows every piece of the renderer ----

// Sweeps the cone's rim in and out as the walls of a level would clip it.
struct PreviewCone : Behaviour<PreviewCone> {
    std::shared_ptr<Mesh> mesh;
    float range = 6.0f;
    // Rewrites the fan in place every frame. The mesh must be set before the first update, and
    // since the renderer shares it, the new vertices show without being passed on.
    void update() {
        std::vector<Vec3> v = mesh->vertices();
        const float t = static_cast<float>(game().time().time);
        // Vertex 0 is the fan's tip and stays put; it has no direction to normalise.
        for (std::size_t i = 1; i < v.size(); ++i) {
            const Vec3 dir = math::normalize(v[i]);
            // The factor runs from 0.76 to 1, so with a range of 6 the rim moves between 4.56 and
            // 6. The small phase step per vertex makes it a wave along the rim. Only the direction
            // is taken from the old vertex, so the lengths do not shrink from frame to frame.
            const float clip = 0.88f + 0.12f * std::sin(t * 1.5f + float(i) * 0.08f);
            v[i] = dir * range * clip;
        }
        mesh->setVertices(std::move(v));
        mesh->recalculateBounds();
        transform().setLocalEulerAngles({0, std::sin(t * 0.6f) * 35.0f, 0});
    }
};

// The root stands on the ground at the given point and carries the shadow; the visible parts hang
// under a model child. All heights scale with s, so a hider's head centre is at 1.55 and a
// seeker's at 1.4 * 1.55 = 2.17.
SceneObject& character(Game& game, const char* name, Vec3 at, Color skin, bool seeker) {
    SceneObject& root = game.createObject(name);
    root.transform().setPosition(at);
    root.addComponent<BlobShadow>().radius = seeker ? 0.8f : 0.55f;
    SceneObject& model = game.createObject("model", &root);
    const float s = seeker ? 1.4f : 1.0f;
    auto mat = Material::make(skin);
    SceneObject& body = game.createObject("body", &model);
    body.transform().setLocalPosition({0, 0.75f * s, 0});
    body.addComponent<MeshRenderer>(meshes::capsule(0.35f * s, 1.1f * s), mat);
    SceneObject& head = game.createObject("head", &model);
    head.transform().setLocalPosition({0, 1.55f * s, 0});
    head.addComponent<MeshRenderer>(meshes::sphere(0.3f * s), mat);
    SceneObject& eyes = game.createObject("eyes", &head);
    eyes.transform().setLocalPosition({0, 0.05f * s, 0.24f * s});
    eyes.addComponent<MeshRenderer>(meshes::roundedBox(Vec3{0.36f, 0.1f, 0.1f} * s, 0.04f),
                                    Material::makeUnlit({0.1f, 0.1f, 0.15f, 1}));
    model.addComponent<Outline>();
    return root;
}

void buildPreviewScene(Game& game) {
    SceneObject& sun = game.createObject("Directional Light");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>();

    SceneObject& cam = game.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    SceneObject& shot = game.createObject("CM overview");
    shot.transform().setPosition({0, 11, -13});
    shot.transform().setEulerAngles({40, 0, 0});
    shot.addComponent<VirtualCamera>();

    SceneObject& ground = game.createObject("Ground");
    ground.addComponent<MeshRenderer>(meshes::plane(40, 40, 4), Material::make({0.78f, 0.86f, 0.62f, 1}));
    const auto wall = Material::make({0.95f, 0.93f, 0.88f, 1});
    // Each pair is centre, then size. The centre's height is half the size's height, so every
    // block stands on the ground: 0.6 of 1.2, 0.75 of 1.5, 0.5 of 1.
    const Vec3 walls[][2] = {{{0, 0.6f, 8}, {16, 1.2f, 0.5f}}, {{-8, 0.6f, 2}, {0.5f, 1.2f, 12}}, {{8, 0.6f, 2}, {0.5f, 1.2f, 12}},
                             {{-3, 0.75f, 3}, {2, 1.5f, 2}}, {{4, 0.5f, -1}, {1.5f, 1.0f, 3}}};
    for (const auto& w : walls) {
        SceneObject& o = game.createObject("Wall");
        o.transform().setPosition(w[0]);
        o.addComponent<MeshRenderer>(meshes::roundedBox(w[1], 0.12f), wall);
    }
    SceneObject& tower = game.createObject("Tower");
    tower.transform().setPosition({5.5f, 2, 6});
    tower.addComponent<MeshRenderer>(meshes::cylinder(0.9f, 4), Material::make({0.98f, 0.55f, 0.35f, 1}));

    const Color skins[] = {{0.98f, 0.82f, 0.25f, 1}, {0.4f, 0.8f, 0.95f, 1}, {0.95f, 0.5f, 0.7f, 1}, {0.6f, 0.9f, 0.5f, 1}};
    const Vec3 spots[] = {{-5, 0, 5}, {-1, 0, 6}, {2, 0, 2}, {6, 0, 0}};
    for (int i = 0; i < 4; ++i) character(game, "Worker", spots[i], skins[i], false);

    SceneObject& grubble = character(game, "Grubble", {-1.5f, 0, -2}, {0.3f, 0.45f, 0.95f, 1}, true);
    SceneObject& cone = game.createObject("FieldOfView", &grubble);
    // Raised by 0.02 so the flat cone does not lie in the ground's own plane, where the two would
    // flicker.
    cone.transform().setLocalPosition({0, 0.02f, 0});
    auto fan = meshes::fan(6.0f, 60.0f, 60);
    auto& coneRenderer = cone.addComponent<MeshRenderer>(fan, Material::makeTransparent({0.35f, 0.5f, 1.0f, 0.45f}));
    coneRenderer.sortingOrder = 1;
    // The component gets the same mesh the renderer draws, not a copy. The fan's radius of 6
    // equals the component's default range; with another one the first update would resize the
    // cone.
    cone.addComponent<PreviewCone>().mesh = fan;

    SceneObject& sparkle = game.createObject("Gold", nullptr);
    sparkle.transform().setPosition({2, 0.3f, -3});
    sparkle.addComponent<MeshRenderer>(meshes::cylinder(0.3f, 0.08f), Material::make({1.0f, 0.82f, 0.2f, 1}))
        .material->emissive = {0.25f, 0.18f, 0.0f, 1};
    auto& fx = sparkle.addComponent<ParticleEffect>();
    fx.looping = true;
    fx.rateOverTime = 25;
    fx.startColor = {1.0f, 0.9f, 0.4f, 1};
    fx.gravity = {0, -1.0f, 0};
    fx.startSize = {0.08f, 0.16f};
    fx.additive = true;
    fx.play();

    Display& display = game.slot<Display>();
    // The overlay keeps a reference to the display, so it must not outlive it. Sizes and positions
    // are multiplied by the DPI scale to keep the label's proportions.
    display.addOverlay(0, [&display](ImDrawList& dl) {
        ImFont* font = display.font(FontStyle::Bold, 36);
        const float s = display.dpiScale();
        dl.AddRectFilled({16 * s, 16 * s}, {300 * s, 64 * s}, IM_COL32(255, 255, 255, 200), 12 * s);
        dl.AddText(font, 32 * s, {30 * s, 22 * s}, IM_COL32(40, 60, 140, 255), "LEVEL 1");
    });
}

// Steps an empty scene at a fixed step with no window and no waiting, so it runs as fast as the
// machine allows. By default that is 600 steps of 1/60 s, about 10 s of game time, unless
// something asks to quit earlier.
int runHeadless(const app::CommandLine& cl) {
    platform::GameOptions options;
    // A separate flag tells whether a seed was given, so 0 is a usable seed.
    options.seed = cl.seedGiven ? cl.seed : seedFromClock();
    options.headless = true;
    options.dataDir = platform::resolveDataDir(cl.dataDir);
    platform::Game game(options);
    game.scenes().add("SampleScene", [](platform::Game&) {});
    game.scenes().load("SampleScene");
    const std::uint64_t frames = cl.frames.value_or(600);
    const float dt = cl.fixedDt.value_or(1.0f / 60.0f);
    for (std::uint64_t i = 0; i < frames && !game.quitRequested(); ++i) game.step(dt);
    std::printf("grubble: ran %llu frames (%.2f s of game time) in scene %s\n",
                static_cast<unsigned long long>(game.time().frameCount), game.time().time,
                game.scenes().activeScene().c_str());
    return 0;
}

// The windowed loop: the game's frame drives everything; the wall clock only sizes the frame
// (clamped so a stall never becomes a leap), unless --fixed-dt asks for a fixed step.
int runWindowed(const app::CommandLine& cl) {
    platform::GameOptions options;
    options.seed = cl.seedGiven ? cl.seed : seedFromClock();
    options.headless = false;
    options.dataDir = platform::resolveDataDir(cl.dataDir);
    platform::Game game(options);
    platform::Display& display = game.slot<platform::Display>();
    // Nothing can be drawn without a window. A failed screenshot run exits with 2 here, the same
    // code main gives when no display is set.
    if (!display.open("Grubble")) {
        std::fputs("grubble: cannot open a window (see the log); try --headless\n", stderr);
        return cl.screenshot ? 2 : 1;
    }
    game.slot<platform::Renderer>();
    // Closing the window only raises the quit request; the loop ends after the current frame has
    // finished.
    display.closeRequested.add([&game] { game.requestQuit(); });
    game.scenes().add("SampleScene", buildPreviewScene);
    game.scenes().load("SampleScene");

    const std::uint64_t frames = cl.frames.value_or(cl.screenshot ? 1 : 0);  // 0: until the window closes
    int status = 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (std::uint64_t i = 0; !game.quitRequested() && (frames == 0 || i < frames); ++i) {
        // Asked for before the last step, since no step follows it. With the default of one frame
        // that is i = 0. The callback holds status by reference, and status is read only after the
        // loop.
        if (cl.screenshot && i + 1 == frames)
            display.saveScreenshot(*cl.screenshot, [&status, &cl](bool ok) {
                if (ok) std::printf("grubble: wrote %s\n", cl.screenshot->c_str());
                else status = 1;
            });
        // Read before the step, so the sleep below counts the step's own time: after 5 ms of work
        // about 11.7 ms remain.
        const auto now = Clock::now();
        const float wall = std::chrono::duration<float>(now - last).count();
        last = now;
        // A 2 s stall becomes a step of 0.1 s; a given fixed step bypasses both the clock and the
        // clamp.
        game.step(cl.fixedDt.value_or(std::clamp(wall, 0.0f, 0.1f)));
        // Without vsync an interactive run would spin; pace it to about 60 frames a second.
        if (!display.vsync() && frames == 0) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
    }
    if (status != 0) std::fprintf(stderr, "grubble: cannot write the screenshot %s\n", cl.screenshot->c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.out.empty()) std::fputs(parsed.out.c_str(), stdout);
    if (!parsed.err.empty()) std::fputs(parsed.err.c_str(), stderr);
    // No options means there is nothing to play, and the parser's exit code ends the program; its
    // texts have been printed by then.
    if (!parsed.options) return parsed.exitCode;
    const app::CommandLine& cl = *parsed.options;
    if (cl.headless && !cl.screenshot) return runHeadless(cl);
    if (cl.headless) {
        // A screenshot needs a renderer: use the display if there is one.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            std::fputs("grubble: --screenshot needs a display (DISPLAY is not set; run under xvfb-run)\n", stderr);
            return 2;
        }
    }
    // Headless runs asking for a screenshot come here as well and get a real window, as
    // runWindowed turns the headless option off.
    return runWindowed(cl);
}
