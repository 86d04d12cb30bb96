#include "app/ui/ScreenBuilders.h"

#include <string>
#include <vector>

#include "app/ui/FocusOnShow.h"
#include "app/ui/UiKit.h"
#include "core/ScreenSwitcher.h"
#include "core/MatchManager.h"
#include "levels/LevelLoader.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "screens/MultiplierNeedle.h"
#include "screens/LobbyScreen.h"
#include "screens/LoseScreen.h"
#include "screens/MatchHud.h"
#include "screens/TutorialScreen.h"
#include "screens/WinScreen.h"
#include "screens/SettingsPopup.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

namespace {

/// A screen root covering the canvas, hidden while it is built so that no screen logic runs
/// before the scene is complete.
SceneObject& screenRoot(SceneObject& canvas, const std::string& name) {
    SceneObject& root = fill(canvas, name);
    root.setActive(false);
    return root;
}

void focusOnShow(SceneObject& root, Button* button) { root.addComponent<FocusOnShow>().target = button; }

/// A full-screen dim layer that takes every press, so nothing behind a popup reacts.
void dimBackdrop(SceneObject& parent, float alpha = pal::kDim.a) {
    fill(parent, "backdrop").addComponent<Image>().sprite = Sprite::solid(0, withAlpha(pal::kDim, alpha));
}

/// A ribbon title: a coloured band with big outlined text.
SceneObject& titleBanner(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                         Color colour) {
    SceneObject& banner = element(parent, name, kCentre, pos, size);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& tail =
            element(banner, "tail", kCentre, {side * size.x * 0.47f, -size.y * 0.18f}, {size.y * 0.9f, size.y * 0.7f});
        picture(tail, Sprite::solid(size.y * 0.2f, shade(colour, 0.72f)));
    }
    SceneObject& band = card(banner, "band", kCentre, {0, 0}, size, colour, size.y * 0.3f);
    label(band, "title", kCentre, {0, 2}, size, text, {size.y * 0.58f});
    return banner;
}

/// A coin icon with a number beside it.
TextLabel& coinAmount(SceneObject& parent, const std::string& name, Vec2 pos, float height, TextStyle style) {
    SceneObject& row = element(parent, name, kCentre, pos, {height * 3.4f, height});
    picture(element(row, "coin", {0, 0.5f}, {height * 0.5f, 0}, {height, height}),
            Sprite::ofIcon(Icon::Coin, pal::kGold));
    style.align = Align::Left;
    return label(row, "amount", {0, 0.5f}, {height * 1.25f + height * 1.1f, 0}, {height * 2.2f, height}, "0", style);
}

// ---- the match figures of both result screens ----------------------------------------------

struct Figures {
    TextLabel* rescued;
    TextLabel* goldRescued;
    TextLabel* goldCollected;
};

Figures matchFigures(SceneObject& parent, Vec2 pos) {
    SceneObject& box = card(parent, "figures", kCentre, pos, {660, 96}, pal::kCard, 30);
    Figures f{};
    // Rescued friends.
    SceneObject& a = element(box, "rescued", kCentre, {-220, 0}, {200, 80});
    hiderFigure(a, "hider", {0, 0.5f}, {30, 0}, 62);
    f.rescued = &label(a, "count", {0, 0.5f}, {112, 8}, {110, 50}, "0", inkText(40, Align::Left));
    label(a, "caption", {0, 0.5f}, {120, -24}, {140, 24}, "FREED", inkText(18, Align::Left));
    // Gold for the rescues.
    SceneObject& b = element(box, "rescueGold", kCentre, {0, 0}, {200, 80});
    f.goldRescued = &coinAmount(b, "gold", {8, 8}, 48, inkText(40));
    label(b, "caption", kCentre, {8, -28}, {200, 24}, "RESCUE GOLD", inkText(18));
    // Gold picked up on the map.
    SceneObject& c = element(box, "pickedGold", kCentre, {220, 0}, {200, 80});
    f.goldCollected = &coinAmount(c, "gold", {8, 8}, 48, inkText(40));
    label(c, "caption", kCentre, {8, -28}, {200, 24}, "PICKED UP", inkText(18));
    return f;
}

