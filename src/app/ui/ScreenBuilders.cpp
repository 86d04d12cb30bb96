/*
 * Creates the game's screens in two passes: first the roots, whose order fixes what lies above
 * what, then their contents. The builders pass results to each other through one GameScreens
 * value, so a field may be read only after the builder that fills it has run. The settings root
 * comes last and so lies above the other screens.
 */
#include "app/ui/ScreenBuilders.h"

#include "app/ui/LobbyScreenBuilder.h"
#include "app/ui/LoseScreenBuilder.h"
#include "app/ui/MatchHudBuilder.h"
#include "app/ui/ScreenPieces.h"
#include "app/ui/SettingsPopupBuilder.h"
#include "app/ui/TopBarBuilder.h"
#include "app/ui/TutorialScreenBuilder.h"
#include "app/ui/UiKit.h"
#include "app/ui/WinScreenBuilder.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "screens/LobbyScreen.h"

namespace app::ui {

using namespace platform;

GameScreens buildGameScreens(Game& game, SceneObject& canvasParent, MatchManager& gm, LevelLoader* loadLevel,
                             const ScreenOptions& options) {
    // A canvas further up the hierarchy is reused, so a second one is added only when there is
    // none.
    if (!canvasParent.getComponentInParent<Canvas>()) canvasParent.addComponent<Canvas>();
    GameScreens out;

    out.lobbyRoot = &screenRoot(canvasParent, "LobbyScreen");
    out.matchHudRoot = &screenRoot(canvasParent, "MatchHud");
    out.winRoot = &screenRoot(canvasParent, "WinScreen");
    out.loseRoot = &screenRoot(canvasParent, "LoseScreen");
    // Made with fill and not screenRoot, so the top bar is never switched off here.
    out.hudRoot = &fill(canvasParent, "Hud");
    out.tutorialRoot = &screenRoot(canvasParent, "TutorialScreen");
    out.settingsRoot = &screenRoot(canvasParent, "SettingManager");

    out.lobby = &buildLobbyScreen(*out.lobbyRoot, gm);
    out.tutorial = &buildTutorialScreen(*out.tutorialRoot);
    out.lobby->tutorialPopup = out.tutorialRoot;
    out.matchHud = &buildMatchHud(*out.matchHudRoot, gm, options, out);
    out.win = &buildWinScreen(*out.winRoot, options, out);
    out.lose = &buildLoseScreen(*out.loseRoot);
    buildTopBar(*out.hudRoot, out);
    out.settings = &buildSettingsPopup(*out.settingsRoot, out);

    // These two hookups must follow the builders, because buildTopBar sets the level label and
    // buildSettingsPopup the settings button.
    if (loadLevel) loadLevel->levelNumberLabel = out.levelLabel;
    game.slot<UiSystem>().setCancelButton(out.settingsButton);

    // The flow starts in the lobby; the settings button is always there.
    out.lobbyRoot->setActive(true);
    out.settingsRoot->setActive(true);
    return out;
}

// The index serves as both ScreenId and array position, so switcherScreens must keep the enum's
// order. Entries are appended, which means a second call would add all four again.
void registerScreens(ScreenSwitcher& panel, const GameScreens& screens) {
    const std::array<SceneObject*, 4> roots = screens.switcherScreens();
    for (int i = 0; i < 4; ++i)
        panel.screens.push_back({static_cast<ScreenId>(i), roots[static_cast<std::size_t>(i)]});
}

}  // namespace app::ui
