#include "characters/CharaterManager2.h"

#include "characters/EventVungNuoc.h"
#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "levels/LevelManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/VirtualCamera.h"
#include "platform/tween/TweenManager.h"
#include "player/Look.h"
#include "services/ControlVibrate.h"
#include "services/SoundManager.h"
#include "shop/DataShop.h"

using platform::Routine;
using platform::Vec3;

const platform::OperationTable& CharaterManager2::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<CharaterManager2>({
        {"PlayGame", &CharaterManager2::PlayGame},
        {"EndGame", &CharaterManager2::EndGame},
        {"AniWinGame", &CharaterManager2::AniWinGame},
        {"AniLoseGame", &CharaterManager2::AniLoseGame},
        {"turnOnOutLine", &CharaterManager2::turnOnOutLine},
        {"turnOffOutLine", &CharaterManager2::turnOffOutLine},
        {"TurnOnRadaGrubble", &CharaterManager2::TurnOnRadaGrubble},
        {"ControlAni",
         [](CharaterManager2& c, const platform::OpArg& a) {
             c.ControlAni(static_cast<TypeAni>(std::holds_alternative<int>(a) ? std::get<int>(a) : -1));
         }},
        {"hide", &CharaterManager2::hide},
        {"Die", &CharaterManager2::Die},
        {"PlayerBeFoundByGrubble", &CharaterManager2::PlayerBeFoundByGrubble},
        {"AiGrubble", &CharaterManager2::AiGrubble},
        {"GrubbleFollowPlayer", &CharaterManager2::GrubbleFollowPlayer},
    });
    return table;
}

GameManager* CharaterManager2::match() const { return GameManager::instance(game()); }

// ---- lifecycle -------------------------------------------------------------------------------

void CharaterManager2::onEnable() {
    // A character shown again after its first frame listens again (the first frame does it
    // the first time, once the level set-up has marked the player's character).
    if (started_) subscribe();
}

void CharaterManager2::onStart() {
    GameManager* gm = match();
    started_ = true;
    isRevival = true;
    if (gm) radiusRadaFollowPlayerOfGrubble = gm->radiusRadaFollowPlayerOfGrubble;
    subscribe();
    if (!gm) return;
    if (isMan) {
        listOnce(gm->listCharacter);
        if (!isPlayer) object().setLayer(kFreeHiderLayer);
    }
    if (isGrubble) listOnce(gm->listGrubble);
    wearSkins();
}

void CharaterManager2::update() {
    if (!isCharacterPlayGame || isPlayer) return;
    const GameManager* gm = match();
    const Vec3 destination = _navMeshAgent ? _navMeshAgent->destination() : transform().position();
    stuckProbe_.sample(game(), game().time().time, transform().position(), destination, wantsToMove(),
                       gm && gm->isPlayGame && gm->grubblePlay);
    if (isMan) {
        updateHider();
        return;
    }
    if (!isGrubble) return;
    if (gm && gm->grubblePlay) updateSeeker();
}

void CharaterManager2::onDisable() { unsubscribe(); }

void CharaterManager2::onTriggerEnter(platform::Collider& other) {
    if (!other.object().compareTag("Character")) return;
    CharaterManager2* touched = other.object().getComponent<CharaterManager2>();
    if (!touched || touched == this || touched->isCharacterPlayGame) return;
    touched->CharacterRevival(this);
}

void CharaterManager2::onTriggerExit(platform::Collider& other) {
    if (!other.object().compareTag(EventVungNuoc::kTag)) return;
    const EventVungNuoc* puddle = other.object().getComponent<EventVungNuoc>();
    if (!puddle) return;
    colorVungNuoc = puddle->colorVungNuoc;
    if (GameManager* gm = match()) timeStop = gm->timeStopStep;
    // A timer already running goes on from the new time; later prints take the new colour.
    if (!isShowStep) startRoutine(StopShowStep());
}

