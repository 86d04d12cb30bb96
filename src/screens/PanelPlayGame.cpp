/*
 * Registers the in-match display for lookup by game and paints single capture dots, treating a
 * dot's index as its child position under parentDot.
 */
#include "screens/PanelPlayGame.h"

#include "platform/core/Instance.h"
#include "platform/ui/Image.h"

PanelPlayGame* PanelPlayGame::instance(platform::Game& game) { return platform::instanceOf<PanelPlayGame>(game); }

void PanelPlayGame::onStart() { platform::setInstance(game(), this); }

void PanelPlayGame::setDot(int index, const platform::Sprite& sprite) {
    platform::SceneObject* row = parentDot.get();
    // With five dots, indices 0 to 4 paint and 5 or -1 does nothing.
    if (!row || index < 0 || index >= row->childCount()) return;
    if (auto* image = row->child(index).getComponent<platform::Image>()) image->sprite = sprite;
}
