#pragma once
// The screens of "GameScene", built in code under one canvas: the lobby, the in-match
// display, the win and the lose screen (the four screens of the switcher), the tutorial
// popup, the top bar (level, gold) and the settings button with its popup.
//
// Call once per scene build, after the match manager exists and before the first frame:
//
//     app::ui::GameScreens screens = app::ui::buildGameScreens(game, canvasObject, gm, &loader);
//     app::ui::registerScreens(panel, screens);   // fills ScreenSwitcher::screens
//
// What the builder wires itself: the gold counter of the top bar, the match manager's
// movement stick and outline toggle button, the display's outline toggle icon; the level
// loader's txtLevel (when one is given); the UI's cancel button (Esc and the pad's start open the
// settings). What is left to the app: the look camera's drag area (screens.lookArea), and
// registering the screen roots with the switcher. The lobby shows first; the other screens
// and both popups start hidden.

#include <array>

namespace platform {
class Button;
class DragArea;
class Game;
class Joystick;
class SceneObject;
class TextLabel;
}  // namespace platform
class ScreenSwitcher;
class MultiplierNeedle;
class MatchManager;
class LevelLoader;
class LobbyScreen;
class LoseScreen;
class MatchHud;
class TutorialScreen;
class WinScreen;
class SettingsPopup;

namespace app::ui {

struct ScreenOptions {
    int dotCount = 12;          ///< capture dots: at least the most hiders any level has
    float needlePeriod = 1.6f;  ///< one swing of the multiplier needle, there and back [s]
};

struct GameScreens {
    LobbyScreen* lobby = nullptr;
    TutorialScreen* tutorial = nullptr;
    MatchHud* matchHud = nullptr;
    WinScreen* win = nullptr;
    MultiplierNeedle* multiplierNeedle = nullptr;
    LoseScreen* lose = nullptr;
    SettingsPopup* settings = nullptr;

    platform::SceneObject* lobbyRoot = nullptr;     ///< ScreenId::Lobby
    platform::SceneObject* matchHudRoot = nullptr;  ///< ScreenId::Match
    platform::SceneObject* winRoot = nullptr;       ///< ScreenId::Win
    platform::SceneObject* loseRoot = nullptr;      ///< ScreenId::Lose
    platform::SceneObject* hudRoot = nullptr;       ///< level and gold, always shown
    platform::SceneObject* tutorialRoot = nullptr;  ///< the tutorial popup
    platform::SceneObject* settingsRoot = nullptr;  ///< the settings button and popup

    platform::Joystick* joystick = nullptr;      ///< the movement stick (also the match manager's)
    platform::DragArea* lookArea = nullptr;      ///< drags to look, for the look camera
    platform::TextLabel* levelLabel = nullptr;   ///< "LEVEL n" (also the level loader's)
    platform::TextLabel* goldLabel = nullptr;    ///< the gold counter's text (its GoldCounter's)
    platform::Button* settingsButton = nullptr;  ///< opens and closes the popup; the UI's cancel button

    /// The four switcher screens, indexed by ScreenId.
    std::array<platform::SceneObject*, 4> switcherScreens() const {
        return {lobbyRoot, matchHudRoot, winRoot, loseRoot};
    }
};

/// Builds every screen under `canvasParent` (which gets a Canvas if it is under none).
GameScreens buildGameScreens(platform::Game& game, platform::SceneObject& canvasParent, MatchManager& gm,
                             LevelLoader* loadLevel = nullptr, const ScreenOptions& options = {});

/// Adds the four screens to the switcher's table, one entry each, in ScreenId order.
void registerScreens(ScreenSwitcher& panel, const GameScreens& screens);

}  // namespace app::ui
