/*
 * Stages the moment a seeker catches the player: the seeker turns to face its target, the camera
 * swings to the seeker's face, and the bite animation follows. LookAtGrubble does the turn at once
 * and leaves the bite to the end of the camera tween.
 */
#include "player/Look.h"

#include "characters/CharaterManager2.h"
#include "core/GameManager.h"
#include "platform/core/Instance.h"
#include "platform/tween/TweenManager.h"

Look* Look::instance(platform::Game& game) { return platform::instanceOf<Look>(game); }

void Look::onCreate() { platform::setInstance(game(), this); }

void Look::LookAtGrubble(CharaterManager2* grubble) {
    if (!grubble) return;
    auto& tweens = game().slot<platform::TweenManager>();
    platform::Transform& seeker = grubble->transform();
    // A turn still under way would otherwise take the seeker away from the player again.
    tweens.rewindTweensOf(seeker.object());
    // An assigned player transform takes precedence; the match's own player character is the
    // fallback.
    const platform::Transform* target = player.get();
    if (!target)
        if (GameManager* gm = GameManager::instance(game()); gm && gm->characterIsPlayer)
            target = &gm->characterIsPlayer->transform();
    if (target) {
        // Only the yaw is replaced, so a target higher or lower than the seeker does not tilt it.
        const platform::Vec3 own = seeker.eulerAngles();
        const platform::Quat q = platform::math::lookRotation(target->position() - seeker.position());
        seeker.setEulerAngles({own.x, platform::math::eulerAngles(q).y, own.z});
    }
    // The bite may run well after this call returns, so it holds a Ref and tests it again instead
    // of keeping the raw pointer.
    const platform::Ref<CharaterManager2> bitten(grubble);
    auto bite = [bitten] {
        if (bitten && bitten->aniCharacterNow) bitten->aniCharacterNow->setTrigger("Bite");
    };
    // With no camera or face point there is no swing to wait for, so the bite plays immediately.
    if (!camera || !grubble->posFaceGrubble) {
        bite();
        return;
    }
    tweens.lookAt(*camera, grubble->posFaceGrubble->position(), kSwingTime)
        .ease(platform::Ease::InQuart)
        .onComplete(bite);
}