// ---- match events ----------------------------------------------------------------------------

void CharaterManager2::PlayGame() {
    aniCharacterNow = isGrubble ? aniCharacterGrubble : aniCharacterMan;
    isCharacterPlayGame = true;
    if (isPlayer) {
        if (_navMeshAgent) _navMeshAgent->setEnabled(false);
        if (GameManager* gm = match()) gm->characterIsPlayer = this;
        if (LevelManager* level = LevelManager::instance(game())) {
            if (level->cameraExtra1) level->cameraExtra1->object().setActive(false);
            if (level->cameraExtra2) level->cameraExtra2->setFollow(posCameraFirstPersion.get());
        }
        return;
    }
    if (isMan) {
        startRoutine(SelectTarget(0));
        ControlAni(TypeAni::Run);
    }
    // An AI seeker starts hunting once the match manager's grubblePlay is set.
}

void CharaterManager2::EndGame() {
    cancelInvoke();
    controlJoystick = false;
    isCharacterPlayGame = false;
    stopAllRoutines();
    // A turn still under way stops where it is; its walk would not start anyway.
    game().slot<platform::TweenManager>().killTweensOf(object());
    if (!isPlayer) stopWalking();
    ControlAni(TypeAni::Idle);
}

void CharaterManager2::AniWinGame() {
    GameManager* gm = match();
    const bool playerSide = isPlayer || (gm && isGrubble == gm->playerIsGrubble);
    if (aniCharacterNow) aniCharacterNow->setTrigger(playerSide ? "Win" : "LoseAndDie");
}

void CharaterManager2::AniLoseGame() {
    GameManager* gm = match();
    const bool playerSide = isPlayer || (gm && isGrubble == gm->playerIsGrubble);
    if (aniCharacterNow) aniCharacterNow->setTrigger(playerSide ? "LoseAndDie" : "Win");
}

void CharaterManager2::turnOnOutLine() {
    if (platform::Outline* outline = (isGrubble ? outLineGrubble : outLineMan).get()) outline->setEnabled(true);
}

void CharaterManager2::turnOffOutLine() {
    if (platform::Outline* outline = (isGrubble ? outLineGrubble : outLineMan).get()) outline->setEnabled(false);
}

void CharaterManager2::TurnOnRadaGrubble() {
    if (fieldOfViewGrubble) fieldOfViewGrubble->setActive(true);
}

// ---- shared operations -----------------------------------------------------------------------

void CharaterManager2::ControlAni(TypeAni type) {
    platform::AnimationController* ani = aniCharacterNow.get();
    GameManager* gm = match();
    platform::AnimationController* hands = isPlayer && gm ? gm->aniHandPlayer.get() : nullptr;
    switch (type) {
        case TypeAni::Run:
            isRun = true;
            if (ani) ani->setBool("Run", true);
            if (fxRun) fxRun->play();
            break;
        case TypeAni::Idle:
            isRun = false;
            if (ani) ani->setBool("Run", false);
            break;
        case TypeAni::LoseDieToRun:
            isRun = true;
            if (ani) {
                ani->setBool("Run", true);
                ani->setBool("LoseAndDie", false);
            }
            break;
        case TypeAni::Win:
            isRun = false;
            if (ani) ani->setTrigger("Win");
            if (hands) hands->setBool("Run", false);
            break;
        case TypeAni::LoseAndDie:
            isRun = false;
            if (ani) ani->setBool("LoseAndDie", true);
            if (hands) hands->setBool("Run", false);
            break;
        case TypeAni::Revival:
            if (gm && gm->aniHandPlayer) gm->aniHandPlayer->setTrigger("Revival");
            break;
    }
}

void CharaterManager2::hide() {
    if (modelCharacter) modelCharacter->setActive(false);
}

void CharaterManager2::Die() {
    if (isPlayer) {
        controlJoystick = false;
        return;
    }
    isCharacterPlayGame = false;
    setDestination(transform().position());
    stopAllRoutines();
    // The next destination, given by a rescue, then gets the arrival pause.
    isSetDestinationAi = true;
}

