#pragma once
// The screen switcher: every change of screen goes through show. Showing a screen's
// object runs its enabled handling; hiding it runs its disabled handling and ends its routines.

#include <vector>

#include "core/ScreenId.h"
#include "platform/core/Game.h"

/// One entry of the screen table; several entries may share a kind.
struct ScreenEntry {
    ScreenId id = ScreenId::Lobby;
    platform::Ref<platform::SceneObject> screenObject;
};

class ScreenSwitcher : public platform::Behaviour<ScreenSwitcher> {
public:
    static constexpr const char* kClassName = "ScreenSwitcher";
    static ScreenSwitcher* instance(platform::Game& game);

    std::vector<ScreenEntry> screens;

    void onStart() override;

    /// Shows every screen of kind `screen` and hides all others, in table order.
    void show(ScreenId screen);
};
