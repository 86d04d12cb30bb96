#include "app/ui/LoseScreenBuilder.h"

#include "app/ui/MatchFigures.h"
#include "app/ui/ScreenPieces.h"
#include "app/ui/UiKit.h"
#include "screens/LoseScreen.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

LoseScreen& buildLoseScreen(SceneObject& root) {
    LoseScreen& lose = root.addComponent<LoseScreen>();
    dimBackdrop(root, 0.4f);
    titleBanner(root, "title", {0, 250}, {560, 110}, "CAUGHT!", pal::kRed);
    const MatchFigures figures = matchFigures(root, {0, 135});
    lose.rescueCountLabel = figures.rescued;
    lose.rescueGoldLabel = figures.goldRescued;
    lose.pickupGoldLabel = figures.goldCollected;

    monsterFace(root, "grubble", kCentre, {0, -10}, 150, {0.36f, 0.56f, 1.0f, 1});

    ButtonParts skip =
        button(root, "btnSkipLevel", kCentre, {-190, -170}, {340, 100}, "SKIP LEVEL", {pal::kOrange, Icon::Video, 38});
    skip.button->bind(lose, "onSkipLevelPressed");
    ButtonParts booster =
        button(root, "btnItem", kCentre, {190, -170}, {340, 100}, "INVISIBLE", {pal::kPurple, Icon::Video, 38});
    booster.button->bind(lose, "onInvisibleRetryPressed");
    lose.invisibleRetryButton = booster.root;
    ButtonParts replay =
        button(root, "btnReplay", kCentre, {0, -290}, {280, 84}, "REPLAY", {pal::kBlue, Icon::Arrow, 36});
    replay.icon->object().transform().setLocalEulerAngles({0, 0, 180});
    replay.button->bind(lose, "onReplayPressed");
    focusOnShow(root, replay.button);
    return lose;
}

}  // namespace app::ui
