/*
 * Assembles the win screen's objects and connects them to a WinScreen component, which is added
 * first because the buttons bind to it and its fields receive the pieces as they are made. One
 * sector table feeds both the drawn dial and the needle's animation, so the picture and the
 * multipliers stay in step. The needle is also handed out through `out`.
 */
#include "app/ui/WinScreenBuilder.h"

#include <string>
#include <vector>

#include "app/ui/MatchFigures.h"
#include "app/ui/ScreenBuilders.h"
#include "app/ui/ScreenPieces.h"
#include "app/ui/UiKit.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationLibrary.h"
#include "screens/MultiplierNeedle.h"
#include "screens/WinScreen.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

namespace {

struct Sector {
    float from, to;  // needle roll [deg]
    int number;
    Color colour;
};
const std::vector<Sector>& dialSectors() {
    // Built once, on first use. The sectors run from -75 to 75 degrees in steps of 30, and each
    // starts where the one before ends, so no roll in that range is left without a multiplier.
    static const std::vector<Sector> sectors = {
        {-75, -45, 2, pal::kBlue}, {-45, -15, 3, pal::kGreen}, {-15, 15, 5, pal::kOrange},
        {15, 45, 3, pal::kGreen},  {45, 75, 2, pal::kBlue},
    };
    return sectors;
}

}  // namespace

WinScreen& buildWinScreen(SceneObject& root, const ScreenOptions& options, GameScreens& out) {
    WinScreen& win = root.addComponent<WinScreen>();
    dimBackdrop(root, 0.35f);

    SceneObject& banner = titleBanner(root, "bgTitleWin", {0, 250}, {640, 110}, "YOU WIN!", pal::kGold);
    banner.transform().setLocalScale({0.5f, 0.5f, 1});  // every showing pops it from here
    win.titleBanner = &banner;
    win.titleLabel = bannerTitle(banner);

    const MatchFigures figures = matchFigures(root, {0, 135});
    win.rescueCountLabel = figures.rescued;
    win.rescueGoldLabel = figures.goldRescued;
    win.pickupGoldLabel = figures.goldCollected;
    win.countCaptionLabel = figures.rescuedCaption;
    win.goldCaptionLabel = figures.goldRescuedCaption;

    SceneObject& spin = element(root, "spin", kCentre, {0, -60}, {460, 320});
    win.spinPanel = &spin;

    // The dial: sectors as slices of one disc, the needle turning about its centre.
    constexpr float kRadius = 180;
    const Vec2 centre{0, -50};
    SceneObject& dial = element(spin, "MuiTen", kCentre, centre, {2 * kRadius, 2 * kRadius});
    // Drawn before the sectors and larger than them: it shows 12 units beyond their arc and 6
    // degrees past either end (81 against 75). A wider sector table needs a wider rim.
    lightCone(dial, "rim", kCentre, {0, 0}, kRadius + 12, 162, 0, pal::kInk);
    std::vector<NeedleSector> needleSectors;
    for (const Sector& s : dialSectors()) {
        const float mid = (s.from + s.to) * 0.5f;
        // Each slice is drawn 1.5 degrees narrower than its sector, which lets the dark rim show
        // as a divider: 15 to 45 becomes 28.5 degrees about 30. The needle gets the full bounds
        // below, so the divider belongs to no gap in the values.
        lightCone(dial, "sector", kCentre, {0, 0}, kRadius, s.to - s.from - 1.5f, mid, s.colour);
        // A box centred on the dial and rolled to the slice's middle; a label placed straight up
        // in it, 129.6 units out, lands on the slice and tilts with it.
        SceneObject& arm = element(dial, "arm", kCentre, {0, 0}, {2 * kRadius, 2 * kRadius});
        arm.transform().setLocalEulerAngles({0, 0, mid});
        label(arm, "x", kCentre, {0, kRadius * 0.72f}, {90, 50}, "x" + std::to_string(s.number), {40});
        needleSectors.push_back({s.from, s.to, s.number});
    }
    // Not made with `element`, which would put the pivot at the centre. The pivot here is a tenth
    // up the 171 unit length, leaving a tail of about 17 units that the hub, created later,
    // covers.
    SceneObject& needle = dial.game().createObject("Needle", &dial);
    UiRect& needleRect = needle.addComponent<UiRect>();
    needleRect.pivot = {0.5f, 0.1f};
    needleRect.sizeDelta = {18, kRadius * 0.95f};
    picture(needle, Sprite::solid(9, pal::kWhite));
    picture(element(needle, "core", kCentre, {0, 0}, {8, kRadius * 0.8f}), Sprite::solid(4, pal::kInk));
    picture(element(dial, "hub", kCentre, {0, 0}, {54, 54}), Sprite::circle(pal::kInk));
    picture(element(dial, "hubGold", kCentre, {0, 0}, {30, 30}), Sprite::circle(pal::kGold));
    MultiplierNeedle& muiTen = dial.addComponent<MultiplierNeedle>();
    // Must follow the loop, which fills `needleSectors`. The name "Needle" matches the child
    // created above; change both together.
    AnimationController& swing =
        dial.addComponent<AnimationController>(AnimationLibrary::needle("Needle", needleSectors, options.needlePeriod));
    win.needle = &muiTen;
    win.needleAnimator = &swing;
    out.multiplierNeedle = &muiTen;

    // The spin button: the multiplier and what it pays.
    ButtonParts spinButton = button(spin, "btnSpin", kCentre, {0, -128}, {420, 100}, "", {pal::kGreen, Icon::None});
    SceneObject& spinFace = *spinButton.root->find("face");
    SceneObject& video = element(spinFace, "video", {0, 0.5f}, {52, 0}, {64, 64});
    picture(video, Sprite::circle(pal::kPurple));
    picture(element(video, "icon", kCentre, {0, 0}, {40, 40}), Sprite::ofIcon(Icon::Video, pal::kWhite));
    muiTen.multiplierLabel = &label(spinFace, "txtX", kCentre, {-55, 0}, {140, 80}, "X2", {56});
    muiTen.multipliedGoldLabel = &coinAmount(spinFace, "txtGold", {105, 0}, 50, {44});
    spinButton.button->bind(win, "onSpinPressed");

    ButtonParts replay =
        button(root, "btnReplay", kCentre, {-200, -295}, {250, 80}, "REPLAY", {pal::kBlue, Icon::Arrow, 34});
    // The icon exists because Icon::Arrow was passed; the half turn points it the opposite way.
    replay.icon->object().transform().setLocalEulerAngles({0, 0, 180});
    replay.button->bind(win, "onReplayPressed");
    // Replay ends at x -75 and this wider button starts at -20, which leaves 55 units between
    // them.
    ButtonParts next =
        button(root, "btnNextLevel", kCentre, {150, -295}, {340, 86}, "NEXT LEVEL", {pal::kGreen, Icon::Play, 38});
    next.button->bind(win, "onNextLevelPressed");
    focusOnShow(root, next.button);
    return win;
}

}  // namespace app::ui
