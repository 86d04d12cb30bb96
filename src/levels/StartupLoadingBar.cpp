#include "levels/StartupLoadingBar.h"

void StartupLoadingBar::onStart() { startRoutine(fill()); }

platform::Routine StartupLoadingBar::fill() {
    float load = 0;
    std::shared_ptr<platform::SceneLoad> scene = game().scenes().loadAsync("SampleScene");
    scene->allowActivation = false;
    for (;;) {
        load += game().time().deltaTime * offset;
        if (imgBar) imgBar->setFillAmount(load);
        if (load >= 1) {
            scene->allowActivation = true;
            co_return;
        }
        co_await platform::nextFrame();
    }
}
