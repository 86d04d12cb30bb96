/*
 * Turns the tree of scene objects into a flat list of nodes, parents before children, and works
 * from that one list: read forwards it is the painting order, read backwards it finds what a press
 * hits. The list is built anew by collect() for each question and not kept, so an answer reflects
 * the tree as it is at that moment. Input drives the rest: events reach onInputEvent one by one,
 * then onInputLatched tidies up and feeds the widgets that read every frame. Widgets are
 * remembered between calls through Ref, which reads empty once its widget is gone, so each use
 * tests it first.
 */
#include "platform/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Game.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widget.h"

namespace platform {

namespace {

// Asks only for the component's own enabled(), not whether its object is active; callers that care
// about hidden objects test that themselves.
template <class T> T* enabledComponent(const SceneObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

/// A canvas lays out in the safe area: the screen without the strip a banner takes.
UiFrame canvasFrame(const Canvas& canvas, const Rect& safe, float uiScale) {
    UiFrame f;
    f.rect = safe;
    // The canvas gets the safe area's size, not the screen's, so a banner's strip counts in the
    // scale as well as in the rectangle. The player's scale multiplies it here once, and children
    // inherit the product.
    f.scale = canvas.scaleFactor(safe.size()) * uiScale;
    return f;
}

/// The children a layout group places: active ones, in child order, with their sizes.
void placedChildren(const SceneObject& parent, std::vector<const SceneObject*>& placed, std::vector<Vec2>& sizes,
                    const LayoutGroup& group) {
    placed.clear();
    sizes.clear();
    for (int i = 0; i < parent.childCount(); ++i) {
        const SceneObject& ch = parent.child(i);
        // Skipped children take no index, so the group closes the gap they would leave. The
        // position in `placed` is the cell number, which can be lower than the child's index.
        if (!ch.activeSelf() || ch.destroyed()) continue;
        placed.push_back(&ch);
        const UiRect* r = ch.getComponent<UiRect>();
        // A grid gives every child the same cell size. Other kinds use the child's sizeDelta, and
        // a child without a UiRect counts as 100 x 100, the same as a new UiRect.
        sizes.push_back(group.kind == LayoutGroup::Kind::Grid ? group.cellSize : (r ? r->sizeDelta : Vec2{100, 100}));
    }
}

/// The frame of `child` inside its parent's frame; `groupRect` is its cell when a layout group places it.
UiFrame childFrame(const SceneObject& child, const UiFrame& parent, const Rect* groupRect, Vec2 screen) {
    UiFrame f;
    f.scale = parent.scale;
    const UiRect* r = child.getComponent<UiRect>();
    // A cell replaces the anchors, position and size of the child's UiRect; its pivot still serves
    // below as the centre of rotation and scale.
    if (groupRect) {
        f.rect = *groupRect;
    } else if (r) {
        // A backdrop covers the whole screen, the banner's strip too.
        const Rect within = r->fullScreen ? Rect{Vec2{0}, screen} : parent.rect;
        const Vec2 psize = within.size();
        // The parent's size is already in scaled pixels, so only sizeDelta and anchoredPosition
        // are multiplied by the scale. Example: a parent of 2560 x 1440 from (0, 0) at scale 2,
        // stretched with margin 10, gives sizeDelta -20, size 2520 x 1400 and pivot point (1280,
        // 720), so min is (20, 20) and the inset is 20 px.
        const Vec2 size = (r->anchorMax - r->anchorMin) * psize + r->sizeDelta * f.scale;
        const Vec2 anchorPoint = within.min + (r->anchorMin + (r->anchorMax - r->anchorMin) * r->pivot) * psize;
        const Vec2 pivotPoint = anchorPoint + r->anchoredPosition * f.scale;
        f.rect.min = pivotPoint - r->pivot * size;
        f.rect.max = f.rect.min + size;
    } else {
        f.rect = parent.rect;
    }
    const Transform& t = child.transform();
    const Vec3 s = t.localScale();
    // The angle about z is read from where the rotation sends the x axis.
    const Vec3 xr = t.localRotation() * Vec3{1, 0, 0};
    const float angle = std::atan2(xr.y, xr.x);
    f.toScreen = parent.toScreen;
    // The rectangle itself stays unrotated and unscaled, so children lay out as if the element
    // were at rest; turn and scale live only in the map. The element's own turn applies first,
    // then the parent's map. An element at rest just keeps the parent's map.
    if (s.x != 1 || s.y != 1 || std::fabs(angle) > 1e-6f)
        f.toScreen = parent.toScreen * Affine2::about(f.rect.at(r ? r->pivot : Vec2{0.5f}), angle, {s.x, s.y});
    return f;
}

bool alive(const Widget* w) { return w && w->isActiveAndEnabled(); }

// Sibling indices from the root down to the object. Compared element by element they give
// depth-first order: {0, 2} comes before {1}, and a parent {0} before its child {0, 2}.
std::vector<int> hierarchyKey(const SceneObject& o) {
    std::vector<int> key;
    for (const SceneObject* p = &o; p; p = p->parent())
        key.push_back(p->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

// Input must outlive this system, since the destructor unregisters through the same reference. The
// default size is handed over at once so both agree before the first setScreenSize.
UiSystem::UiSystem(Game& game) : game_(game), input_(game.slot<Input>()) {
    input_.addListener(this);
    input_.setScreenSize(screen_);
}

UiSystem::~UiSystem() { input_.removeListener(this); }

void UiSystem::setScreenSize(Vec2 pixels) {
    // A size without area is ignored and the last good one stays, so no layout is ever computed
    // for an empty screen.
    if (pixels.x <= 0 || pixels.y <= 0) return;
    screen_ = pixels;
    input_.setScreenSize(pixels);
}

// Kept as given; safeArea() cuts it to the screen on each call, so a later resize needs no new
// call here.
void UiSystem::setSafeArea(const Rect& pixels) { safe_ = pixels; }

// The finite test comes first because std::clamp would let a NaN through, and it would then spread
// into every frame.
void UiSystem::setUiScale(float scale) { uiScale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.5f, 1.0f); }

Rect UiSystem::safeArea() const {
    const Rect whole{Vec2{0}, screen_};
    if (safe_.width() <= 0 || safe_.height() <= 0) return whole;
    // On 1280 x 720, a strip of 90 at the bottom leaves a height of 630 and is kept; a strip of
    // 500 leaves 220, under the limit of 240, and the whole screen is used. A rectangle fully off
    // the screen comes out negative here and falls under the same test.
    const Rect r{glm::max(safe_.min, whole.min), glm::min(safe_.max, whole.max)};
    // Never less than a third of the screen either way: a banner cannot squeeze the game out.
    if (r.width() < screen_.x / 3 || r.height() < screen_.y / 3) return whole;
    return r;
}

void UiSystem::setCancelButton(Button* button) { cancel_.reset(button); }

void UiSystem::setFocus(Widget* widget) {
    focus_.reset(widget);
    // Passing nullptr hides the ring as well. The reverse does not hold: a pointer press hides the
    // ring but leaves focus_ set, so keys can pick up from there.
    focusVisible_ = widget != nullptr;
}

// ---- canvases and layout --------------------------------------------------------------------

void UiSystem::addCanvas(Canvas& canvas) {
    // Adding a canvas twice must not list it twice, or its whole tree would be laid out and
    // painted twice.
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    // References whose canvas is already gone are dropped on the same pass.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::orderedCanvases() const {
    std::vector<std::pair<Canvas*, std::vector<int>>> list;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas inside another one is drawn as part of the outer tree.
        const SceneObject* up = c->object().parent();
        if (up && up->getComponentInParent<Canvas>()) continue;
        list.emplace_back(c, hierarchyKey(c->object()));
    }
    // A lower sortOrder comes first and so lies underneath; equal orders fall back to the place in
    // the hierarchy, not the order of registration.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& [c, key] : list)
        out.push_back(c);
    return out;
}

// The parent is pushed before its children and siblings follow in child order, which is what puts
// children on top. The lists are local because the recursion would overwrite shared ones.
void UiSystem::walk(SceneObject& object, const UiFrame& frame, std::vector<Node>& out) const {
    out.push_back({&object, frame});
    const LayoutGroup* group = enabledComponent<LayoutGroup>(object);
    std::vector<const SceneObject*> placed;
    std::vector<Vec2> sizes;
    if (group) placedChildren(object, placed, sizes, *group);
    for (int i = 0; i < object.childCount(); ++i) {
        SceneObject& ch = object.child(i);
        if (!ch.activeInHierarchy()) continue;
        UiFrame f;
        // A nested canvas starts again from the safe area with its own scale and takes nothing
        // from the parent's frame. Inside a layout group it is still counted in `placed`, so its
        // siblings keep their cells as if it filled one.
        if (const Canvas* nested = enabledComponent<Canvas>(ch)) {
            f = canvasFrame(*nested, safeArea(), uiScale_);
        } else if (group) {
            const auto it = std::find(placed.begin(), placed.end(), &ch);
            const Rect cell = group->childRect(frame.rect, frame.scale, static_cast<int>(it - placed.begin()), sizes);
            f = childFrame(ch, frame, &cell, screen_);
        } else {
            f = childFrame(ch, frame, nullptr, screen_);
        }
        walk(ch, f, out);
    }
}

void UiSystem::collect(std::vector<Node>& out) const {
    out.clear();
    for (Canvas* c : orderedCanvases())
        walk(c->object(), canvasFrame(*c, safeArea(), uiScale_), out);
}

// Gives the same frame as walk() but lays out only the path from the nearest enabled canvas down
// to the object, so a change to the placement rules in one must be made in the other. For the
// canvas's own object the path is empty and the result is the canvas frame. On false, `out` is
// left untouched.
bool UiSystem::frameOf(const SceneObject& object, UiFrame& out) const {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if ((canvas = enabledComponent<Canvas>(*o))) break;
        chain.push_back(o);
    }
    if (!canvas) return false;
    UiFrame f = canvasFrame(*canvas, safeArea(), uiScale_);
    std::vector<const SceneObject*> placed;
    std::vector<Vec2> sizes;
    // The chain was gathered from the object upwards; it is read backwards because each frame
    // needs its parent's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject& ch = **it;
        const LayoutGroup* group = ch.parent() ? enabledComponent<LayoutGroup>(*ch.parent()) : nullptr;
        if (group) placedChildren(*ch.parent(), placed, sizes, *group);
        const auto at = group ? std::find(placed.begin(), placed.end(), &ch) : placed.end();
        // A hidden child has no cell, yet may still be asked for its frame; it is then placed by
        // its own UiRect.
        if (group && at != placed.end()) {
            const Rect cell = group->childRect(f.rect, f.scale, static_cast<int>(at - placed.begin()), sizes);
            f = childFrame(ch, f, &cell, screen_);
        } else {
            f = childFrame(ch, f, nullptr, screen_);
        }
    }
    out = f;
    return true;
}

// ---- hit-testing ----------------------------------------------------------------------------

Widget* UiSystem::handlerIn(const std::vector<Node>& nodes, Vec2 p) const {
    // Backwards through the draw order, so the element painted last is tested first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const SceneObject& o = *it->object;
        bool target = false;
        for (int i = 0; i < o.componentCount() && !target; ++i)
            if (auto* w = componentCast<Widget>(&o.component(i)); w && w->raycastTarget && alive(w)) target = true;
        if (!target || !it->frame.contains(p)) continue;
        // The topmost target takes the press; the first handler on it or above it gets it.
        for (const SceneObject* up = &o; up; up = up->parent()) {
            for (int i = 0; i < up->componentCount(); ++i)
                if (auto* w = componentCast<Widget>(&up->component(i)); w && w->handlesPointer() && alive(w)) return w;
            // The climb ends at the canvas's object, after its own widgets were tried, so a press
            // is not handed to a handler outside that canvas.
            if (up->getComponent<Canvas>()) break;
        }
        // A target with no handler still stops the search: a plain panel blocks the buttons
        // beneath it.
        return nullptr;
    }
    return nullptr;
}

