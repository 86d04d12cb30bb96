/*
 * Builds the tutorial popup as two full pages inside one card, with the OK and close buttons
 * shared by both. Each page gets a title, a small drawn scene and its lines of text, using the two
 * local helpers, and is then handed to the TutorialScreen component. Within a scene the pieces are
 * stacked in the order they are made.
 */
#include "app/ui/TutorialScreenBuilder.h"

#include <string>
#include <vector>

#include "app/ui/ScreenPieces.h"
#include "app/ui/UiKit.h"
#include "screens/TutorialScreen.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

namespace {

// Stacks the lines downward from y = -96 in steps of 42, so four land at -96, -138, -180 and -222.
// A fifth at -264 would run into the OK button, whose top edge is at -260.
void tutorialLines(SceneObject& page, const std::vector<std::string>& lines) {
    float y = -96;
    for (const std::string& line : lines) {
        SceneObject& row = element(page, "line", kCentre, {0, y}, {640, 40});
        picture(element(row, "bullet", {0, 0.5f}, {14, 0}, {16, 16}), Sprite::circle(pal::kGreen));
        // Centred at 340 and 620 wide, the text starts at 30, just past the bullet's right edge at
        // 22.
        label(row, "text", {0, 0.5f}, {340, 0}, {620, 40}, line, inkText(27, Align::Left));
        y -= 42;
    }
}

// Draws the ground and walls common to both pages and returns the card, so each page adds its own
// figures on top. Positions are measured from its centre, which gives x from -330 to 330 and y
// from -110 to 110.
SceneObject& tutorialPicture(SceneObject& page) {
    SceneObject& scene = card(page, "picture", kCentre, {0, 60}, {660, 220}, pal::kGrass, 26);
    // A few walls to hide behind.
    picture(element(scene, "wall", kCentre, {40, 60}, {120, 34}), Sprite::solid(8, {0.97f, 0.95f, 0.9f, 1}));
    picture(element(scene, "wall", kCentre, {250, -40}, {34, 120}), Sprite::solid(8, {0.97f, 0.95f, 0.9f, 1}));
    return scene;
}

}  // namespace

TutorialScreen& buildTutorialScreen(SceneObject& root) {
    TutorialScreen& tutorial = root.addComponent<TutorialScreen>();
    dimBackdrop(root);
    // Raised a little: the OK button hangs below the card, its focus ring too.
    SceneObject& box = card(root, "card", kCentre, {0, 24}, {760, 600}, pal::kCard, 36);

    // The hider's page: stay out of the light, free the caged.
    SceneObject& hide = fill(box, "hide");
    label(hide, "title", kTop, {0, -48}, {700, 70}, "HIDE!", {56, pal::kGreen});
    SceneObject& hidePic = tutorialPicture(hide);
    // The cone begins at the monster's own position and is made first, so the monster covers its
    // tip.
    lightCone(hidePic, "light", kCentre, {-250, -40}, 190, 60, -75, {1, 0.95f, 0.45f, 0.75f});
    monsterFace(hidePic, "grubble", kCentre, {-250, -40}, 90, {0.36f, 0.56f, 1.0f, 1});
    hiderFigure(hidePic, "caught", kCentre, {-70, -40}, 70);
    // Made after the hider at the same spot, so the cage lies in front of it.
    cage(hidePic, "cage", kCentre, {-70, -40}, {62, 82});
    hiderFigure(hidePic, "you", kCentre, {170, 40}, 86, pal::kGreen);
    label(hidePic, "youTag", kCentre, {170, 98}, {120, 30}, "YOU", {24});
    // The arrow points right when unturned. From the player at (170, 40) to the caged friend at
    // (-70, -40) the direction is about 198 degrees, hence 200.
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
    // From the caged hider at (0, -40) to the next at (230, 50) the direction is about 21 degrees,
    // hence 20.
    picture(element(seekPic, "toNext", kCentre, {120, 10}, {70, 70}), Sprite::ofIcon(Icon::Arrow, pal::kWhite))
        .object()
        .transform()
        .setLocalEulerAngles({0, 0, 20});
    tutorialLines(seek, {"Move with the stick or W A S D, drag to look", "Your light cages every hider it touches",
                         "Cage them all, or 4 when the time runs out!", "Caged hiders can be freed by their friends"});
    tutorial.seekerPage = &seek;

    ButtonParts ok = button(box, "btnOK", kBottom, {0, 4}, {280, 96}, "OK", {pal::kGreen, Icon::Check, 48});
    // Overrides the {0, 4} given to button. With a height of 96 the button then reaches 56 below
    // the card's bottom edge.
    ok.root->getComponent<UiRect>()->anchoredPosition = {0, -8};
    ok.button->bind(tutorial, "onOkPressed");
    // Back to the lobby's choice of side, for Esc too.
    ButtonParts close =
        button(box, "btnClose", kTopRight, {-18, -18}, {76, 76}, "", {pal::kRed, Icon::Close, 30, 30, true});
    // Going back has its own operation, so leaving the popup this way is kept apart from
    // confirming with OK.
    close.button->bind(tutorial, "onBackPressed");
    close.button->cancels = true;
    // OK takes the focus, so the confirm key goes on while cancel goes back.
    focusOnShow(root, ok.button);
    return tutorial;
}

}  // namespace app::ui
