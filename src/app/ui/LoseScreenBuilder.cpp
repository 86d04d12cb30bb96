/*
 * Assembles the lose screen under a root that the caller supplies. The LoseScreen component is
 * added before the widgets because they are wired to it as they are made: it receives pointers to
 * the labels and the retry button, and each button is bound to one of its operations by name. A
 * bound name must therefore match an operation LoseScreen offers.
 */
#include "app/ui/LoseScreenBuilder.h"

#include "app/ui/MatchFigures.h"
#include "app/ui/ScreenPieces.h"
#include "app/ui/UiKit.h"
#include "platform/ui/LayoutGroup.h"
#include "screens/LoseScreen.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

LoseScreen& buildLoseScreen(SceneObject& root) {
    LoseScreen& lose = root.addComponent<LoseScreen>();
    dimBackdrop(root, 0.4f);
    lose.titleLabel = bannerTitle(titleBanner(root, "title", {0, 250}, {640, 110}, "CAUGHT!", pal::kRed));
    const MatchFigures figures = matchFigures(root, {0, 135});
    lose.rescueCountLabel = figures.rescued;
    lose.rescueGoldLabel = figures.goldRescued;
    lose.pickupGoldLabel = figures.goldCollected;
    // The captions are handed over along with the numbers, so the screen can reword them for the
    // side that was played.
    lose.countCaptionLabel = figures.rescuedCaption;
    lose.goldCaptionLabel = figures.goldRescuedCaption;

    monsterFace(root, "grubble", kCentre, {0, -10}, 150, {0.36f, 0.56f, 1.0f, 1});

    // The two video offers side by side; a seeker's loss offers skip alone, in the middle.
    SceneObject& offers = element(root, "offers", kCentre, {0, -170}, {720, 100});
    // Two buttons of 340 and the gap of 40 fill the row's 720 exactly.
    offers.addComponent<LayoutGroup>().spacing = 40;
    ButtonParts skip =
        button(offers, "btnSkipLevel", kCentre, {0, 0}, {340, 100}, "SKIP LEVEL", {pal::kOrange, Icon::Video, 38});
    skip.button->bind(lose, "onSkipLevelPressed");
    ButtonParts booster =
        button(offers, "btnItem", kCentre, {0, 0}, {340, 100}, "INVISIBLE", {pal::kPurple, Icon::Video, 38});
    booster.button->bind(lose, "onInvisibleRetryPressed");
    // The button's root object is kept, so the whole offer can leave the row, not just its press.
    lose.invisibleRetryButton = booster.root;
    ButtonParts replay =
        button(root, "btnReplay", kCentre, {0, -290}, {280, 84}, "REPLAY", {pal::kBlue, Icon::Arrow, 36});
    // Half a turn about z makes the shared arrow point back to the left.
    replay.icon->object().transform().setLocalEulerAngles({0, 0, 180});
    replay.button->bind(lose, "onReplayPressed");
    focusOnShow(root, replay.button);
    return lose;
}

}  // namespace app::ui