Widget* UiSystem::handlerAt(Vec2 screenPoint) const {
    std::vector<Node> nodes;
    collect(nodes);
    return handlerIn(nodes, screenPoint);
}

Widget* UiSystem::ownerOf(PointerId pointer) const {
    const auto it = owners_.find(pointer);
    return it == owners_.end() ? nullptr : it->second.get();
}

// ---- events ---------------------------------------------------------------------------------

void UiSystem::pointerDown(const InputEvent& e) {
    // A second press of the same pointer without a release between them: the old owner is told to
    // cancel before the new press is routed, so it does not stay pressed.
    if (auto it = owners_.find(e.pointer); it != owners_.end()) {
        if (Widget* w = it->second.get()) w->onPointerCancel();
        owners_.erase(it);
    }
    focusVisible_ = false;
    std::vector<Node> nodes;
    collect(nodes);
    Widget* h = handlerIn(nodes, e.position);
    if (!h) return;
    UiFrame f;
    if (!h->frame(f)) return;
    // The callback may destroy the widget. The Ref shows this afterwards, and ownership is
    // recorded only if the widget accepted the press and still exists.
    Ref<Widget> ref(h);
    if (h->onPointerDown({e.pointer, e.position, e.delta}, f) && ref) owners_[e.pointer] = ref;
}

