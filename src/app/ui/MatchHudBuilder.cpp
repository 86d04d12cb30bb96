/*
 * Builds everything the player sees during a match and hands each part to whoever drives it.
 * Labels, groups and sprites go to the MatchHud component, the stick goes to both the match
 * manager and the shared screen table, and the look area goes to the table alone. Creation order
 * matters throughout: later siblings lie above earlier ones, and some rows rely on which child
 * comes first. Parts that take turns in one place are all built here, and showing or hiding them
 * is left to the running game.
 */
#include "app/ui/MatchHudBuilder.h"

#include "app/ui/ScreenBuilders.h"
#include "app/ui/ScreenPieces.h"
#include "app/ui/UiKit.h"
#include "core/MatchManager.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LayoutGroup.h"
#include "screens/MatchHud.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

MatchHud& buildMatchHud(SceneObject& root, MatchManager& gm, const ScreenOptions& options, GameScreens& out) {
    MatchHud& display = root.addComponent<MatchHud>();

    // The controls come first so that every button lies above the look area.
    SceneObject& controls = fill(root, "controlPlayer");
    display.onScreenControls = &controls;
    out.lookArea = &fill(controls, "LookArea").addComponent<DragArea>();
    SceneObject& stick = element(controls, "Joystick", kBottomLeft, {200, 190}, {300, 300});
    out.joystick = &stick.addComponent<Joystick>();
    out.joystick->radius = 95;
    out.joystick->handleRadius = 46;
    out.joystick->baseColor = {1, 1, 1, 0.3f};
    out.joystick->handleColor = {1, 1, 1, 0.9f};
    // The manager and the table share this one stick, so its settings above hold for both.
    gm.setMoveJoystick(out.joystick);

    // Hiding countdown, in the place the match timer takes after it (above the dot row).
    SceneObject& hide = element(root, "countTimeHide", kTop, {0, -112}, {420, 80});
    picture(fill(hide, "bg"), Sprite::solid(1e6f, pal::kGlass));
    display.hidingCountdownTitle = &label(hide, "title", kCentre, {-50, 0}, {290, 60}, "Time to hide", {36});
    display.hidingCountdownLabel = &label(hide, "time", kCentre, {140, 0}, {110, 76}, "10", {62, pal::kGold});
    display.hidingCountdownGroup = &hide;

    // Match timer with its draining clock face.
    SceneObject& timer = element(root, "timeHideAndSeek", kTop, {0, -112}, {270, 80});
    picture(fill(timer, "bg"), Sprite::solid(1e6f, pal::kGlass));
    SceneObject& clock = element(timer, "clock", {0, 0.5f}, {44, 0}, {62, 62});
    picture(clock, Sprite::circle({1, 1, 1, 0.95f}));
    Image& face = picture(element(clock, "oclock", kCentre, {0, 0}, {52, 52}), Sprite::circle(pal::kOrange));
    // With a radial fill the orange disc can shrink as a sector, uncovering the white dial behind
    // it, which is 10 wider.
    face.fillMethod = Image::FillMethod::Radial;
    display.clockFace = &face;
    picture(element(clock, "hand", kCentre, {0, 0}, {10, 10}), Sprite::circle(pal::kInk));
    display.matchTimerLabel = &label(timer, "time", kCentre, {34, 0}, {180, 70}, "00:00", {48});
    display.matchTimerGroup = &timer;
    // The timer and the hiding countdown share the position {0, -112}. Only the countdown starts
    // visible; with both active they would overlap.
    timer.setActive(false);

    // One capture dot per hider; each dot's first child is its mark (a hider spared).
    display.freeDotSprite = Sprite::circle(pal::kWhite);
    display.caughtDotSprite = Sprite::circle(pal::kRed);
    SceneObject& dots = element(root, "parentDot", kTop, {0, -186}, {900, 46});
    LayoutGroup& row = dots.addComponent<LayoutGroup>();
    row.spacing = 10;
    // Makes one dot per count, and none for zero. The default 12 dots take 12 * 40 + 11 * 10 = 590
    // of the row's 900; 18 dots, at 890, are the most that fit at this size and spacing.
    for (int i = 0; i < options.dotCount; ++i) {
        SceneObject& dot = element(dots, "dot", kCentre, {0, 0}, {40, 40});
        picture(dot, display.freeDotSprite);
        SceneObject& mark = element(dot, "mark", kTopRight, {-2, -2}, {22, 22});
        picture(mark, Sprite::circle(pal::kGreen));
        picture(element(mark, "check", kCentre, {0, 0}, {16, 16}), Sprite::ofIcon(Icon::Check, pal::kWhite));
        // The ring is added after the mark, because the mark must remain the dot's first child.
        picture(fill(dot, "ring"), Sprite::frame(1e6f, 3, pal::kInk));
        // The seeker's side marks the catches that win: at least 4 when the time runs out,
        // every hider at any time.
        for (auto [name, icon] : {std::pair{"timeUpGoal", Icon::Clock}, std::pair{"allCaughtGoal", Icon::Check}}) {
            SceneObject& goal = element(dot, name, kTopRight, {-2, -2}, {24, 24});
            picture(goal, Sprite::circle(pal::kGold));
            picture(element(goal, "icon", kCentre, {0, 0}, {18, 18}), Sprite::ofIcon(icon, pal::kInk));
            // Both goal signs use the same corner as the mark, so they are built on every dot but
            // stay hidden until a dot needs one.
            goal.setActive(false);
        }
    }
    display.captureDotRow = &dots;

    // Hearts: each heart holds its icon as its first child.
    SceneObject& hearts = element(root, "life", kTopLeft, {110, -128}, {180, 56});
    LayoutGroup& heartRow = hearts.addComponent<LayoutGroup>();
    heartRow.spacing = 6;
    // Three hearts of 52 with two gaps of 6 take 168 of the 180, and left alignment starts them at
    // the row's left edge.
    heartRow.childAlignment = Align::Left;
    for (int i = 0; i < 3; ++i) {
        SceneObject& heart = element(hearts, "heart", kCentre, {0, 0}, {52, 52});
        picture(fill(heart, "icon"), Sprite::ofIcon(Icon::Heart, pal::kRed));
    }

    // Speed boost for a video.
    ButtonParts boost =
        button(root, "btnSpeedUp", kBottomRight, {-150, 150}, {176, 176}, "", {pal::kOrange, Icon::None, 30, 30, true});
    // The captions go on the child named "face". The result of find is dereferenced directly, so
    // button must go on creating a child of that name.
    label(*boost.root->find("face"), "x2", kCentre, {0, 16}, {160, 70}, "x2", {64});
    label(*boost.root->find("face"), "speed", kCentre, {0, -38}, {160, 34}, "SPEED", {28});
    SceneObject& badge = element(*boost.root, "video", kTopRight, {-18, -18}, {58, 58});
    picture(badge, Sprite::circle(pal::kPurple));
    picture(element(badge, "icon", kCentre, {0, 0}, {36, 36}), Sprite::ofIcon(Icon::Video, pal::kWhite));
    boost.button->bind(display, "onBoostPressed");
    display.boostButton = boost.root;
    // Parented to the screen and not to the button, so the remaining time can still show while the
    // button itself is hidden.
    display.boostTimeLabel = &label(root, "txtTimeSpeedUp", kBottomRight, {-150, 272}, {220, 50}, "", {42, pal::kGold});

    // Outline toggle: a ringed figure while outlines show.
    ButtonParts outline =
        button(root, "btnOutline", kTopRight, {-72, -136}, {92, 92}, "", {pal::kBlue, Icon::None, 30, 30, true});
    SceneObject& ring = element(*outline.root->find("face"), "ring", kCentre, {0, 0}, {66, 66});
    // The two looks differ in thickness and colour: a gold frame of 6 while outlines show, a faint
    // white one of 3 while they don't. The icon begins with the first, so the HUD starts out
    // showing outlines as on.
    display.outlinesOnSprite = Sprite::frame(1e6f, 6, pal::kGold);
    display.outlinesOffSprite = Sprite::frame(1e6f, 3, {1, 1, 1, 0.35f});
    display.outlineToggleIcon = &picture(ring, display.outlinesOnSprite);
    hiderFigure(ring, "hider", kCentre, {0, -2}, 46);
    // This press goes straight to the match manager, whereas the boost press goes through the
    // display.
    outline.button->bind(gm, "toggleOutlines");

    focusOnShow(root, boost.button);
    return display;
}

}  // namespace app::ui
