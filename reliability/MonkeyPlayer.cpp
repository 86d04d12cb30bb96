#include "reliability/MonkeyPlayer.h"

#include <functional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Purchases.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRect.h"

namespace reliability {

using platform::Key;
using platform::Vec2;

namespace {

constexpr Key kKeys[] = {Key::W,    Key::A,     Key::S,     Key::D,      Key::Up,    Key::Down,
                         Key::Left, Key::Right, Key::Space, Key::Escape, Key::Enter, Key::Tab};
constexpr platform::PadButton kPadButtons[] = {
    platform::PadButton::A,     platform::PadButton::B,    platform::PadButton::X,      platform::PadButton::Y,
    platform::PadButton::Start, platform::PadButton::Back, platform::PadButton::DpadUp, platform::PadButton::DpadDown};

// Every active object below (and with) `o` that `keep` accepts.
void collect(platform::SceneObject& o, const std::function<bool(platform::SceneObject&)>& keep,
             std::vector<platform::SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (keep(o)) out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i)
        collect(o.child(i), keep, out);
}

std::vector<platform::SceneObject*> objectsWhere(platform::Game& game,
                                                 const std::function<bool(platform::SceneObject&)>& keep) {
    std::vector<platform::SceneObject*> out;
    for (platform::SceneObject* root : game.roots())
        collect(*root, keep, out);
    return out;
}

constexpr const char* kOnward[] = {"btnClose", "btnBack", "btnNextLevel", "btnReplay", "btnSkipLevel",
                                   "btnHide",  "btnSeek", "btnSeekPink",  "btnShop",   "btnOK"};

// The button's own object, or the face drawn on it, carries the button's name.
bool isOnward(const platform::SceneObject& o) {
    for (const char* name : kOnward)
        if (o.name() == name || (o.parent() && o.parent()->name() == name)) return true;
    return false;
}

}  // namespace

void MonkeyPlayer::onCreate() {
    object().keepAcrossLoads();
    random_.reseed(game().options().seed ^ 0x3041e7ULL);
    padId_ = game().slot<platform::Input>().connectVirtualGamepad("monkey pad");
}

void MonkeyPlayer::update() {
    if (dragFrames_ > 0) {
        continueDrag();
        return;
    }
    const float dt = game().time().unscaledDeltaTime;
    if (random_.value() >= actionsPerSecond * dt) return;
    if (game().slot<platform::AdNetwork>().overlayShowing()) {
        actOnAd();
        return;
    }
    if (game().slot<platform::Purchases>().dialogShowing()) {
        actOnPurchaseDialog();
        return;
    }
    act();
}

// Mostly live buttons: a press anywhere seldom hits one, and the scenes behind them would
// never be reached.
void MonkeyPlayer::act() {
    const int roll = random_.range(0, 100);
    if (roll < 70) {
        if (!pressLiveButton()) clickAnywhere();
    } else if (roll < 78) {
        clickAnywhere();
    } else if (roll < 86) {
        startDrag();
    } else if (roll < 94) {
        tapKey();
    } else {
        movePad();
    }
}

// A third of the presses go to the buttons that lead to another screen, when one is live:
// among a popup's many toggles its close button would come up too seldom to leave it.
bool MonkeyPlayer::pressLiveButton() {
    const bool onward = random_.range(0, 3) == 0;
    auto buttons = objectsWhere(game(), [onward](platform::SceneObject& o) {
        const auto* b = o.getComponent<platform::Button>();
        if (!b || !b->interactable || !b->isActiveAndEnabled() || !o.getComponent<platform::UiRect>()) return false;
        return !onward || isOnward(o);
    });
    if (buttons.empty() && onward) return pressLiveButton();
    if (buttons.empty()) return false;
    platform::SceneObject* o = buttons[static_cast<std::size_t>(random_.range(0, static_cast<int>(buttons.size())))];
    remember("press " + (o->parent() ? o->parent()->name() + "/" : std::string()) + o->name());
    game().slot<platform::Input>().injectClick(o->getComponent<platform::UiRect>()->screenRect().center());
    return true;
}