Routine CharaterManager2::SelectTarget(float timeDelay) {
    const platform::Ref<CharaterManager2> self(this);
    co_await platform::seconds(timeDelay);
    if (!self || !isCharacterPlayGame) co_return;
    ControlAni(TypeAni::Run);
    const Vec3 destination = isGrubble ? targetAiGrubble : RandomNav();
    if (_navMeshAgent && _navMeshAgent->enabled()) {
        _navMeshAgent->setDestination(destination);
        targetAi = _navMeshAgent->destination();
    } else {
        targetAi = destination;
    }
    isSetDestinationAi = true;
}

Vec3 CharaterManager2::RandomNav() {
    LevelManager* level = LevelManager::instance(game());
    platform::SceneObject* points = level ? level->pointAi.get() : nullptr;
    if (!points || points->childCount() == 0) return transform().position();
    const int count = points->childCount();
    platform::Random& random = game().random();
    Vec3 point = points->child(random.range(0, count)).transform().position();
    if (!isGrubble) return point;
    // A point every seeker already heads to is drawn again, but only so often: with a single
    // patrol point (or a single seeker and its own destination the only free choice) every
    // draw would be refused.
    GameManager* gm = match();
    for (int draw = 1; gm && draw < kMaxPatrolDraws && !gm->CheckDuplicateTargetOfGrubble(point); ++draw)
        point = points->child(random.range(0, count)).transform().position();
    return point;
}

// ---- hiders ----------------------------------------------------------------------------------

void CharaterManager2::updateHider() {
    if (_navMeshAgent) targetAi = _navMeshAgent->destination();
    const Vec3 position = transform().position();
    if (!arrived(position) || !isSetDestinationAi) return;
    isSetDestinationAi = false;
    setDestination(position);
    ControlAni(TypeAni::Idle);
    startRoutine(SelectTarget(kPauseAtPoint));
}

void CharaterManager2::BeFoundByGrubble(CharaterManager2* grubble) {
    GameManager* gm = match();
    if (!isInRadaGrubble || !isRevival || !gm) return;
    if (isPlayer && gm->isPlayerInvisible) return;
    if (!isPlayer && modelCharacter) modelCharacter->setActive(true);
    isRevival = false;
    object().setLayer(kCaughtHiderLayer);
    if (platform::SceneObject* cage = (isPlayer ? cagePlayer : cageCharacter).get()) cage->setActive(true);
    Die();
    isCharacterPlayGame = false;
    ControlAni(TypeAni::LoseAndDie);
    if (SoundManager* sounds = SoundManager::instance(game()))
        SoundManager::playEffect(game(), audioCharacter.get(), sounds->audioBubble);
    gm->CountSeek(true);
    // The seekers' goal: every hider of the level but offsetWin caught.
    if (gm->countSeek == gm->captureGoal()) gm->ShowWinLose(gm->playerIsGrubble);
    if (isPlayer) {
        ControlVibrate::VibrateIfOn(game(), kCaptureVibration);
        gm->ShowWinLose(false);
        if (Look* look = Look::instance(game()); look && grubble) look->LookAtGrubble(grubble);
    } else if (gm->playerIsGrubble) {
        ControlVibrate::VibrateIfOn(game(), kCaptureVibration);
        gm->SetGold(gm->goldGiveRevival);
    }
    Die();
}