// Moves go to the widget that took the press, wherever the pointer is now, so a drag goes on
// outside its bounds. Moves of a pointer without an owner are dropped.
void UiSystem::pointerMove(const InputEvent& e) {
    const auto it = owners_.find(e.pointer);
    if (it == owners_.end()) return;
    Widget* w = it->second.get();
    UiFrame f;
    // An owner that was hidden, disabled or taken off its canvas gets a cancel in place of the
    // move, and later moves find no owner. One already destroyed is simply forgotten.
    if (!alive(w) || !w->frame(f)) {
        if (w) w->onPointerCancel();
        owners_.erase(it);
        return;
    }
    w->onPointerMove({e.pointer, e.position, e.delta}, f);
}

void UiSystem::pointerUp(const InputEvent& e, bool cancelled) {
    const auto it = owners_.find(e.pointer);
    if (it == owners_.end()) return;
    Ref<Widget> owner = it->second;
    // Ownership ends before any callback runs, so a callback that asks ownerOf() or starts a new
    // press finds the pointer free.
    owners_.erase(it);
    Widget* w = owner.get();
    if (!w) return;
    UiFrame f;
    if (cancelled || !alive(w) || !w->frame(f)) {
        w->onPointerCancel();
        return;
    }
    // Hit-tested anew rather than against the widget's rectangle: a release over something that
    // now covers the widget counts as outside.
    const bool inside = handlerAt(e.position) == w;
    w->onPointerUp({e.pointer, e.position, e.delta}, f, inside);
}

