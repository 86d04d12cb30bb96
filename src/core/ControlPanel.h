#pragma once
// The screen switcher: every change of screen goes through ActivePanel. Showing a screen's
// object runs its enabled handling; hiding it runs its disabled handling and ends its routines.

#include <vector>

#include "core/TypePanel.h"
#include "platform/core/Game.h"

/// One entry of the screen table; several entries may share a kind.
struct PanelGame {
    TypePanel type = TypePanel::Lobby;
    platform::Ref<platform::SceneObject> objectPanel;
};

class ControlPanel : public platform::Behaviour<ControlPanel> {
public:
    static constexpr const char* kClassName = "ControlPanel";
    static ControlPanel* instance(platform::Game& game);

    std::vector<PanelGame> allPanelGame;

    void onStart() override;

    /// Shows every screen of kind `typePanel` and hides all others, in table order.
    void ActivePanel(TypePanel typePanel);
};