void CharaterManager2::CharacterRevival(CharaterManager2* character) {
    GameManager* gm = match();
    // Only a caged hider can be freed: a hider still waiting for the match, or a seeker, that
    // is touched is not in play either, but it has nothing to be freed from.
    if (isInRadaGrubble || isPlayer || isRevival || !gm) return;
    // A level load empties the match's lists and zeroes the count at once, but the replaced
    // level's characters go only at the end of that frame: one of its caged hiders touched
    // meanwhile belongs to no match and must not take a capture off the new one.
    if (!inList(gm->listCharacter)) return;
    isRevival = true;
    isCharacterPlayGame = true;
    object().setLayer(kFreeHiderLayer);
    if (_navMeshAgent && _navMeshAgent->enabled()) {
        if (cageCharacter) cageCharacter->setActive(false);
        gm->CountSeek(false);
        _navMeshAgent->setDestination(RandomNav());
        targetAi = _navMeshAgent->destination();
        ControlAni(TypeAni::LoseDieToRun);
    }
    // The capture ended the footprint timer but left the prints on; they run out from the
    // time that was left, instead of following the freed hider for the rest of the match.
    if (isShowStep) startRoutine(StopShowStep());
    if (character && character->isPlayer) {
        gm->goldRescued += 1;
        gm->SetGold(gm->goldGiveRevival);
        if (fxGold) fxGold->play();
    }
    if (SoundManager* sounds = SoundManager::instance(game()))
        SoundManager::playEffect(game(), audioCharacter.get(), sounds->audioRevival);
    if (fxRevival) fxRevival->play();
}

void CharaterManager2::PlayerBeFoundByGrubble() {
    GameManager* gm = match();
    if (!gm) return;
    if (platform::SceneObject* hearts = gm->heartPlayer.get();
        hearts && gm->lifePlayer >= 0 && gm->lifePlayer < hearts->childCount()) {
        platform::SceneObject& heart = hearts->child(gm->lifePlayer);
        if (heart.childCount() > 0) heart.child(0).setActive(false);
    }
    gm->isPlayerInvisible = true;
    ControlAni(TypeAni::Revival);
}

// ---- seekers ---------------------------------------------------------------------------------

void CharaterManager2::updateSeeker() {
    const Vec3 position = transform().position();
    isPlayerInRada = platform::Physics::OverlapSphere(game(), position, radiusRadaFollowPlayerOfGrubble, layerPlayer);
    if (!isFollowPlayer && !isMovingPlayer) {
        if (_navMeshAgent) targetAi = _navMeshAgent->destination();
        characterInRada = platform::Physics::OverlapSphere(game(), position, radiusGrubble, layerMan);
        if (!characterInRada.empty()) {
            if (isMoveTarget) {
                // Hiders met on the way to a patrol point: decide again, once. Left set, the
                // flag would have the seeker decide (and start a turn) on every frame they
                // stay near, turning on the spot for good.
                isMoveTarget = false;
                isFollowCharacterInRada = false;
                decideOnNearHiders();
            } else if (!isFollowCharacterInRada) {
                decideOnNearHiders();
            }
        } else if (!isFollowCharacterInRada && !isMoveTarget) {
            isMoveTarget = true;
            AiGrubble(1);
            turnAndGo([this] { walkToTargetAiGrubble(); });
        }
    }
    if (arrived(position) && isSetDestinationAi) {
        isMoveTarget = false;
        isSetDestinationAi = false;
        isFollowCharacterInRada = false;
        isMovingPlayer = false;
    }
}

void CharaterManager2::decideOnNearHiders() {
    const bool someoneRuns = isHaveACharacterRun();
    isFollowCharacterInRada = true;
    AiGrubble(someoneRuns ? 0 : 1);
    turnAndGo([this] { walkToTargetAiGrubble(); });
}

bool CharaterManager2::isHaveACharacterRun() const {
    for (const auto& collider : characterInRada) {
        if (!collider) continue;
        if (const auto* c = collider->object().getComponent<CharaterManager2>(); c && c->isRun) return true;
    }
    return false;
}