// ---- lobby ------------------------------------------------------------------------------------

LobbyScreen& buildLobby(SceneObject& root, MatchManager& gm) {
    LobbyScreen& lobby = root.addComponent<LobbyScreen>();

    TextLabel& logo = label(root, "logo", kCentre, {0, 205}, {900, 130}, "GRUBBLE", {112, pal::kGold});
    logo.outlineWidth = 9;
    label(root, "tagline", kCentre, {0, 122}, {900, 50}, "hide and seek", {38});

    SceneObject& typePlay = fill(root, "typePlay");
    lobby.sideChoice = &typePlay;

    ButtonParts hide =
        button(typePlay, "btnHide", kCentre, {-230, -95}, {380, 200}, "HIDE", {pal::kGreen, Icon::None, 64});
    hiderFigure(*hide.root->find("face"), "hider", {0, 0.5f}, {95, 0}, 150);
    hide.text->object().getComponent<UiRect>()->anchoredPosition = {60, 0};
    hide.button->bind(lobby, "SelectHideOrSeek", 1);

    ButtonParts seek =
        button(typePlay, "btnSeek", kCentre, {230, -95}, {380, 200}, "SEEK", {pal::kBlue, Icon::None, 64});
    monsterFace(*seek.root->find("face"), "grubble", {0, 0.5f}, {100, 0}, 150, {0.36f, 0.56f, 1.0f, 1});
    seek.text->object().getComponent<UiRect>()->anchoredPosition = {70, 0};
    seek.button->bind(lobby, "SelectHideOrSeek", 0);

    ButtonParts pink =
        button(typePlay, "btnSeekPink", kCentre, {230, -258}, {380, 84}, "PINK MONSTER", {pal::kPink, Icon::None, 32});
    monsterFace(*pink.root->find("face"), "grubble", {0, 0.5f}, {52, 0}, 64, {1.0f, 0.62f, 0.82f, 1});
    pink.text->object().getComponent<UiRect>()->anchoredPosition = {38, 0};
    pink.button->bind(lobby, "SelectSeekGrubble", 0);

    ButtonParts invisible = button(typePlay, "btnStartInvisible", kCentre, {-230, -258}, {380, 84}, "HIDE INVISIBLE",
                                   {pal::kPurple, Icon::Video, 32});
    invisible.button->bind(gm, "InvisibleStarGame");

    // Scene content that nothing in the game shows.
    lobby.hideModePanel = &fill(root, "playWithHide");
    lobby.seekModePanel = &fill(root, "playWithSeek");

    ButtonParts shop =
        button(root, "btnShop", kBottomLeft, {100, 100}, {136, 136}, "", {pal::kOrange, Icon::Shop, 30, 30, true});
    label(root, "shopCaption", kBottomLeft, {100, 18}, {160, 30}, "SHOP", {26});
    shop.button->bind(lobby, "OpenShop");

    focusOnShow(root, hide.button);
    return lobby;
}

// ---- tutorial ---------------------------------------------------------------------------------

void tutorialLines(SceneObject& page, const std::vector<std::string>& lines) {
    float y = -96;
    for (const std::string& line : lines) {
        SceneObject& row = element(page, "line", kCentre, {0, y}, {640, 40});
        picture(element(row, "bullet", {0, 0.5f}, {14, 0}, {16, 16}), Sprite::circle(pal::kGreen));
        label(row, "text", {0, 0.5f}, {340, 0}, {620, 40}, line, inkText(27, Align::Left));
        y -= 42;
    }
}

SceneObject& tutorialPicture(SceneObject& page) {
    SceneObject& scene = card(page, "picture", kCentre, {0, 60}, {660, 220}, pal::kGrass, 26);
    // A few walls to hide behind.
    picture(element(scene, "wall", kCentre, {40, 60}, {120, 34}), Sprite::solid(8, {0.97f, 0.95f, 0.9f, 1}));
    picture(element(scene, "wall", kCentre, {250, -40}, {34, 120}), Sprite::solid(8, {0.97f, 0.95f, 0.9f, 1}));
    return scene;
}

