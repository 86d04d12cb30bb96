#pragma once
// The in-match display. The match manager paints its row of capture dots.

#include "platform/core/Game.h"
#include "platform/ui/Sprite.h"

class PanelPlayGame : public platform::Behaviour<PanelPlayGame> {
public:
    static constexpr const char* kClassName = "PanelPlayGame";
    static PanelPlayGame* instance(platform::Game& game);

    platform::Ref<platform::SceneObject> parentDot;  ///< one child Image per hider, in order
    platform::Sprite sprRedDot;                      ///< a caught hider's dot
    platform::Sprite sprNormalDot;                   ///< a free hider's dot

    void onStart() override;

    /// Paints dot `index` (a child of parentDot); an index with no dot is ignored.
    void setDot(int index, const platform::Sprite& sprite);
};
