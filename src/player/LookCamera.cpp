#include "player/LookCamera.h"

#include <algorithm>

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "platform/core/Instance.h"
#include "platform/tween/TweenManager.h"

using platform::Vec2;
using platform::Vec3;

LookCamera* LookCamera::instance(platform::Game& game) { return platform::instanceOf<LookCamera>(game); }

void LookCamera::onCreate() { platform::setInstance(game(), this); }

void LookCamera::onEnable() { listen(true); }

void LookCamera::onDisable() { listen(false); }

void LookCamera::setLookArea(platform::DragArea* area) {
    listen(false);
    lookArea = area;
    if (isActiveAndEnabled()) listen(true);
}

void LookCamera::OnDrag(Vec2 delta) {
    MatchManager* gm = MatchManager::instance(game());
    // Once the player's character is out of the match (caught, or the result decided) the
    // caught sequence and the result screens keep the camera where they put it.
    if (!gm || !gm->characterIsPlayer || !gm->characterIsPlayer->isCharacterPlayGame) return;
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    // Not chosen yet in the settings: the default, in memory only, until the popup stores one.
    if (profile.sensivitePlayer == 0) profile.sensivitePlayer = gm->speedRotatePlayer;
    const float sensitivity = profile.sensivitePlayer;
    const float dt = game().time().deltaTime;

    // Clamped each time, so dragging back from the limit turns back at once.
    xRotation = std::clamp(xRotation - delta.y * sensitivity * dt, -kPitchLimit, kPitchLimit);
    if (platform::Transform* point = camera.get())
        point->setLocalRotation(
            platform::math::slerp(point->localRotation(), platform::math::euler({xRotation, 0, 0}), kBlend));

    _rotationVelocity += delta.x * sensitivity * dt;
    if (platform::Transform* body = player.get())
        body->setRotation(
            platform::math::slerp(body->rotation(), platform::math::euler({0, _rotationVelocity, 0}), kBlend));
}

void LookCamera::ResetAll() {
    xRotation = 0;
    _rotationVelocity = player ? player->eulerAngles().y : 0.0f;
}

void LookCamera::LookAtGrubble(Character* grubble) {
    if (!grubble) return;
    auto& tweens = game().slot<platform::TweenManager>();
    platform::Transform& seeker = grubble->transform();
    // A turn still under way would otherwise take the seeker away from the player again.
    tweens.rewindTweensOf(seeker.object());
    const platform::Transform* target = player.get();
    if (!target)
        if (MatchManager* gm = MatchManager::instance(game()); gm && gm->characterIsPlayer)
            target = &gm->characterIsPlayer->transform();
    if (target) {
        const Vec3 own = seeker.eulerAngles();
        const platform::Quat q = platform::math::lookRotation(target->position() - seeker.position());
        seeker.setEulerAngles({own.x, platform::math::eulerAngles(q).y, own.z});
    }
    const platform::Ref<Character> bitten(grubble);
    auto bite = [bitten] {
        if (bitten && bitten->aniCharacterNow) bitten->aniCharacterNow->setTrigger("Bite");
    };
    if (!camera || !grubble->posFaceGrubble) {
        bite();
        return;
    }
    tweens.lookAt(*camera, grubble->posFaceGrubble->position(), kSwingTime)
        .ease(platform::Ease::InQuart)
        .onComplete(bite);
}

void LookCamera::listen(bool on) {
    platform::DragArea* area = lookArea.get();
    if (!area) return;
    if (!on) {
        area->onDrag = nullptr;
        return;
    }
    const platform::Ref<LookCamera> self(this);
    area->onDrag = [self](Vec2 delta) {
        if (self && self->isActiveAndEnabled()) self->OnDrag(delta);
    };
}