TutorialScreen& buildTutorial(SceneObject& root) {
    TutorialScreen& tutorial = root.addComponent<TutorialScreen>();
    dimBackdrop(root);
    SceneObject& box = card(root, "card", kCentre, {0, 0}, {760, 600}, pal::kCard, 36);

    // The hider's page: stay out of the light, free the caged.
    SceneObject& hide = fill(box, "hide");
    label(hide, "title", kTop, {0, -48}, {700, 70}, "HIDE!", {56, pal::kGreen});
    SceneObject& hidePic = tutorialPicture(hide);
    lightCone(hidePic, "light", kCentre, {-250, -40}, 190, 60, -75, {1, 0.95f, 0.45f, 0.75f});
    monsterFace(hidePic, "grubble", kCentre, {-250, -40}, 90, {0.36f, 0.56f, 1.0f, 1});
    hiderFigure(hidePic, "caught", kCentre, {-70, -40}, 70);
    cage(hidePic, "cage", kCentre, {-70, -40}, {62, 82});
    hiderFigure(hidePic, "you", kCentre, {170, 40}, 86, pal::kGreen);
    label(hidePic, "youTag", kCentre, {170, 98}, {120, 30}, "YOU", {24});
    picture(element(hidePic, "toFriend", kCentre, {60, 5}, {70, 70}), Sprite::ofIcon(Icon::Arrow, pal::kWhite))
        .object()
        .transform()
        .setLocalEulerAngles({0, 0, 200});
    tutorialLines(hide, {"Move with the stick or W A S D, drag to look", "Stay out of the seekers' light: it cages you",
                         "Touch a caged friend to free it and earn gold", "Hold out until the timer runs out!"});
    tutorial.hiderPage = &hide;

    // The seeker's page: the light cages every hider it touches.
    SceneObject& seek = fill(box, "seek");
    label(seek, "title", kTop, {0, -48}, {700, 70}, "SEEK!", {56, pal::kBlue});
    SceneObject& seekPic = tutorialPicture(seek);
    lightCone(seekPic, "light", kCentre, {-210, -40}, 230, 54, -78, {1, 0.95f, 0.45f, 0.75f});
    monsterFace(seekPic, "you", kCentre, {-210, -40}, 100, {0.36f, 0.56f, 1.0f, 1});
    label(seekPic, "youTag", kCentre, {-210, 38}, {120, 30}, "YOU", {24});
    hiderFigure(seekPic, "caught", kCentre, {0, -40}, 66);
    cage(seekPic, "cage", kCentre, {0, -40}, {60, 80});
    hiderFigure(seekPic, "next", kCentre, {230, 50}, 66);
    picture(element(seekPic, "toNext", kCentre, {120, 10}, {70, 70}), Sprite::ofIcon(Icon::Arrow, pal::kWhite))
        .object()
        .transform()
        .setLocalEulerAngles({0, 0, 20});
    tutorialLines(seek, {"Move with the stick or W A S D, drag to look", "Your light cages every hider it touches",
                         "Cage them all before the time runs out!", "Caged hiders can be freed by their friends"});
    tutorial.seekerPage = &seek;

    ButtonParts ok = button(box, "btnOK", kBottom, {0, 4}, {280, 96}, "OK", {pal::kGreen, Icon::Check, 48});
    ok.root->getComponent<UiRect>()->anchoredPosition = {0, -8};
    ok.button->bind(tutorial, "EventOK");
    focusOnShow(root, ok.button);
    return tutorial;
}

