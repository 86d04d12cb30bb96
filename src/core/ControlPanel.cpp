/*
 * Registers the screen switcher as the game's instance on start, and shows or hides each table
 * entry by comparing its kind.
 */
#include "core/ControlPanel.h"

#include "platform/core/Instance.h"

ControlPanel* ControlPanel::instance(platform::Game& game) { return platform::instanceOf<ControlPanel>(game); }

void ControlPanel::onStart() { platform::setInstance(game(), this); }

void ControlPanel::ActivePanel(TypePanel typePanel) {
    for (const PanelGame& entry : allPanelGame)
        if (platform::SceneObject* panel = entry.objectPanel.get()) panel->setActive(entry.type == typePanel);
}
