/*
 * Lays out the figures card as three columns of 200, centred at -220, 0 and 220 in a card 660
 * wide, and returns pointers to the labels a result screen fills in. The labels belong to the
 * scene, so the returned struct is only a set of handles.
 */
#include "app/ui/MatchFigures.h"

#include "app/ui/ScreenPieces.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

MatchFigures matchFigures(SceneObject& parent, Vec2 pos) {
    SceneObject& box = card(parent, "figures", kCentre, pos, {660, 96}, pal::kCard, 30);
    MatchFigures f{};
    // Rescued friends.
    SceneObject& a = element(box, "rescued", kCentre, {-220, 0}, {200, 80});
    hiderFigure(a, "hider", {0, 0.5f}, {30, 0}, 62);
    f.rescued = &label(a, "count", {0, 0.5f}, {112, 8}, {110, 50}, "0", inkText(40, Align::Left));
    f.rescuedCaption = &label(a, "caption", {0, 0.5f}, {120, -24}, {140, 24}, "FREED", inkText(18, Align::Left));
    // Gold for the rescues.
    SceneObject& b = element(box, "rescueGold", kCentre, {0, 0}, {200, 80});
    f.goldRescued = &coinAmount(b, "gold", {8, 8}, 48, inkText(40));
    f.goldRescuedCaption = &label(b, "caption", kCentre, {8, -28}, {200, 24}, "RESCUE GOLD", inkText(18));
    // Gold picked up on the map.
    SceneObject& c = element(box, "pickedGold", kCentre, {220, 0}, {200, 80});
    f.goldCollected = &coinAmount(c, "gold", {8, 8}, 48, inkText(40));
    // This caption is not returned, as its wording stays the same for either side.
    label(c, "caption", kCentre, {8, -28}, {200, 24}, "PICKED UP", inkText(18));
    return f;
}

// Follows the child names that titleBanner gives, "band" and then "title", so a rename there must
// be repeated here. If either step finds nothing the result is null.
TextLabel* bannerTitle(SceneObject& banner) {
    SceneObject* title = banner.find("band") ? banner.find("band")->find("title") : nullptr;
    return title ? title->getComponent<TextLabel>() : nullptr;
}

}  // namespace app::ui