void UiSystem::onInputEvent(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            keysInUse_ = false;
            pointerDown(e);
            break;
        case T::PointerMove:
            // Hover stays off until a mouse has been noticed, so touch alone never lights up a
            // widget.
            if (e.pointer == kMousePointer) mouseSeen_ = true;
            pointerMove(e);
            break;
        case T::PointerUp: pointerUp(e, false); break;
        case T::PointerCancel: pointerUp(e, true); break;
        case T::KeyDown:
            // Set for every key, also those without a meaning here, because it records which
            // device the player uses.
            keysInUse_ = true;
            switch (e.key) {
                case Key::Escape: goBack(); break;
                case Key::Enter:
                case Key::Space: submitFocus(); break;
                case Key::Tab:
                    walkFocus(input_.isDown(Key::LeftShift) || input_.isDown(Key::RightShift) ? -1 : 1);
                    break;
                case Key::Up:
                case Key::Down:
                case Key::Left:
                case Key::Right: {
                    std::vector<Node> nodes;
                    collect(nodes);
                    // While a joystick reads the keyboard the arrows belong to it, and must not
                    // move the focus as well.
                    if (keyboardJoystickActive(nodes)) break;
                    const Vec2 dir = e.key == Key::Up     ? Vec2{0, 1}
                                     : e.key == Key::Down ? Vec2{0, -1}
                                     : e.key == Key::Left ? Vec2{-1, 0}
                                                          : Vec2{1, 0};
                    navigate(dir);
                    break;
                }
                default: break;
            }
            break;
        case T::PadButtonDown:
            keysInUse_ = true;
            switch (e.padButton) {
                case PadButton::Start:
                case PadButton::Back:
                case PadButton::B: goBack(); break;
                case PadButton::A: submitFocus(); break;
                case PadButton::DpadUp: navigate({0, 1}); break;
                case PadButton::DpadDown: navigate({0, -1}); break;
                case PadButton::DpadLeft: navigate({-1, 0}); break;
                case PadButton::DpadRight: navigate({1, 0}); break;
                default: break;
            }
            break;
        case T::MouseButtonDown:
        case T::MouseButtonUp: mouseSeen_ = true; break;
        default: break;
    }
}

