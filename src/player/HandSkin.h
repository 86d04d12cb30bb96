#pragma once
// On each pair of first-person hands. Whenever the pair is switched on it becomes the hands
// the match drives (the match manager's handsAnimation(): the run and the revival reach) and
// puts on the current skin: the seeker's paws wear what the body of the monster played
// wears (blue or pink), the hider's gloves the selected hider skin's hand material.
//
// A pair is drawn by several renderers (two hands, cuffs, fingers); mainRenderer
// is the main one and skinParts the others that wear the same material. wear() dresses them
// all, which is how the invisibility look reaches every part.

#include <memory>
#include <vector>

#include "platform/animation/AnimationController.h"
#include "platform/core/Game.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class HandSkin : public platform::Behaviour<HandSkin> {
public:
    static constexpr const char* kClassName = "HandSkin";

    platform::Ref<platform::AnimationController> animation;        ///< the pair's controller
    platform::Ref<platform::MeshRenderer> mainRenderer;            ///< the pair's main renderer
    std::vector<platform::Ref<platform::MeshRenderer>> skinParts;  ///< further renderers in the same material

    void onEnable() override;

    /// Puts `material` on the main renderer and every skin part.
    void wear(const std::shared_ptr<platform::Material>& material);
    /// The skin this pair wears now: the played monster's body material when the player seeks
    /// (the selected seeker skin without that monster), else the selected hider skin's hand
    /// material; nullptr without a catalogue.
    std::shared_ptr<platform::Material> skinMaterial() const;
};
