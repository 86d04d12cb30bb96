#pragma once
// The first-person hands loader, one per scene. Level set-up hides both pairs of hands at
// every level load (hideBothPairs) and shows the player's pair at match start
// (showPlayerHands). While the player's hider is invisible its hands wear the see-through
// material; timeInvisible seconds after the seekers are released they take the skin again,
// and that moment is also the end of the invisibility itself.

#include "platform/core/Game.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class FirstPersonHands : public platform::Behaviour<FirstPersonHands> {
public:
    static constexpr const char* kClassName = "FirstPersonHands";

    /// The live loader, published when it is created (so the level set-up finds it on the
    /// level's first frame, whatever order the first frames run in).
    static FirstPersonHands* instance(platform::Game& game);

    platform::Ref<platform::SceneObject> hiderHands;           ///< the hider's hands
    platform::Ref<platform::SceneObject> seekerHands;          ///< the seeker's hands
    platform::Ref<platform::MeshRenderer> hiderHandsRenderer;  ///< renderer of the hider's hands

    void onCreate() override;

    /// Both pairs of hands off (every level load).
    void hideBothPairs();
    /// The player's pair on, dressed in its skin (or see-through while invisible).
    void showPlayerHands();
    /// The hider's hands take the see-through material while the player is invisible, and
    /// start the countdown to its end; otherwise the selected hider skin.
    void dressHiderHands();
    /// Waits for the hunt, then timeInvisible seconds; ends the invisibility and puts the skin back.
    platform::Routine endInvisibilityLater();

    static const platform::OperationTable& operationTable();

private:
    /// The material of the selected hider skin for the hands, or nullptr without a catalogue.
    std::shared_ptr<platform::Material> hiderHandMaterial() const;
    void dressHands(const std::shared_ptr<platform::Material>& material);
};
