#include "core/ScreenSwitcher.h"

#include "platform/core/Instance.h"

ScreenSwitcher* ScreenSwitcher::instance(platform::Game& game) { return platform::instanceOf<ScreenSwitcher>(game); }

void ScreenSwitcher::onStart() { platform::setInstance(game(), this); }

void ScreenSwitcher::ActivePanel(ScreenId typePanel) {
    for (const ScreenEntry& entry : allPanelGame)
        if (platform::SceneObject* panel = entry.objectPanel.get()) panel->setActive(entry.type == typePanel);
}
