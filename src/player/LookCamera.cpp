#include "player/LookCamera.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "characters/CharacterHooks.h"
#include "core/MatchManager.h"
#include "perception/VisionCone.h"
#include "platform/core/Instance.h"
#include "platform/tween/TweenManager.h"
#include "profile/PlayerProfile.h"

using platform::Vec2;
using platform::Vec3;

LookCamera* LookCamera::instance(platform::Game& game) { return platform::instanceOf<LookCamera>(game); }

void LookCamera::onCreate() {
    platform::setInstance(game(), this);
    // The characters come before the player's view: a capture of the player calls in here.
    game().slot<CharacterHooks>().playerCaught = [&g = game()](Character& seeker) {
        if (LookCamera* look = instance(g)) look->playCaughtSequence(&seeker);
    };
}

void LookCamera::onEnable() { listen(true); }

void LookCamera::onDisable() { listen(false); }

void LookCamera::setLookArea(platform::DragArea* area) {
    listen(false);
    lookArea = area;
    if (isActiveAndEnabled()) listen(true);
}

void LookCamera::turnBy(Vec2 delta) {
    MatchManager* gm = MatchManager::instance(game());
    // Once the player's character is out of the match (caught, or the result decided) the
    // caught sequence and the result screens keep the camera where they put it.
    if (!gm || !gm->playerCharacter() || !gm->playerCharacter()->inMatch) return;
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    // Not chosen yet in the settings: the default, in memory only, until the popup stores one.
    if (profile.lookSensitivity == 0) profile.lookSensitivity = gm->tuning().defaultLookSensitivity;
    const float sensitivity = profile.lookSensitivity;
    // Paused (the settings popup, an ad), the view stays.
    const float dt = game().time().deltaTime > 0 ? kLookFrameTime : 0.0f;

    // Clamped each time, so dragging back from the limit turns back at once.
    pitch = std::clamp(pitch - delta.y * sensitivity * dt, -kPitchLimit, kPitchLimit);
    if (platform::Transform* point = cameraPoint.get())
        point->setLocalRotation(
            platform::math::slerp(point->localRotation(), platform::math::euler({pitch, 0, 0}), kBlend));

    yaw += delta.x * sensitivity * dt;
    if (platform::Transform* body = character.get())
        body->setRotation(platform::math::slerp(body->rotation(), platform::math::euler({0, yaw, 0}), kBlend));
}

void LookCamera::resetForLevel() {
    pitch = startingPitch();
    yaw = character ? character->eulerAngles().y : 0.0f;
    if (platform::Transform* point = cameraPoint.get()) point->setLocalRotation(platform::math::euler({pitch, 0, 0}));
}

float LookCamera::startingPitch() const {
    const Character* seeker = character ? character->object().getComponent<Character>() : nullptr;
    const platform::Transform* point = cameraPoint.get();
    if (!seeker || !seeker->isSeeker || !seeker->seekerCones || !point) return 0;
    const VisionCone* cone = seeker->seekerCones->getComponentInChildren<VisionCone>(true);
    if (!cone || cone->visionRange <= 0) return 0;
    Vec3 ahead = character->forward();
    ahead.y = 0;
    if (glm::length(ahead) < 1e-4f) return 0;
    const Vec3 edge = cone->transform().position() + glm::normalize(ahead) * cone->visionRange;
    const Vec3 eye = point->position();
    const float down = glm::degrees(std::atan2(eye.y - edge.y, glm::length(Vec3{edge.x - eye.x, 0, edge.z - eye.z})));
    return std::clamp(down - kConeEdgeBelowCentre, 0.0f, kPitchLimit);
}

void LookCamera::playCaughtSequence(Character* grubble) {
    if (!grubble) return;
    auto& tweens = game().slot<platform::TweenManager>();
    platform::Transform& seeker = grubble->transform();
    // A turn still under way would otherwise take the seeker away from the player again.
    tweens.rewindTweensOf(seeker.object());
    const platform::Transform* target = character.get();
    if (!target)
        if (MatchManager* gm = MatchManager::instance(game()); gm && gm->playerCharacter())
            target = &gm->playerCharacter()->transform();
    if (target) {
        const Vec3 own = seeker.eulerAngles();
        const platform::Quat q = platform::math::lookRotation(target->position() - seeker.position());
        seeker.setEulerAngles({own.x, platform::math::eulerAngles(q).y, own.z});
    }
    const platform::Ref<Character> bitten(grubble);
    auto bite = [bitten] {
        if (bitten && bitten->activeAnimation) bitten->activeAnimation->setTrigger("Bite");
    };
    if (!cameraPoint || !grubble->seekerFace) {
        bite();
        return;
    }
    tweens.lookAt(*cameraPoint, grubble->seekerFace->position(), kSwingTime)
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
        if (self && self->isActiveAndEnabled()) self->turnBy(delta);
    };
}