void CharaterManager2::AiGrubble(int type) {
    GameManager* gm = match();
    if (!isCharacterPlayGame || !gm) return;
    switch (type) {
        case 0: {
            const auto& hiders = gm->listCharacter;
            if (hiders.empty()) return;
            const int index = game().random().range(0, static_cast<int>(hiders.size()));
            if (const CharaterManager2* hider = hiders[static_cast<std::size_t>(index)].get())
                targetAiGrubble = hider->transform().position();
            return;
        }
        case 1: targetAiGrubble = RandomNav(); return;
        case 2:
            if (!gm->characterIsPlayer) return;
            stopAllRoutines();
            targetAi = targetAiGrubble = playerPosition();
            isMovingPlayer = true;
            turnAndGo([this] { walkToTargetAiGrubble(); });
            return;
        case 3:
            if (isFollowPlayer) {
                if (gm->questionMask) gm->questionMask->setActive(false);
                isFollowPlayer = false;
                cancelInvoke("GrubbleFollowPlayer");
                return;
            }
            if (!gm->characterIsPlayer) return;
            stopAllRoutines();
            targetAi = targetAiGrubble = playerPosition();
            isFollowPlayer = true;
            if (gm->questionMask) gm->questionMask->setActive(true);
            turnAndGo([this] {
                walkToTargetAiGrubble();
                // A pursuit called off while the seeker was still turning never starts its
                // calls: nothing would be left to end them.
                if (!isFollowPlayer) return;
                invokeRepeating("GrubbleFollowPlayer", 0, kFollowPeriod);
                startRoutine(CountTimeGrubbleFollowPlayer());
            });
            return;
        default: return;
    }
}

void CharaterManager2::GrubbleFollowPlayer() {
    GameManager* gm = match();
    if (!gm) return;
    if (!isPlayerInRada.empty() && gm->characterIsPlayer) {
        targetAi = targetAiGrubble = playerPosition();
        setDestination(targetAi);
        if (!gm->isPlayerInvisible) return;
    }
    AiGrubble(3);
}

Routine CharaterManager2::CountTimeGrubbleFollowPlayer() {
    timecountGrubbleFollowPlayer = timeGrubbleFollowPlayer;
    for (;;) {
        timecountGrubbleFollowPlayer -= game().time().deltaTime;
        // A pursuit that already ended is left alone: calling mode 3 now would start a new one.
        if (!isFollowPlayer) co_return;
        if (timecountGrubbleFollowPlayer <= 0) {
            AiGrubble(3);
            co_return;
        }
        co_await platform::nextFrame();
    }
}

// ---- footprints ------------------------------------------------------------------------------

Routine CharaterManager2::StopShowStep() {
    isShowStep = true;
    for (;;) {
        timeStop -= game().time().deltaTime;
        if (timeStop <= 0) {
            isShowStep = false;
            co_return;
        }
        co_await platform::nextFrame();
    }
}

// ---- helpers ---------------------------------------------------------------------------------

void CharaterManager2::subscribe() {
    GameManager* gm = match();
    if (!gm || subscribed_) return;
    gm->actionPlayCharacterAi.add(this, &CharaterManager2::PlayGame);
    gm->CharacterWin.add(this, &CharaterManager2::AniWinGame);
    gm->CharacterLose.add(this, &CharaterManager2::AniLoseGame);
    gm->endGame.add(this, &CharaterManager2::EndGame);
    gm->turnOnOutLine.add(this, &CharaterManager2::turnOnOutLine);
    gm->turnOffOutLine.add(this, &CharaterManager2::turnOffOutLine);
    if (isGrubble) gm->turnOnRadaGrubble.add(this, &CharaterManager2::TurnOnRadaGrubble);
    subscribed_ = true;
}

void CharaterManager2::unsubscribe() {
    GameManager* gm = match();
    if (!gm || !subscribed_) return;
    gm->actionPlayCharacterAi.remove(this, &CharaterManager2::PlayGame);
    gm->CharacterWin.remove(this, &CharaterManager2::AniWinGame);
    gm->CharacterLose.remove(this, &CharaterManager2::AniLoseGame);
    gm->endGame.remove(this, &CharaterManager2::EndGame);
    gm->turnOnOutLine.remove(this, &CharaterManager2::turnOnOutLine);
    gm->turnOffOutLine.remove(this, &CharaterManager2::turnOffOutLine);
    if (isGrubble) gm->turnOnRadaGrubble.remove(this, &CharaterManager2::TurnOnRadaGrubble);
    subscribed_ = false;
}

