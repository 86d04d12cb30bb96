#pragma once
// The lobby, the screen between matches: the player picks a side (hide, or seek as the blue
// or the pink monster) and the match starts, or first the one-time tutorial of that side.
// The shop button leaves for the shop scene.

#include "platform/core/Game.h"

class LobbyScreen : public platform::Behaviour<LobbyScreen> {
public:
    static constexpr const char* kClassName = "LobbyScreen";
    /// The lobby of the scene, the one started last.
    static LobbyScreen* instance(platform::Game& game);

    platform::Ref<platform::SceneObject> sideChoice;     ///< the choice of side
    platform::Ref<platform::SceneObject> hideModePanel;  ///< hidden whenever the lobby shows
    platform::Ref<platform::SceneObject> seekModePanel;  ///< hidden whenever the lobby shows
    platform::Ref<platform::SceneObject> tutorialPopup;  ///< the tutorial popup (TutorialScreen)

    void onStart() override;
    void onEnable() override;

    /// The hide button (true) or the seek button (false, the blue monster).
    void chooseSide(bool isHide);
    /// The seeker's colour: reloads the level for it and starts the match of the side set last.
    void chooseSeekerColour(bool isBlue);
    /// A seek button of one colour: the seeker side and that monster.
    void chooseSeekerSide(bool isBlue);
    /// The shop button: the shop scene replaces this one.
    void openShop();
    /// Shows the lobby again from the tutorial the player turned back from: the side choice,
    /// over the level loaded for the hider side, as every way into the lobby has it.
    void returnToChoice();

    static const platform::OperationTable& operationTable();

private:
    /// Starts the match, or shows the tutorial first when `confirmed` is 0.
    void startOrTutorial(int confirmed);
};