void UiSystem::onInputLatched() {
    // Owners that were hidden or destroyed during the frame's events let go.
    for (auto it = owners_.begin(); it != owners_.end();) {
        Widget* w = it->second.get();
        if (alive(w)) {
            ++it;
            continue;
        }
        if (w) w->onPointerCancel();
        it = owners_.erase(it);
    }
    // The whole layout is walked only when something needs it: it is the UI's biggest cost in
    // a frame without events.
    feedFrameReaders();
    // Cleared after the readers have run, since they may move or hide elements; the next hovered()
    // then searches the layout they left.
    hoverKnown_ = false;
    stickNavigation();
}

Widget* UiSystem::hovered() const {
    // The result is cached even when it is nullptr, hence the separate flag; otherwise empty space
    // under the mouse would cost a full layout walk per question.
    if (!hoverKnown_) {
        hovered_.reset(mouseSeen_ ? handlerAt(input_.mousePosition()) : nullptr);
        hoverKnown_ = true;
    }
    return hovered_.get();
}

void UiSystem::addFrameReader(Widget& widget) {
    for (const auto& w : frameReaders_)
        if (w.get() == &widget) return;
    frameReaders_.emplace_back(widget);
}

void UiSystem::feedFrameReaders() {
    // Dead references go before the count is taken, as removing them during the loop would shift
    // the indices.
    std::erase_if(frameReaders_, [](const Ref<Widget>& w) { return !w; });
    // By index up to today's count: a reader may add another from its callback (it starts next
    // frame) or destroy one (its Ref then reads empty); nothing is taken out during the walk.
    const std::size_t count = frameReaders_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Widget* w = frameReaders_[i].get();
        UiFrame f;
        if (alive(w) && w->frame(f)) w->onInputFrame(input_, f);
    }
}

void UiSystem::stickNavigation() {
    // A tilt past the threshold moves the focus once; the stick must come back before the next.
    constexpr float kTilt = 0.6f, kBack = 0.3f;
    const Vec2 s = input_.leftStick();
    const float tilt = std::max(std::fabs(s.x), std::fabs(s.y));
    // Two thresholds keep a trembling stick from firing repeatedly: 0.7 moves the focus, 0.5 is
    // still held, 0.25 lets go, and the next move needs 0.6 again. The frame that lets go does not
    // navigate.
    if (stickHeld_) {
        stickHeld_ = tilt > kBack;
        return;
    }
    if (tilt < kTilt) return;
    std::vector<Node> nodes;
    collect(nodes);
    // Returns before stickHeld_ is set, so a tilt that began while the joystick was active moves
    // the focus as soon as the joystick no longer counts.
    if (keyboardJoystickActive(nodes)) return;
    stickHeld_ = true;
    keysInUse_ = true;
    // The larger axis decides and an exact diagonal goes vertical, so navigate() gets a unit
    // vector along one axis.
    navigate(std::fabs(s.x) > std::fabs(s.y) ? Vec2{s.x > 0 ? 1.0f : -1.0f, 0} : Vec2{0, s.y > 0 ? 1.0f : -1.0f});
}

// ---- focus ----------------------------------------------------------------------------------