// ---- in-match display -------------------------------------------------------------------------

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
    gm.moveJoystick = out.joystick;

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
    face.fillMethod = Image::FillMethod::Radial;
    display.clockFace = &face;
    picture(element(clock, "hand", kCentre, {0, 0}, {10, 10}), Sprite::circle(pal::kInk));
    display.matchTimerLabel = &label(timer, "time", kCentre, {34, 0}, {180, 70}, "00:00", {48});
    display.matchTimerGroup = &timer;
    timer.setActive(false);

    // One capture dot per hider; each dot's first child is its mark.
    display.freeDotSprite = Sprite::circle(pal::kWhite);
    display.caughtDotSprite = Sprite::circle(pal::kRed);
    SceneObject& dots = element(root, "parentDot", kTop, {0, -186}, {900, 46});
    LayoutGroup& row = dots.addComponent<LayoutGroup>();
    row.spacing = 10;
    for (int i = 0; i < options.dotCount; ++i) {
        SceneObject& dot = element(dots, "dot", kCentre, {0, 0}, {40, 40});
        picture(dot, display.freeDotSprite);
        SceneObject& mark = element(dot, "mark", kTopRight, {-2, -2}, {22, 22});
        picture(mark, Sprite::circle(pal::kGreen));
        picture(element(mark, "check", kCentre, {0, 0}, {16, 16}), Sprite::ofIcon(Icon::Check, pal::kWhite));
        picture(fill(dot, "ring"), Sprite::frame(1e6f, 3, pal::kInk));
    }
    display.captureDotRow = &dots;

    // Hearts: each heart holds its icon as its first child.
    SceneObject& hearts = element(root, "life", kTopLeft, {110, -128}, {180, 56});
    LayoutGroup& heartRow = hearts.addComponent<LayoutGroup>();
    heartRow.spacing = 6;
    heartRow.childAlignment = Align::Left;
    for (int i = 0; i < 3; ++i) {
        SceneObject& heart = element(hearts, "heart", kCentre, {0, 0}, {52, 52});
        picture(fill(heart, "icon"), Sprite::ofIcon(Icon::Heart, pal::kRed));
    }
    display.heartsRow = &hearts;
    gm.heartIcons = &hearts;

    // Speed boost for a video.
    ButtonParts boost =
        button(root, "btnSpeedUp", kBottomRight, {-150, 150}, {176, 176}, "", {pal::kOrange, Icon::None, 30, 30, true});
    label(*boost.root->find("face"), "x2", kCentre, {0, 16}, {160, 70}, "x2", {64});
    label(*boost.root->find("face"), "speed", kCentre, {0, -38}, {160, 34}, "SPEED", {28});
    SceneObject& badge = element(*boost.root, "video", kTopRight, {-18, -18}, {58, 58});
    picture(badge, Sprite::circle(pal::kPurple));
    picture(element(badge, "icon", kCentre, {0, 0}, {36, 36}), Sprite::ofIcon(Icon::Video, pal::kWhite));
    boost.button->bind(display, "EventSpeedUp");
    display.boostButton = boost.root;
    display.boostTimeLabel = &label(root, "txtTimeSpeedUp", kBottomRight, {-150, 272}, {220, 50}, "", {42, pal::kGold});

    // Outline toggle: a ringed figure while outlines show.
    ButtonParts outline =
        button(root, "btnOutline", kTopRight, {-72, -136}, {92, 92}, "", {pal::kBlue, Icon::None, 30, 30, true});
    SceneObject& ring = element(*outline.root->find("face"), "ring", kCentre, {0, 0}, {66, 66});
    gm.outlinesOnSprite = Sprite::frame(1e6f, 6, pal::kGold);
    gm.outlinesOffSprite = Sprite::frame(1e6f, 3, {1, 1, 1, 0.35f});
    gm.outlineToggleIcon = &picture(ring, gm.outlinesOnSprite);
    hiderFigure(ring, "hider", kCentre, {0, -2}, 46);
    outline.button->bind(gm, "OnOffOutLine");

    focusOnShow(root, boost.button);
    return display;
}

// ---- win screen -------------------------------------------------------------------------------

struct Sector {
    float from, to;  // needle roll [deg]
    int number;
    Color colour;
};
const std::vector<Sector>& dialSectors() {
    static const std::vector<Sector> sectors = {
        {-75, -45, 2, pal::kBlue}, {-45, -15, 3, pal::kGreen}, {-15, 15, 5, pal::kOrange},
        {15, 45, 3, pal::kGreen},  {45, 75, 2, pal::kBlue},
    };
    return sectors;
}

