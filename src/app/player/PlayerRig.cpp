/*
 * Assembles the player's side of a match scene on one root object and connects it to the camera,
 * the screens and the match manager. No sound is started and no hands are switched on here; the
 * code creates components and passes pointers between them. Both hand pairs are built before the
 * components that refer to them, and the returned struct only points at what was made.
 */
#include "app/player/PlayerRig.h"

#include "app/player/HandModels.h"
#include "app/ui/ScreenBuilders.h"
#include "core/MatchManager.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "player/EdgeArrow.h"
#include "player/EdgeArrowPool.h"
#include "player/FirstPersonHands.h"
#include "player/HandSkin.h"
#include "player/LookCamera.h"
#include "player/OffScreenIndicator.h"
#include "player/PlayerMatchSetup.h"

namespace app::player {

using namespace platform;

namespace {

// Makes a new material on each call, mostly transparent (alpha 0.25) with an opaque rim, for the
// match manager to hold.
std::shared_ptr<Material> seeThroughHands() {
    auto m = std::make_shared<Material>();
    m->name = "PlayerInvisible";
    m->color = {0.7f, 0.9f, 1.0f, 0.25f};
    m->seeThrough = true;
    m->rimColor = {0.55f, 0.95f, 1.0f, 1.0f};
    return m;
}

// Builds one pattern for the arrow pool, so size, icon and scale limits are set in a single place.
std::shared_ptr<ObjectTemplate> arrowTemplate(Game& game, const PlayerRigOptions& options) {
    auto arrow = std::make_shared<ObjectTemplate>();
    arrow->root = game.createTemplate("Arrow");
    SceneObject& root = *arrow->root;
    root.addComponent<UiRect>().place({0.5f, 0.5f}, {0, 0}, {options.arrowSize, options.arrowSize});
    Image& image = root.addComponent<Image>();
    image.sprite = Sprite::ofIcon(Icon::Arrow, {1.0f, 0.3f, 0.35f, 0.95f});
    // Arrows never take a drag from the look area under them.
    image.raycastTarget = false;
    EdgeArrow& indicator = root.addComponent<EdgeArrow>();
    indicator.maxDistance = options.arrowFullScaleDistance;
    indicator.minScale = options.arrowMinScale;
    indicator.maxScale = options.arrowMaxScale;
    return arrow;
}

}  // namespace

PlayerRig buildPlayerRig(Game& game, SceneObject& mainCamera, MatchManager& gm, const app::ui::GameScreens& screens,
                         const PlayerRigOptions& options) {
    PlayerRig rig;
    rig.root = &game.createObject("PlayerRig");
    rig.look = &rig.root->addComponent<LookCamera>();
    rig.look->setLookArea(screens.lookArea);

    // Hands ride in front of the camera; the level set-up switches the player's pair on.
    rig.hiderHands = &buildHiderHands(game, mainCamera);
    rig.seekerHands = &buildSeekerHands(game, mainCamera);
    rig.hands = &rig.root->addComponent<FirstPersonHands>();
    // The skin component sits on the pair's root, so this is the object whose switch covers the
    // whole pair.
    rig.hands->hiderHands = &rig.hiderHands->object();
    rig.hands->seekerHands = &rig.seekerHands->object();
    rig.hands->hiderHandsRenderer = rig.hiderHands->mainRenderer;
    // The match manager gets the hider's animation and main renderer; the seeker's are not passed
    // to it.
    gm.setHandsAnimation(rig.hiderHands->animation.get());
    gm.setHandsRenderer(rig.hiderHands->mainRenderer.get());
    gm.setInvisibleHandsMaterial(seeThroughHands());

    // Only set up here: a looping clip and no play call. Hanging under the camera, the sound
    // source moves with the player's view.
    AudioSource& steps = game.createObject("audioStepPlayer", &mainCamera).addComponent<AudioSource>();
    steps.clip = game.slot<AudioLibrary>().footstep;
    steps.loop = true;
    gm.setFootstepAudio(&steps);
    rig.footsteps = &steps;

    rig.matchSetup = &rig.root->addComponent<PlayerMatchSetup>();

    // The arrows belong to the match: under the in-match screen they hide with it.
    SceneObject* uiParent = screens.matchHudRoot;
    // Without an in-match screen the arrows go under the look area; with neither, the indicator
    // and pool are not built and their pointers in the rig stay null.
    if (!uiParent && screens.lookArea) uiParent = &screens.lookArea->object();
    if (uiParent) {
        SceneObject& holder = game.createObject("OffScreenIndicator", uiParent);
        rig.indicator = &holder.addComponent<OffScreenIndicator>();
        rig.indicator->mainCamera = mainCamera.getComponent<Camera>();
        SceneObject& pool = game.createObject("ArrowObjectPool", &holder);
        rig.arrows = &pool.addComponent<EdgeArrowPool>();
        rig.arrows->arrowTemplate = arrowTemplate(game, options);
        rig.arrows->initialCount = options.arrows;
        rig.arrows->canGrow = true;
    }
    return rig;
}

}  // namespace app::player