bool UiSystem::keyboardJoystickActive(const std::vector<Node>& nodes) const {
    // A stick under a popup does not count: the arrows then work the popup's focus and sliders.
    for (const Node& n : nodes)
        if (Joystick* j = n.object->getComponent<Joystick>();
            j && j->useKeyboard && j->isActiveAndEnabled() &&
            handlerIn(nodes, n.frame.toScreen.apply(n.frame.rect.center())) == j)
            return true;
    return false;
}

// The widgets the keyboard can reach, in draw order: goBack() relies on the last being topmost,
// and startingFocus() on the first as its fallback. Each candidate costs a hit test over all
// nodes.
std::vector<Widget*> UiSystem::focusCandidates(const std::vector<Node>& nodes) const {
    std::vector<Widget*> out;
    for (const Node& n : nodes)
        for (int i = 0; i < n.object->componentCount(); ++i)
            if (auto* w = componentCast<Widget>(&n.object->component(i)); alive(w) && w->focusable()) {
                // Only what a press on its centre would reach: a popup hides what is under it.
                if (handlerIn(nodes, n.frame.toScreen.apply(n.frame.rect.center())) == w) out.push_back(w);
            }
    return out;
}

void UiSystem::navigate(Vec2 dir) {
    std::vector<Node> nodes;
    collect(nodes);
    Widget* current = focus_.get();
    // Left and right are offered to the focused widget first, and a true from nudge() means it
    // used the key, so the focus stays. This needs a visible ring; without one the key only brings
    // the focus up.
    if (alive(current) && focusVisible_ && (dir.x != 0) && current->nudge(dir.x > 0 ? 1 : -1)) return;
    const std::vector<Widget*> cands = focusCandidates(nodes);
    if (cands.empty()) return;
    const auto centre = [&](Widget* w) {
        for (const Node& n : nodes)
            if (n.object == &w->object()) return n.frame.screenBounds().center();
        return Vec2{0};
    };
    // With no usable or visible focus, the first key only shows where it is, without moving: the
    // old widget if it can still be reached, else the starting one.
    if (!alive(current) || std::find(cands.begin(), cands.end(), current) == cands.end() || !focusVisible_) {
        setFocus(alive(current) && std::find(cands.begin(), cands.end(), current) != cands.end()
                     ? current
                     : startingFocus(cands));
        return;
    }
    const Vec2 from = centre(current);
    Widget* best = nullptr;
    float bestScore = 1e30f;
    for (Widget* w : cands) {
        if (w == current) continue;
        const Vec2 d = centre(w) - from;
        const float along = glm::dot(d, dir);
        // Centres no more than 1 px ahead do not count, which leaves out widgets level with or
        // behind the current one.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Distance sideways weighs double, so a widget straight ahead beats a nearer one off to
        // the side. Going right, an offset of (100, 0) scores 100 and (60, 40) scores 60 + 80 =
        // 140, so the first wins. A tie keeps the one drawn earlier.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    // With nothing in that direction the focus stays; unlike Tab, the arrows do not wrap.
    if (best) setFocus(best);
}

void UiSystem::walkFocus(int step) {
    std::vector<Node> nodes;
    collect(nodes);
    const std::vector<Widget*> cands = focusCandidates(nodes);
    if (cands.empty()) return;
    const int n = static_cast<int>(cands.size());
    const auto it = std::find(cands.begin(), cands.end(), focus_.get());
    // From nothing shown, Tab lands on the screen's main button; then both ways wrap around.
    if (it == cands.end() || !focusVisible_) {
        setFocus(it != cands.end() ? *it : startingFocus(cands));
        return;
    }
    const int at = static_cast<int>(it - cands.begin());
    // The n is added because % keeps the sign in C++. With three controls, a step back from 0
    // gives -1, then 2; a step forward from 2 gives 0.
    setFocus(cands[static_cast<std::size_t>(((at + step) % n + n) % n)]);
}

void UiSystem::goBack() {
    std::vector<Node> nodes;
    collect(nodes);
    const std::vector<Widget*> cands = focusCandidates(nodes);
    // From the top down, so with one popup over another the upper one closes first. Only one
    // button is clicked per press, and the click may destroy widgets in the list, so the loop ends
    // there.
    for (auto it = cands.rbegin(); it != cands.rend(); ++it)
        if (auto* b = dynamic_cast<Button*>(*it); b && b->cancels) {
            b->click();
            return;
        }
    if (Button* b = cancel_.get()) b->click();
}

void UiSystem::offerFocus(Widget* widget) {
    // nullptr withdraws the offer and leaves the present focus alone.
    preferred_.reset(widget);
    if ((focused() || keysInUse()) && widget) setFocus(widget);
}

Widget* UiSystem::startingFocus(const std::vector<Widget*>& cands) const {
    Widget* p = preferred_.get();
    // The offered button counts only while it can be reached; one covered by a popup gives way to
    // the first candidate.
    if (alive(p) && std::find(cands.begin(), cands.end(), p) != cands.end()) return p;
    return cands.empty() ? nullptr : cands.front();
}

void UiSystem::submitFocus() {
    Widget* w = focus_.get();
    if (alive(w) && focusVisible_) {
        w->submit();
        return;
    }
    // Nothing shows a focus yet (the screen opened to a mouse player, or before any key): the
    // screen's main button takes the press, as its ring would have offered it.
    std::vector<Node> nodes;
    collect(nodes);
    Widget* p = preferred_.get();
    const std::vector<Widget*> cands = focusCandidates(nodes);
    // There is no fallback to the first candidate here, unlike in startingFocus(): Enter must not
    // press a button that neither a ring nor the screen had named.
    if (!alive(p) || std::find(cands.begin(), cands.end(), p) == cands.end()) return;
    // The focus is set before the press, since submit() may open a screen that sets its own focus,
    // which must win.
    setFocus(p);
    p->submit();
}

// ---- painting -------------------------------------------------------------------------------

void UiSystem::paint(ImDrawList& list) {
    ImFont* font = ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
    UiPainter painter(list, screen_, font, fonts_);
    painter.setOutlineSource(outlines_);
    std::vector<Node> nodes;
    collect(nodes);
    // A held button draws its whole element smaller: its subtree follows its map.
    std::vector<std::pair<const SceneObject*, Affine2>> pressed;
    // The frames changed below belong to this call's own list, so the shrinking is only seen: hit
    // tests build their own nodes and keep the full size.
    for (Node& n : nodes) {
        // Parents come before children, so a held button is already listed when its subtree is
        // reached.
        for (auto& [obj, extra] : pressed) {
            bool under = false;
            for (const SceneObject* up = n.object; up && !under; up = up->parent())
                under = up == obj;
            // Multiplied from the left because the shrinking happens in screen space, after the
            // element's own map.
            if (under) n.frame.toScreen = extra * n.frame.toScreen;
        }
        if (const Button* b = n.object->getComponent<Button>();
            b && b->isPressed() && b->isActiveAndEnabled() && b->pressedScale != 1) {
            // The centre is taken after the changes above, so a held button inside another shrinks
            // about the place where it is really drawn.
            const Vec2 c = n.frame.toScreen.apply(n.frame.rect.center());
            const Affine2 extra = Affine2::about(c, 0, Vec2{b->pressedScale});
            n.frame.toScreen = extra * n.frame.toScreen;
            pressed.emplace_back(n.object, extra);
        }
        painter.setFrame(n.frame);
        for (int i = 0; i < n.object->componentCount(); ++i)
            if (auto* w = componentCast<Widget>(&n.object->component(i)); alive(w)) w->paint(painter, n.frame);
        // Drawn right after the widget's own object, so its children and later elements can cover
        // the ring. The gap and width follow the element's scale: at scale 2 the ring lies 12 px
        // outside with a stroke of 8 px.
        if (focusVisible_ && focus_ && &focus_->object() == n.object) {
            const float s = n.frame.scale;
            const Rect ring{n.frame.rect.min - Vec2{6 * s}, n.frame.rect.max + Vec2{6 * s}};
            painter.strokeRoundedRect(ring, 14 * s, Color{1.0f, 0.85f, 0.25f, 1}, 4 * s);
        }
    }
}

}  // namespace platform
