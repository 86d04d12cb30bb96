/*
 * Makes itself the game's instance on start, then switches screens by activating table entries of
 * the asked kind and deactivating the others.
 */
#include "core/ScreenSwitcher.h"

#include "platform/core/Instance.h"

ScreenSwitcher* ScreenSwitcher::instance(platform::Game& game) { return platform::instanceOf<ScreenSwitcher>(game); }

void ScreenSwitcher::onStart() { platform::setInstance(game(), this); }

void ScreenSwitcher::show(ScreenId screen) {
    for (const ScreenEntry& entry : screens)
        if (platform::SceneObject* panel = entry.screenObject.get()) panel->setActive(entry.id == screen);
}
