// Every screen laid out at every window size the game supports, at one and two pixels per
// point: the layout is walked as the UI system builds it, whatever the screens hold, and
// nothing drawn may leave the window, no text may spill out of its box, no two texts or
// controls may lie on each other, and nothing live may sit under the banner. The rectangles
// are the UI's own; text is measured with the game's font.

#include <gtest/gtest.h>
#include <imgui.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "devtools/shot/ShotScene.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/Purchases.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "services/Ads.h"
#include "shop/ShopScreen.h"

using namespace platform;

namespace {

constexpr float kSlack = 1.0f;      // [px] rounding of the layout
constexpr float kFocusRing = 6.0f;  // how far the focus ring reaches past its control [reference units]

/// The game's two faces, measured on the CPU (no window needed).
class Fonts {
public:
    Fonts() {
        const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
        regular_ = atlas_.AddFontFromFileTTF((dir / "DejaVuSans.ttf").c_str(), 64);
        bold_ = atlas_.AddFontFromFileTTF((dir / "DejaVuSans-Bold.ttf").c_str(), 64);
        atlas_.Build();
    }
    bool loaded() const { return regular_ && bold_; }
    /// The size of the text block as UiPainter sets it, for a font of `px` pixels.
    Vec2 measure(const std::string& text, float px, bool bold) const {
        ImFont* f = bold ? bold_ : regular_;
        float w = 0;
        int lines = 0;
        for (std::size_t start = 0;; ++lines) {
            const std::size_t nl = text.find('\n', start);
            const std::string_view line = std::string_view(text).substr(start, nl - start);
            w = std::max(w, f->CalcTextSizeA(px, 1e30f, 0, line.data(), line.data() + line.size()).x);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return {w, px * 1.15f * float(lines + 1) - 0.15f * px};
    }

private:
    ImFontAtlas atlas_;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

bool inside(const Rect& r, const Rect& within) {
    return r.min.x >= within.min.x - kSlack && r.min.y >= within.min.y - kSlack && r.max.x <= within.max.x + kSlack &&
           r.max.y <= within.max.y + kSlack;
}

bool overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 2 * kSlack && h > 2 * kSlack;
}

bool under(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::string describe(const Rect& r) {
    return fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", r.min.x, r.min.y, r.max.x, r.max.y);
}

std::string path(const SceneObject& o) {
    std::string p = o.name();
    for (const SceneObject* up = o.parent(); up; up = up->parent())
        p = up->name() + "/" + p;
    return p;
}

template <class T> const T* live(const SceneObject& o) {
    const T* c = o.getComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

/// Something a player reads or presses: a text's own extent, or a control's rectangle.
struct Content {
    const SceneObject* object;
    Rect rect;
    bool text;
};

/// Every fault of the layout now on a screen of `screen` pixels.
std::vector<std::string> layoutFaults(Game& game, const Fonts& fonts) {
    UiSystem& ui = game.slot<UiSystem>();
    const Vec2 screen = ui.screenSize();
    const Rect window{Vec2{0}, screen};
    std::vector<UiSystem::Node> nodes;
    ui.collect(nodes);

    // A full-screen surface that takes presses (a popup's backdrop) hides what is drawn before it.
    std::size_t firstLive = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (const Image* img = live<Image>(*nodes[i].object);
            img && img->raycastTarget && inside(window, nodes[i].frame.screenBounds()))
            firstLive = i;

    std::vector<std::string> faults;
    std::vector<Content> content;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const SceneObject& o = *nodes[i].object;
        const UiFrame& f = nodes[i].frame;
        const Rect bounds = f.screenBounds();
        const Image* img = live<Image>(o);
        const TextLabel* txt = live<TextLabel>(o);
        const bool drawn = (img && img->sprite.kind != Sprite::Kind::None && img->color.a > 0) ||
                           (txt && !txt->text.empty() && txt->color.a > 0) || live<Slider>(o);
        if (drawn && !inside(bounds, window))
            faults.push_back(fmt::format("{} leaves the window: {}", path(o), describe(bounds)));
        if (i < firstLive) continue;
        if (txt && !txt->text.empty() && txt->color.a > 0) {
            const float px = txt->fontSize * f.scale * f.toScreen.uniformScale();
            const Vec2 size = fonts.measure(txt->text, px, txt->bold);
            if (size.x > bounds.width() + kSlack || size.y > bounds.height() * 1.2f + kSlack)
                faults.push_back(fmt::format("{}: \"{}\" ({:.0f}x{:.0f}) spills out of its box {}", path(o), txt->text,
                                             size.x, size.y, describe(bounds)));
            const Vec2 a = alignFactor(txt->alignment);
            const Vec2 min = bounds.min + (bounds.size() - glm::min(size, bounds.size())) * a;
            content.push_back({&o, {min, min + glm::min(size, bounds.size())}, true});
        }
        for (int c = 0; c < o.componentCount(); ++c)
            if (auto* w = componentCast<Widget>(&o.component(c)); w && w->isActiveAndEnabled() && w->focusable()) {
                content.push_back({&o, bounds, false});
                // The keyboard's focus ring, drawn round the control, shows whole too.
                const Rect ring{bounds.min - Vec2{kFocusRing * f.scale}, bounds.max + Vec2{kFocusRing * f.scale}};
                if (!inside(ring, window))
                    faults.push_back(path(o) + "'s focus ring leaves the window: " + describe(ring));
            }
    }

    for (std::size_t i = 0; i < content.size(); ++i)
        for (std::size_t j = i + 1; j < content.size(); ++j) {
            const Content &a = content[i], &b = content[j];
            // A caption inside its button, or a label on its control, belongs to it.
            if (under(a.object, b.object) || under(b.object, a.object)) continue;
            if (!a.text && !b.text) {
                if (overlap(a.rect, b.rect))
                    faults.push_back(fmt::format("{} and {} overlap", path(*a.object), path(*b.object)));
                continue;
            }
            // Text may sit on a control only as its caption (inside it, drawn after it).
            if ((a.text != b.text) && overlap(a.rect, b.rect)) {
                const Content& ctl = a.text ? b : a;
                const Content& label = a.text ? a : b;
                if (under(label.object, ctl.object->parent()) && inside(label.rect, ctl.rect)) continue;
            }
            if (overlap(a.rect, b.rect))
                faults.push_back(fmt::format("{} {} and {} {} overlap", path(*a.object), describe(a.rect),
                                             path(*b.object), describe(b.rect)));
        }

    // The banner is drawn over the UI: nothing the player reads or presses may lie under it.
    if (const Ads* ads = Ads::instance(game); ads && game.slot<AdNetwork>().bannerHeld(ads->bannerAdUnitId)) {
        const ScreenRect b = AdNetwork::bannerRect(ads->bannerPosition, screen);
        const Rect banner{{b.min.x, screen.y - b.max.y}, {b.max.x, screen.y - b.min.y}};
        for (const Content& c : content)
            if (overlap(c.rect, banner)) faults.push_back(fmt::format("{} is under the banner", path(*c.object)));
    }

    // The SDK's own overlays: their buttons on the screen and apart.
    const auto toUi = [&](const ScreenRect& r) {
        return Rect{{r.min.x, screen.y - r.max.y}, {r.max.x, screen.y - r.min.y}};
    };
    if (game.slot<Purchases>().dialogShowing()) {
        const Rect panel = toUi(Purchases::panelRect(screen)), buy = toUi(Purchases::buyButtonRect(screen)),
                   cancel = toUi(Purchases::cancelButtonRect(screen));
        if (!inside(panel, window)) faults.push_back("the purchase dialog leaves the window: " + describe(panel));
        if (!inside(buy, panel) || !inside(cancel, panel)) faults.push_back("a purchase button leaves its dialog");
        if (overlap(buy, cancel)) faults.push_back("the purchase buttons overlap");
    }
    if (game.slot<AdNetwork>().overlayShowing()) {
        const Rect close = toUi(AdOverlay::closeButtonRect(screen));
        if (!inside(close, window)) faults.push_back("the ad's close button leaves the window: " + describe(close));
    }
    return faults;
}

/// A headless game driven to the moment `shot` (a --shot-scene name), with the banner and
/// rewarded videos filling and no interstitial over the result screens.
struct Moment {
    explicit Moment(const std::string& shot) : game(options()) {
        AdNetworkConfig ads = game.slot<AdNetwork>().config();
        ads.rewarded.fillRate = 1;
        ads.banner.fillRate = 1;
        ads.interstitial.fillRate = 0;  // the result screens themselves, not an ad over them
        game.slot<AdNetwork>().setConfig(ads);
        game.slot<NetworkReachability>().setSource([] {
            return std::vector<NetworkInterface>{{"eth0", true, true, false}};
        });
        auto& s = game.createObject("ShotScene").addComponent<app::ShotScene>();
        s.choose(shot);
        app::registerScenes(game);
        game.scenes().load("Startup");
        for (int i = 0; i < 2000 && !s.ready; ++i)
            game.step(1.0f / 30);
        ready = s.ready;
    }
    /// A second look at the same moment, once `then` has changed it.
    void lookAgain(const std::function<void(Game&)>& then) {
        if (!then) return;
        then(game);
        game.step(1.0f / 30);
    }
    static GameOptions options() {
        GameOptions o;
        o.logToConsole = false;
        o.seed = 7;
        return o;
    }
    Game game;
    bool ready = false;
};

TEST(ScreenLayout, EveryScreenFitsEveryWindowWithNothingOnAnotherOrUnderTheBanner) {
    const Fonts fonts;
    ASSERT_TRUE(fonts.loaded()) << "the DejaVu fonts the game draws with";
    const Vec2 sizes[] = {{800, 600},   {1024, 768},  {1280, 720}, {1366, 768}, {1600, 900},
                          {1920, 1080}, {2560, 1440}, {600, 1000}, {1400, 400}, {400, 300}};
    struct Case {
        const char* shot;
        std::function<void(Game&)> then;  // a second look at the same moment
    };
    const Case cases[] = {
        {"lobby", {}},    {"tutorial", {}},
        {"hiding", {}},   {"cone", {}},
        {"seek", {}},     {"caught", {}},
        {"win", {}},      {"lose", {}},
        {"shop", {}},     {"shop", [](Game& g) { ShopScreen::instance(g)->openTab(1); }},
        {"settings", {}}, {"video", {}},
        {"purchase", {}},
    };
    for (const Case& c : cases) {
        Moment m(c.shot);
        ASSERT_TRUE(m.ready) << c.shot;
        m.lookAgain(c.then);
        const std::string name = std::string(c.shot) + (c.then ? " (second tab)" : "");
        for (const Vec2 size : sizes)
            for (const float density : {1.0f, 2.0f})
                for (const float uiScale : {1.0f, 0.7f}) {  // the player's smallest UI too
                    m.game.slot<UiSystem>().setScreenSize(size * density);
                    m.game.slot<UiSystem>().setUiScale(uiScale);
                    Ads::instance(m.game)->lateUpdate();  // the banner's strip at this size
                    const std::vector<std::string> faults = layoutFaults(m.game, fonts);
                    std::string all;
                    for (std::size_t i = 0; i < faults.size() && i < 8; ++i)
                        all += "\n  " + faults[i];
                    EXPECT_TRUE(faults.empty()) << name << " at " << size.x << "x" << size.y << " x" << density
                                                << ", UI " << uiScale << ": " << faults.size() << " faults" << all;
                }
    }
}

/// The controls a player can reach now: focusable, and what a press on their centre gets.
std::vector<Widget*> reachableControls(Game& game) {
    UiSystem& ui = game.slot<UiSystem>();
    std::vector<UiSystem::Node> nodes;
    ui.collect(nodes);
    std::vector<Widget*> out;
    for (const UiSystem::Node& n : nodes)
        for (int c = 0; c < n.object->componentCount(); ++c)
            if (auto* w = componentCast<Widget>(&n.object->component(c));
                w && w->isActiveAndEnabled() && w->focusable() &&
                ui.handlerAt(n.frame.toScreen.apply(n.frame.rect.center())) == w)
                out.push_back(w);
    return out;
}

void tap(Game& game, Key key, bool shift = false) {
    Input& input = game.slot<Input>();
    if (shift) input.injectKey(Key::LeftShift, true);
    input.injectKey(key, true);
    input.injectKey(key, false);
    if (shift) input.injectKey(Key::LeftShift, false);
    game.step(1.0f / 60);
}

TEST(ScreenLayout, TabBothWaysAndTheArrowsReachEveryControlOfEveryScreen) {
    struct Case {
        const char* shot;
        bool arrows;  // false in a match: the arrows walk the player there
        std::function<void(Game&)> then;
    };
    const Case cases[] = {
        {"lobby", true, {}},
        {"tutorial", true, {}},
        {"hiding", false, {}},
        {"win", true, {}},
        {"lose", true, {}},
        {"shop", true, {}},
        {"shop", true, [](Game& g) { ShopScreen::instance(g)->openTab(1); }},
        {"settings", true, {}},
    };
    for (const Case& c : cases) {
        Moment m(c.shot);
        ASSERT_TRUE(m.ready) << c.shot;
        m.lookAgain(c.then);
        UiSystem& ui = m.game.slot<UiSystem>();
        const std::vector<Widget*> controls = reachableControls(m.game);
        ASSERT_FALSE(controls.empty()) << c.shot;
        const auto known = [&](Widget* w) { return std::find(controls.begin(), controls.end(), w) != controls.end(); };

        // Tab visits every control once before coming round; Shift+Tab walks the same ring back.
        std::vector<Widget*> ring;
        tap(m.game, Key::Tab);
        for (std::size_t i = 0; i <= controls.size() && ui.focused() && known(ui.focused()); ++i) {
            if (!ring.empty() && ui.focused() == ring.front()) break;
            ring.push_back(ui.focused());
            tap(m.game, Key::Tab);
        }
        EXPECT_EQ(ring.size(), controls.size()) << c.shot << ": Tab reaches every control";
        for (std::size_t k = 1; k <= ring.size(); ++k) {
            tap(m.game, Key::Tab, true);
            EXPECT_EQ(ui.focused(), ring[(ring.size() - k) % ring.size()]) << c.shot << ": Shift+Tab, step " << k;
        }
        if (!c.arrows) continue;

        // The arrows: every control can be got to from the screen's first focus.
        std::vector<Widget*> seen{ring.empty() ? controls.front() : ring.front()}, todo = seen;
        while (!todo.empty()) {
            Widget* from = todo.back();
            todo.pop_back();
            for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
                ui.setFocus(from);
                tap(m.game, k);
                Widget* to = ui.focused();
                if (to && known(to) && std::find(seen.begin(), seen.end(), to) == seen.end()) {
                    seen.push_back(to);
                    todo.push_back(to);
                }
            }
        }
        for (Widget* w : controls)
            EXPECT_NE(std::find(seen.begin(), seen.end(), w), seen.end())
                << c.shot << (c.then ? " (second tab)" : "") << ": the arrows never reach " << path(w->object());
    }
}

}  // namespace
