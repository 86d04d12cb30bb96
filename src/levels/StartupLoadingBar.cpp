/*
 * Fills the start-up bar from frame time and lets the loading scene activate once the bar is full.
 */
#include "levels/StartupLoadingBar.h"

void StartupLoadingBar::onStart() { startRoutine(fillWhileLoading()); }

platform::Routine StartupLoadingBar::fillWhileLoading() {
    float load = 0;
    std::shared_ptr<platform::SceneLoad> scene = game().scenes().loadAsync("GameScene");
    scene->allowActivation = false;
    for (;;) {
        // At the default rate the bar needs 1 / 1.5, about 0.67 s.
        load += game().time().deltaTime * fillRate;
        if (barImage) barImage->setFillAmount(load);
        if (load >= 1) {
            scene->allowActivation = true;
            co_return;
        }
        co_await platform::nextFrame();
    }
}
