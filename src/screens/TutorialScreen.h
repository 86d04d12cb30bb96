#pragma once
// The one-time tutorial popup: one page per side, confirmed with OK, after which the match
// starts and that side's tutorial is never shown again.

#include "platform/core/Game.h"

class TutorialScreen : public platform::Behaviour<TutorialScreen> {
public:
    static constexpr const char* kClassName = "TutorialScreen";

    platform::Ref<platform::SceneObject> hiderPage;   ///< the hider's page
    platform::Ref<platform::SceneObject> seekerPage;  ///< the seeker's page

    void onEnable() override;

    /// The OK button: saves the side's tutorial as seen and starts the match.
    void onOkPressed();
    /// The close button (and Esc): back to the lobby's choice of side, the tutorial still unseen.
    void onBackPressed();

    static const platform::OperationTable& operationTable();
};