WinScreen& buildWin(SceneObject& root, const ScreenOptions& options, GameScreens& out) {
    WinScreen& win = root.addComponent<WinScreen>();
    dimBackdrop(root, 0.35f);

    SceneObject& banner = titleBanner(root, "bgTitleWin", {0, 250}, {560, 110}, "YOU WIN!", pal::kGold);
    banner.transform().setLocalScale({0.5f, 0.5f, 1});  // every showing pops it from here
    win.titleBanner = &banner;

    const Figures figures = matchFigures(root, {0, 135});
    win.rescueCountLabel = figures.rescued;
    win.rescueGoldLabel = figures.goldRescued;
    win.pickupGoldLabel = figures.goldCollected;

    SceneObject& spin = element(root, "spin", kCentre, {0, -60}, {460, 320});
    win.spinPanel = &spin;

    // The dial: sectors as slices of one disc, the needle turning about its centre.
    constexpr float kRadius = 180;
    const Vec2 centre{0, -50};
    SceneObject& dial = element(spin, "MuiTen", kCentre, centre, {2 * kRadius, 2 * kRadius});
    lightCone(dial, "rim", kCentre, {0, 0}, kRadius + 12, 162, 0, pal::kInk);
    std::vector<NeedleSector> needleSectors;
    for (const Sector& s : dialSectors()) {
        const float mid = (s.from + s.to) * 0.5f;
        lightCone(dial, "sector", kCentre, {0, 0}, kRadius, s.to - s.from - 1.5f, mid, s.colour);
        SceneObject& arm = element(dial, "arm", kCentre, {0, 0}, {2 * kRadius, 2 * kRadius});
        arm.transform().setLocalEulerAngles({0, 0, mid});
        label(arm, "x", kCentre, {0, kRadius * 0.72f}, {90, 50}, "x" + std::to_string(s.number), {40});
        needleSectors.push_back({s.from, s.to, s.number});
    }
    SceneObject& needle = dial.game().createObject("Needle", &dial);
    UiRect& needleRect = needle.addComponent<UiRect>();
    needleRect.pivot = {0.5f, 0.1f};
    needleRect.sizeDelta = {18, kRadius * 0.95f};
    picture(needle, Sprite::solid(9, pal::kWhite));
    picture(element(needle, "core", kCentre, {0, 0}, {8, kRadius * 0.8f}), Sprite::solid(4, pal::kInk));
    picture(element(dial, "hub", kCentre, {0, 0}, {54, 54}), Sprite::circle(pal::kInk));
    picture(element(dial, "hubGold", kCentre, {0, 0}, {30, 30}), Sprite::circle(pal::kGold));
    MultiplierNeedle& muiTen = dial.addComponent<MultiplierNeedle>();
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
    spinButton.button->bind(win, "EventSpin");

    ButtonParts replay =
        button(root, "btnReplay", kCentre, {-200, -295}, {250, 80}, "REPLAY", {pal::kBlue, Icon::Arrow, 34});
    replay.icon->object().transform().setLocalEulerAngles({0, 0, 180});
    replay.button->bind(win, "ReloadLevel");
    ButtonParts next =
        button(root, "btnNextLevel", kCentre, {150, -295}, {340, 86}, "NEXT LEVEL", {pal::kGreen, Icon::Play, 38});
    next.button->bind(win, "NextLevel");
    focusOnShow(root, next.button);
    return win;
}

// ---- lose screen ------------------------------------------------------------------------------

