#pragma once
// The UI of one game: game.slot<UiSystem>(). It lays out every canvas, routes the frame's
// pointer, key and gamepad events to widgets at the input latch (before the first frames and
// updates), and paints every widget when the display's UI frame asks for it.
//
// Wiring by the app (the display is not a dependency of this module):
//   display.addEventListener([&](const SDL_Event& e) { input.handleEvent(e); });
//   display.addOverlay(order, [&](ImDrawList& list) { ui.paint(list); });
//   ui.setScreenSize(display.size());   // at start and whenever the window resizes
// Headless games never paint; layout, hit-testing and every widget behave the same.
//
// Keys: Esc and the gamepad's start, back and B buttons go back one step: the topmost
// reachable button marked `cancels` (a popup's close), else the cancel button (the scene's
// settings or back button). With no on-screen joystick listening to the keyboard, arrows, the
// d-pad and the left stick move a focus between buttons and sliders, Tab walks it (Shift+Tab
// backwards), Enter, Space and the pad's A press it; with no focus shown yet, they start from
// the main button the screen offered (offerFocus).

#include <map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiTypes.h"

struct ImDrawList;

namespace platform {

class Button;
class Canvas;
class Game;
class SceneObject;
class Widget;

class UiSystem : public InputListener {
public:
    explicit UiSystem(Game& game);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The screen in pixels (also handed to Input); 1280 x 720 until set.
    void setScreenSize(Vec2 pixels);
    /// Where text finds its fonts (the window's atlas); without one, ImGui's current font is scaled.
    void setFontSource(FontSource fonts) { fonts_ = std::move(fonts); }
    /// Where outlined text finds its fonts' outline twins (the window's atlas).
    void setOutlineSource(OutlineSource outlines) { outlines_ = std::move(outlines); }
    Vec2 screenSize() const { return screen_; }
    /// The part of the screen [px, y up] that canvases lay out in, the rest being taken by
    /// something drawn over the UI (a banner); an empty rectangle gives the whole screen.
    void setSafeArea(const Rect& pixels);
    /// The safe area inside the screen now (the whole screen when none is set).
    Rect safeArea() const;
    /// The player's UI size against the canvases' own scale: 1, or down to 0.5 for a smaller
    /// UI (never larger: every screen is laid out to fit its reference resolution).
    void setUiScale(float scale);
    float uiScale() const { return uiScale_; }

    /// Draws every canvas, in order, into `list`. Needs a current Dear ImGui context (its font).
    void paint(ImDrawList& list);

    /// The button that Esc and the gamepad's start button press; nullptr for none.
    void setCancelButton(Button* button);
    Button* cancelButton() const { return cancel_.get(); }

    /// The widget a press at `screenPoint` goes to, or nullptr (nothing there, or blocked).
    Widget* handlerAt(Vec2 screenPoint) const;
    /// The widget the pointer is pressing, or nullptr.
    Widget* ownerOf(PointerId pointer) const;
    /// The widget under the mouse (for hover looks), or nullptr. Found when first asked after
    /// each input latch: only painting asks, so headless games never walk the layout for it.
    Widget* hovered() const;
    Widget* focused() const { return focus_.get(); }
    void setFocus(Widget* widget);
    /// A screen that opens names its main button: focused at once for keyboard and pad
    /// players, and the one the first Enter, arrow or Tab starts from for the others.
    void offerFocus(Widget* widget);
    /// True when the player's last press came from the keyboard or a gamepad, not a pointer:
    /// a screen that opens then focuses its main button.
    bool keysInUse() const { return keysInUse_; }

    /// The frame of an element on the screen now; false when it is not under an active canvas.
    bool frameOf(const SceneObject& object, UiFrame& out) const;

    // ---- for Canvas ----
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    // ---- for widgets that read the input every frame (sticks, drag areas) ----
    /// From the widget's onCreate; it is called each latch while active, in the order added.
    void addFrameReader(Widget& widget);

    /// One laid-out element, in draw order.
    struct Node {
        SceneObject* object;
        UiFrame frame;
    };
    /// Every active element under every active canvas, in draw order.
    void collect(std::vector<Node>& out) const;

    // InputListener
    void onInputEvent(const InputEvent& e) override;
    void onInputLatched() override;

private:
    FontSource fonts_;
    OutlineSource outlines_;
    void walk(SceneObject& object, const UiFrame& frame, std::vector<Node>& out) const;
    std::vector<Canvas*> orderedCanvases() const;
    Widget* handlerIn(const std::vector<Node>& nodes, Vec2 screenPoint) const;
    void pointerDown(const InputEvent& e);
    void pointerMove(const InputEvent& e);
    void pointerUp(const InputEvent& e, bool cancelled);
    void navigate(Vec2 direction);
    /// Tab (1) and Shift+Tab (-1): the next or previous control in draw order.
    void walkFocus(int step);
    void submitFocus();
    /// Esc and the pad's B: the topmost reachable cancelling button, else the cancel button.
    void goBack();
    Widget* startingFocus(const std::vector<Widget*>& cands) const;
    bool keyboardJoystickActive(const std::vector<Node>& nodes) const;
    void feedFrameReaders();
    void stickNavigation();
    std::vector<Widget*> focusCandidates(const std::vector<Node>& nodes) const;

    Game& game_;
    Input& input_;
    Vec2 screen_{1280, 720};
    Rect safe_;
    float uiScale_ = 1;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Widget>> frameReaders_;
    std::map<PointerId, Ref<Widget>> owners_;
    Ref<Button> cancel_;
    mutable Ref<Widget> hovered_;
    mutable bool hoverKnown_ = false;
    Ref<Widget> focus_;
    Ref<Widget> preferred_;  // the main button of the screen opened last
    bool focusVisible_ = false;
    bool mouseSeen_ = false;
    bool keysInUse_ = false;
    bool stickHeld_ = false;  // the left stick is tilted past the navigation threshold
};

}  // namespace platform
