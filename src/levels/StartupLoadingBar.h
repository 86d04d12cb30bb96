#pragma once
// The start-up scene's loading bar. It fills on time alone while "GameScene" loads in the
// background; the game scene takes over once the bar is full and the load is done.

#include "platform/core/Game.h"
#include "platform/ui/Image.h"

class StartupLoadingBar : public platform::Behaviour<StartupLoadingBar> {
public:
    static constexpr const char* kClassName = "StartupLoadingBar";

    platform::Ref<platform::Image> barImage;  ///< fill amount in [0, 1]
    float fillRate = 1.5f;                    ///< fill per second [1/s]

    void onStart() override;

private:
    platform::Routine fillWhileLoading();
};