LoseScreen& buildLose(SceneObject& root) {
    LoseScreen& lose = root.addComponent<LoseScreen>();
    dimBackdrop(root, 0.4f);
    titleBanner(root, "title", {0, 250}, {560, 110}, "CAUGHT!", pal::kRed);
    const Figures figures = matchFigures(root, {0, 135});
    lose.rescueCountLabel = figures.rescued;
    lose.rescueGoldLabel = figures.goldRescued;
    lose.pickupGoldLabel = figures.goldCollected;

    monsterFace(root, "grubble", kCentre, {0, -10}, 150, {0.36f, 0.56f, 1.0f, 1});

    ButtonParts skip =
        button(root, "btnSkipLevel", kCentre, {-190, -170}, {340, 100}, "SKIP LEVEL", {pal::kOrange, Icon::Video, 38});
    skip.button->bind(lose, "SkipLevel");
    ButtonParts booster =
        button(root, "btnItem", kCentre, {190, -170}, {340, 100}, "INVISIBLE", {pal::kPurple, Icon::Video, 38});
    booster.button->bind(lose, "Booster");
    lose.invisibleRetryButton = booster.root;
    ButtonParts replay =
        button(root, "btnReplay", kCentre, {0, -290}, {280, 84}, "REPLAY", {pal::kBlue, Icon::Arrow, 36});
    replay.icon->object().transform().setLocalEulerAngles({0, 0, 180});
    replay.button->bind(lose, "ReloadLevel");
    focusOnShow(root, replay.button);
    return lose;
}

// ---- top bar ----------------------------------------------------------------------------------

void buildHud(SceneObject& root, GameScreens& out) {
    SceneObject& gold = element(root, "gold", kTopRight, {-150, -52}, {232, 66});
    picture(fill(gold, "bg"), Sprite::solid(1e6f, pal::kGlass));
    picture(element(gold, "coin", {0, 0.5f}, {36, 0}, {56, 56}), Sprite::ofIcon(Icon::Coin, pal::kGold));
    out.goldLabel = &label(gold, "txtGold", {0, 0.5f}, {76 + 70, 0}, {140, 60}, "0", {40, pal::kWhite, Align::Left});
    out.levelLabel = &label(root, "txtLevel", kTopLeft, {265, -52}, {280, 60}, "LEVEL 1", {40, pal::kWhite, Align::Left});
}

// ---- settings ---------------------------------------------------------------------------------

SettingsPopup& buildSettings(SceneObject& root, GameScreens& out) {
    SettingsPopup& settings = root.addComponent<SettingsPopup>();
    ButtonParts gear =
        button(root, "btnSetting", kTopLeft, {62, -52}, {84, 84}, "", {pal::kGlass, Icon::Settings, 30, 30, true});
    gear.face->sprite.color = {0.16f, 0.2f, 0.38f, 0.9f};
    gear.button->bind(settings, "ActiveSetting");
    out.settingsButton = gear.button;

    SceneObject& popup = fill(root, "popupSetting");
    popup.setActive(false);
    settings.popupWindow = &popup;
    dimBackdrop(popup);
    SceneObject& box = card(popup, "card", kCentre, {0, 0}, {660, 540}, pal::kCard, 36);
    label(box, "title", kTop, {0, -52}, {600, 70}, "SETTINGS", inkText(52));
    ButtonParts close =
        button(box, "btnClose", kTopRight, {-18, -18}, {76, 76}, "", {pal::kRed, Icon::Close, 30, 30, true});
    close.button->bind(settings, "ActiveSetting");

    struct Toggle {
        const char* name;
        const char* caption;
        Color colour;
        const char* operation;
        Ref<Image>* image;
        Sprite* on;
        Sprite* off;
        Icon iconOn, iconOff;
    };
    const Toggle toggles[] = {
        {"btnVibrate", "VIBRATION", pal::kOrange, "SettingVibate", &settings.vibrationIcon, &settings.vibrationOnSprite,
         &settings.vibrationOffSprite, Icon::Vibration, Icon::VibrationOff},
        {"btnSound", "SOUND", pal::kBlue, "OnOffSound", &settings.soundIcon, &settings.soundOnSprite, &settings.soundOffSprite,
         Icon::Sound, Icon::SoundOff},
        {"btnMusic", "MUSIC", pal::kPink, "OnOffMusic", &settings.musicIcon, &settings.musicOnSprite, &settings.musicOffSprite,
         Icon::Music, Icon::MusicOff},
    };
    float x = -200;
    for (const Toggle& t : toggles) {
        ButtonParts b = button(box, t.name, kCentre, {x, 95}, {124, 124}, "", {t.colour, t.iconOn, 30, 30, true});
        *t.on = Sprite::ofIcon(t.iconOn, pal::kWhite);
        *t.off = Sprite::ofIcon(t.iconOff, {1, 1, 1, 0.75f});
        *t.image = b.icon;
        b.button->bind(settings, t.operation);
        label(box, "caption", kCentre, {x, 12}, {180, 30}, t.caption, inkText(24));
        x += 200;
    }

    label(box, "sensitivity", kCentre, {0, -46}, {560, 34}, "LOOK SENSITIVITY", inkText(26));
    SceneObject& slider = element(box, "sliderSensitive", kCentre, {-40, -96}, {420, 56});
    Slider& s = slider.addComponent<Slider>();
    // Degrees of turn per pixel of drag per second of frame: at 60 frames a second the default
    // of 8 turns a drag across the whole screen by about half a turn.
    s.minValue = 2.0f;
    s.maxValue = 20.0f;
    s.trackColor = {0.13f, 0.15f, 0.27f, 0.18f};
    s.fillColor = pal::kBlue;
    s.handleColor = pal::kBlue;
    s.bind(settings, "SettingSensitive");
    settings.sensitivitySlider = &s;
    settings.sensitivityLabel = &label(box, "txtSensitive", kCentre, {230, -96}, {100, 56}, "0", inkText(40));

    ButtonParts removeAds =
        button(box, "btnRemoveAds", kBottom, {0, 72}, {360, 88}, "REMOVE ADS", {pal::kGreen, Icon::Video, 36});
    SceneObject& cross =
        element(*removeAds.icon->object().parent(), "cross", kCentre,
                removeAds.icon->object().getComponent<UiRect>()->anchoredPosition + Vec2{14, -14}, {30, 30});
    picture(cross, Sprite::circle(pal::kRed));
    picture(element(cross, "x", kCentre, {0, 0}, {20, 20}), Sprite::ofIcon(Icon::Cross, pal::kWhite));
    removeAds.button->bind(settings, "BuyRemoveAds");
    settings.removeAdsButton = removeAds.root;
    focusOnShow(popup, close.button);
    return settings;
}

}  // namespace