void CharaterManager2::listOnce(std::vector<platform::Ref<CharaterManager2>>& list) {
    // Listed twice, a hider would count twice towards the capture goal.
    if (!inList(list)) list.emplace_back(this);
}

bool CharaterManager2::inList(const std::vector<platform::Ref<CharaterManager2>>& list) const {
    for (const auto& c : list)
        if (c == this) return true;
    return false;
}

void CharaterManager2::turnAndGo(std::function<void()> then) {
    setDestination(transform().position());
    ControlAni(TypeAni::Idle);
    const platform::Ref<CharaterManager2> self(this);
    game()
        .slot<platform::TweenManager>()
        .lookAt(transform(), targetAiGrubble, kTurnTime)
        .axisConstraint(platform::Axis::Y)
        .onComplete([self, then = std::move(then)] {
            if (self && self->isCharacterPlayGame) then();
        });
}

void CharaterManager2::setDestination(Vec3 point) {
    if (_navMeshAgent && _navMeshAgent->enabled()) _navMeshAgent->setDestination(point);
}

void CharaterManager2::stopWalking() {
    if (!_navMeshAgent || !_navMeshAgent->enabled()) return;
    _navMeshAgent->setDestination(transform().position());
    _navMeshAgent->stop();
}

void CharaterManager2::wearSkins() {
    DataShop* shop = DataShop::instance(game());
    if (!shop) return;
    const InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    // Every hider of the level, AI or not, wears the player's hider skin; of the seekers only
    // the blue one wears the seeker skin, the pink one keeps its own look.
    if (isMan && skinnedMeshRendererMan && !shop->productShop.empty()) {
        const ProductShop& skin = shop->hiderSkin(profile.idItemShopPlayer);
        if (skin.materialProduct) skinnedMeshRendererMan->material = skin.materialProduct;
        if (skin.meshProduct) skinnedMeshRendererMan->mesh = skin.meshProduct;
    }
    if (isGrubble && isGrubbleBlue && skinnedMeshRendererGrubble && !shop->produProductShopGrubblectShop.empty()) {
        const ProductShopGrubble& skin = shop->seekerSkin(profile.idItemShopGrubble);
        if (skin.materialProduct) skinnedMeshRendererGrubble->material = skin.materialProduct;
    }
}

Vec3 CharaterManager2::playerPosition() const {
    GameManager* gm = match();
    const CharaterManager2* player = gm ? gm->characterIsPlayer.get() : nullptr;
    return player ? player->transform().position() : transform().position();
}

bool CharaterManager2::arrived(Vec3 position) const {
    if (platform::math::distance(position, targetAi) <= kArrivalDistance) return true;
    // Held in place by a body on the way or on the spot (a cage in a corridor, the hider a
    // seeker aims for, another hider on the same patrol point), the walk is over: the
    // character does what it does on arrival and chooses again, instead of pushing for good.
    return stuckProbe_.heldOnWalk(game().time().time) >= kBlockedTime;
}

bool CharaterManager2::wantsToMove() const {
    const platform::NavAgent* agent = _navMeshAgent.get();
    if (!isCharacterPlayGame || isPlayer) return false;
    // No walk under way: a pause at a patrol point, a turn, a stand after a held walk.
    if (!isSetDestinationAi && !isFollowPlayer) return false;
    if (!agent || !agent->enabled() || !agent->isOnNavMesh() || agent->isStopped() || !agent->hasDestination())
        return false;
    return platform::math::distance(transform().position(), agent->destination()) > kArrivalDistance;
}
