/*
 * Builds the lobby's widgets under the given root and wires up their presses. Choosing a side and
 * opening the shop go to LobbyScreen, while the invisible start goes straight to the match
 * manager. Handlers are bound by method name, so a rename there has to be repeated here.
 */
#include "app/ui/LobbyScreenBuilder.h"

#include "app/ui/ScreenPieces.h"
#include "app/ui/UiKit.h"
#include "core/MatchManager.h"
#include "screens/LobbyScreen.h"

namespace app::ui {

using namespace platform;
namespace pal = palette;

LobbyScreen& buildLobbyScreen(SceneObject& root, MatchManager& gm) {
    LobbyScreen& lobby = root.addComponent<LobbyScreen>();

    TextLabel& logo = label(root, "logo", kCentre, {0, 205}, {900, 130}, "GRUBBLE", {112, pal::kGold});
    logo.outlineWidth = 9;
    label(root, "tagline", kCentre, {0, 122}, {900, 50}, "hide and seek", {38});

    // The four start buttons share this parent, so the lobby can show or hide the choice as one
    // while the logo and the shop button stay.
    SceneObject& typePlay = fill(root, "typePlay");
    lobby.sideChoice = &typePlay;

    ButtonParts hide =
        button(typePlay, "btnHide", kCentre, {-230, -95}, {380, 200}, "HIDE", {pal::kGreen, Icon::None, 64});
    // The figure hangs on the button's "face" child, which must exist under that name, as the
    // result of find is used at once.
    hiderFigure(*hide.root->find("face"), "hider", {0, 0.5f}, {95, 0}, 150);
    // Moves the caption right, clear of the figure at the button's left edge.
    hide.text->object().getComponent<UiRect>()->anchoredPosition = {60, 0};
    // chooseSide gets 1 for hiding and 0 for seeking.
    hide.button->bind(lobby, "chooseSide", 1);

    ButtonParts seek =
        button(typePlay, "btnSeek", kCentre, {230, -95}, {380, 200}, "SEEK", {pal::kBlue, Icon::None, 64});
    monsterFace(*seek.root->find("face"), "grubble", {0, 0.5f}, {100, 0}, 150, {0.36f, 0.56f, 1.0f, 1});
    seek.text->object().getComponent<UiRect>()->anchoredPosition = {70, 0};
    seek.button->bind(lobby, "chooseSide", 0);

    ButtonParts pink =
        button(typePlay, "btnSeekPink", kCentre, {230, -258}, {380, 84}, "PINK MONSTER", {pal::kPink, Icon::None, 32});
    monsterFace(*pink.root->find("face"), "grubble", {0, 0.5f}, {52, 0}, 64, {1.0f, 0.62f, 0.82f, 1});
    pink.text->object().getComponent<UiRect>()->anchoredPosition = {38, 0};
    pink.button->bind(lobby, "chooseSeekerSide", 0);

    ButtonParts invisible = button(typePlay, "btnStartInvisible", kCentre, {-230, -258}, {380, 84}, "HIDE INVISIBLE",
                                   {pal::kPurple, Icon::Video, 32});
    invisible.button->bind(gm, "startInvisible");

    // Scene content that nothing in the game shows.
    lobby.hideModePanel = &fill(root, "playWithHide");
    lobby.seekModePanel = &fill(root, "playWithSeek");

    ButtonParts shop =
        button(root, "btnShop", kBottomLeft, {100, 100}, {136, 136}, "", {pal::kOrange, Icon::Shop, 30, 30, true});
    label(root, "shopCaption", kBottomLeft, {100, 18}, {160, 30}, "SHOP", {26});
    shop.button->bind(lobby, "openShop");

    focusOnShow(root, hide.button);
    return lobby;
}

}  // namespace app::ui