void MonkeyPlayer::clickAnywhere() {
    const Vec2 at = randomScreenPoint();
    remember("click at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    game().slot<platform::Input>().injectClick(at);
}

// Half the drags start on the joystick or a look area, where a drag does something.
void MonkeyPlayer::startDrag() {
    const auto areas = objectsWhere(game(), [](platform::SceneObject& o) {
        return o.getComponent<platform::UiRect>() &&
               (o.getComponent<platform::Joystick>() || o.getComponent<platform::DragArea>());
    });
    dragPoint_ = randomScreenPoint();
    if (!areas.empty() && random_.range(0, 2) == 0)
        dragPoint_ = areas[static_cast<std::size_t>(random_.range(0, static_cast<int>(areas.size())))]
                         ->getComponent<platform::UiRect>()
                         ->screenRect()
                         .center();
    dragFrames_ = random_.range(5, 90);
    remember("drag for " + std::to_string(dragFrames_) + " frames");
    game().slot<platform::Input>().injectMouseButton(platform::MouseButton::Left, true, dragPoint_);
}

void MonkeyPlayer::continueDrag() {
    auto& input = game().slot<platform::Input>();
    dragPoint_ += Vec2{random_.range(-25.0f, 25.0f), random_.range(-25.0f, 25.0f)};
    if (--dragFrames_ > 0) {
        input.injectMouseMove(dragPoint_);
    } else {
        input.injectMouseButton(platform::MouseButton::Left, false, dragPoint_);
    }
}

// A key goes down and stays down until the next key action, as movement keys are held.
void MonkeyPlayer::tapKey() {
    auto& input = game().slot<platform::Input>();
    if (heldKey_ != Key::Unknown) input.injectKey(heldKey_, false);
    heldKey_ = kKeys[random_.range(0, static_cast<int>(std::size(kKeys)))];
    input.injectKey(heldKey_, true);
    remember("key " + std::to_string(static_cast<int>(heldKey_)));
    if (random_.range(0, 2) == 0) {
        input.injectKey(heldKey_, false);
        heldKey_ = Key::Unknown;
    }
}

void MonkeyPlayer::movePad() {
    auto& input = game().slot<platform::Input>();
    if (random_.range(0, 2) == 0) {
        const auto axis = static_cast<platform::PadAxis>(random_.range(0, static_cast<int>(platform::PadAxis::Count)));
        const bool trigger = axis == platform::PadAxis::LeftTrigger || axis == platform::PadAxis::RightTrigger;
        input.injectPadAxis(padId_, axis, random_.range(trigger ? 0.0f : -1.0f, 1.0f));
    } else {
        const auto button = kPadButtons[random_.range(0, static_cast<int>(std::size(kPadButtons)))];
        input.injectPadButton(padId_, button, true);
        input.injectPadButton(padId_, button, false);
    }
}

// A person on an ad mostly waits or closes it; now and then taps the ad.
void MonkeyPlayer::actOnAd() {
    const Vec2 screen = game().slot<platform::Input>().screenSize();
    const int roll = random_.range(0, 10);
    if (roll < 3) {
        remember("close the ad");
        pressOverlay(platform::AdOverlay::closeButtonRect(screen).center());
    } else if (roll == 3) {
        remember("press the ad");
        pressOverlay(screen * 0.5f);  // the middle of the ad, well away from its close button
    } else if (roll == 4) {
        clickAnywhere();
    }
}

// Buying is rare: most players cancel, some tap beside the dialog.
void MonkeyPlayer::actOnPurchaseDialog() {
    const Vec2 screen = game().slot<platform::Input>().screenSize();
    const int roll = random_.range(0, 10);
    if (roll < 4) {
        remember("cancel the purchase");
        pressOverlay(platform::Purchases::cancelButtonRect(screen).center());
    } else if (roll == 4) {
        remember("buy");
        pressOverlay(platform::Purchases::buyButtonRect(screen).center());
    } else if (roll == 5) {
        clickAnywhere();
    }
}

// Through the input, as the window hands over a press on an overlay, so it is latched and
// recorded like any other.
void MonkeyPlayer::pressOverlay(Vec2 overlayPoint) { game().slot<platform::Input>().injectOverlayPress(overlayPoint); }

std::string MonkeyPlayer::recentActions() const {
    std::string out;
    for (const std::string& line : recent_)
        out += "  " + line + "\n";
    return out;
}

void MonkeyPlayer::remember(std::string what) {
    recent_.push_back("frame " + std::to_string(game().time().frameCount) + ": " + std::move(what));
    if (recent_.size() > 10) recent_.pop_front();
}

Vec2 MonkeyPlayer::randomScreenPoint() {
    const Vec2 screen = game().slot<platform::Input>().screenSize();
    return {random_.range(0.0f, screen.x), random_.range(0.0f, screen.y)};
}

}  // namespace reliability