GameScreens buildGameScreens(Game& game, SceneObject& canvasParent, MatchManager& gm, LevelLoader* loadLevel,
                             const ScreenOptions& options) {
    if (!canvasParent.getComponentInParent<Canvas>()) canvasParent.addComponent<Canvas>();
    GameScreens out;

    out.lobbyRoot = &screenRoot(canvasParent, "PanelLobby");
    out.matchHudRoot = &screenRoot(canvasParent, "PanelPlayGame");
    out.winRoot = &screenRoot(canvasParent, "PanelWin");
    out.loseRoot = &screenRoot(canvasParent, "PanelLose");
    out.hudRoot = &fill(canvasParent, "Hud");
    out.tutorialRoot = &screenRoot(canvasParent, "PanelTutorial");
    out.settingsRoot = &screenRoot(canvasParent, "SettingManager");

    out.lobby = &buildLobby(*out.lobbyRoot, gm);
    out.tutorial = &buildTutorial(*out.tutorialRoot);
    out.lobby->tutorialPopup = out.tutorialRoot;
    out.matchHud = &buildMatchHud(*out.matchHudRoot, gm, options, out);
    out.win = &buildWin(*out.winRoot, options, out);
    out.lose = &buildLose(*out.loseRoot);
    buildHud(*out.hudRoot, out);
    out.settings = &buildSettings(*out.settingsRoot, out);

    gm.goldLabel = out.goldLabel;
    if (loadLevel) loadLevel->levelNumberLabel = out.levelLabel;
    game.slot<UiSystem>().setCancelButton(out.settingsButton);

    // The flow starts in the lobby; the settings button is always there.
    out.lobbyRoot->setActive(true);
    out.settingsRoot->setActive(true);
    return out;
}

void registerScreens(ScreenSwitcher& panel, const GameScreens& screens) {
    const std::array<SceneObject*, 4> roots = screens.switcherScreens();
    for (int i = 0; i < 4; ++i)
        panel.screens.push_back({static_cast<ScreenId>(i), roots[static_cast<std::size_t>(i)]});
}

}  // namespace app::ui
