#include "characters/Character.h"

#include "characters/Puddle.h"
#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "levels/LevelSetup.h"
#include "platform/physics/Physics.h"
#include "platform/render/VirtualCamera.h"
#include "platform/tween/TweenManager.h"
#include "player/LookCamera.h"
#include "services/Vibration.h"
#include "services/Sounds.h"
#include "shop/SkinCatalogue.h"

using platform::Routine;
using platform::Vec3;

const platform::OperationTable& Character::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<Character>({
        {"PlayGame", &Character::PlayGame},
        {"EndGame", &Character::EndGame},
        {"AniWinGame", &Character::AniWinGame},
        {"AniLoseGame", &Character::AniLoseGame},
        {"turnOnOutLine", &Character::turnOnOutLine},
        {"turnOffOutLine", &Character::turnOffOutLine},
        {"TurnOnRadaGrubble", &Character::TurnOnRadaGrubble},
        {"ControlAni",
         [](Character& c, const platform::OpArg& a) {
             c.ControlAni(static_cast<CharacterAnimation>(std::holds_alternative<int>(a) ? std::get<int>(a) : -1));
         }},
        {"hide", &Character::hide},
        {"Die", &Character::Die},
        {"PlayerBeFoundByGrubble", &Character::PlayerBeFoundByGrubble},
        {"AiGrubble", &Character::AiGrubble},
        {"GrubbleFollowPlayer", &Character::GrubbleFollowPlayer},
    });
    return table;
}

MatchManager* Character::match() const { return MatchManager::instance(game()); }

// ---- lifecycle -------------------------------------------------------------------------------

void Character::onEnable() {
    // A character shown again after its first frame listens again (the first frame does it
    // the first time, once the level set-up has marked the player's character).
    if (started_) subscribe();
}

void Character::onStart() {
    MatchManager* gm = match();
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

void Character::update() {
    if (!isCharacterPlayGame || isPlayer) return;
    const MatchManager* gm = match();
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

void Character::onDisable() { unsubscribe(); }

void Character::onTriggerEnter(platform::Collider& other) {
    if (!other.object().compareTag("Character")) return;
    Character* touched = other.object().getComponent<Character>();
    if (!touched || touched == this || touched->isCharacterPlayGame) return;
    touched->CharacterRevival(this);
}

void Character::onTriggerExit(platform::Collider& other) {
    if (!other.object().compareTag(Puddle::kTag)) return;
    const Puddle* puddle = other.object().getComponent<Puddle>();
    if (!puddle) return;
    colorVungNuoc = puddle->colorVungNuoc;
    if (MatchManager* gm = match()) timeStop = gm->timeStopStep;
    // A timer already running goes on from the new time; later prints take the new colour.
    if (!isShowStep) startRoutine(StopShowStep());
}

// ---- match events ----------------------------------------------------------------------------

void Character::PlayGame() {
    aniCharacterNow = isGrubble ? aniCharacterGrubble : aniCharacterMan;
    isCharacterPlayGame = true;
    if (isPlayer) {
        if (_navMeshAgent) _navMeshAgent->setEnabled(false);
        if (MatchManager* gm = match()) gm->characterIsPlayer = this;
        if (LevelSetup* level = LevelSetup::instance(game())) {
            if (level->cameraExtra1) level->cameraExtra1->object().setActive(false);
            if (level->cameraExtra2) level->cameraExtra2->setFollow(posCameraFirstPersion.get());
        }
        return;
    }
    if (isMan) {
        startRoutine(SelectTarget(0));
        ControlAni(CharacterAnimation::Run);
    }
    // An AI seeker starts hunting once the match manager's grubblePlay is set.
}

void Character::EndGame() {
    cancelInvoke();
    isCharacterPlayGame = false;
    stopAllRoutines();
    // A turn still under way stops where it is; its walk would not start anyway.
    game().slot<platform::TweenManager>().killTweensOf(object());
    if (!isPlayer) stopWalking();
    ControlAni(CharacterAnimation::Idle);
}

void Character::AniWinGame() {
    MatchManager* gm = match();
    const bool playerSide = isPlayer || (gm && isGrubble == gm->playerIsGrubble);
    if (aniCharacterNow) aniCharacterNow->setTrigger(playerSide ? "Win" : "LoseAndDie");
}

void Character::AniLoseGame() {
    MatchManager* gm = match();
    const bool playerSide = isPlayer || (gm && isGrubble == gm->playerIsGrubble);
    if (aniCharacterNow) aniCharacterNow->setTrigger(playerSide ? "LoseAndDie" : "Win");
}

void Character::turnOnOutLine() {
    if (platform::Outline* outline = (isGrubble ? outLineGrubble : outLineMan).get()) outline->setEnabled(true);
}

void Character::turnOffOutLine() {
    if (platform::Outline* outline = (isGrubble ? outLineGrubble : outLineMan).get()) outline->setEnabled(false);
}

void Character::TurnOnRadaGrubble() {
    if (fieldOfViewGrubble) fieldOfViewGrubble->setActive(true);
}

// ---- shared operations -----------------------------------------------------------------------

void Character::ControlAni(CharacterAnimation type) {
    platform::AnimationController* ani = aniCharacterNow.get();
    MatchManager* gm = match();
    platform::AnimationController* hands = isPlayer && gm ? gm->aniHandPlayer.get() : nullptr;
    switch (type) {
        case CharacterAnimation::Run:
            isRun = true;
            if (ani) ani->setBool("Run", true);
            if (fxRun) fxRun->play();
            break;
        case CharacterAnimation::Idle:
            isRun = false;
            if (ani) ani->setBool("Run", false);
            break;
        case CharacterAnimation::LoseDieToRun:
            isRun = true;
            if (ani) {
                ani->setBool("Run", true);
                ani->setBool("LoseAndDie", false);
            }
            break;
        case CharacterAnimation::Win:
            isRun = false;
            if (ani) ani->setTrigger("Win");
            if (hands) hands->setBool("Run", false);
            break;
        case CharacterAnimation::LoseAndDie:
            isRun = false;
            if (ani) ani->setBool("LoseAndDie", true);
            if (hands) hands->setBool("Run", false);
            break;
        case CharacterAnimation::Revival:
            if (gm && gm->aniHandPlayer) gm->aniHandPlayer->setTrigger("Revival");
            break;
    }
}

void Character::hide() {
    if (modelCharacter) modelCharacter->setActive(false);
}

void Character::Die() {
    if (isPlayer) {
        return;
    }
    isCharacterPlayGame = false;
    setDestination(transform().position());
    stopAllRoutines();
    // The next destination, given by a rescue, then gets the arrival pause.
    isSetDestinationAi = true;
}

Routine Character::SelectTarget(float timeDelay) {
    const platform::Ref<Character> self(this);
    co_await platform::seconds(timeDelay);
    if (!self || !isCharacterPlayGame) co_return;
    ControlAni(CharacterAnimation::Run);
    const Vec3 destination = isGrubble ? targetAiGrubble : RandomNav();
    if (_navMeshAgent && _navMeshAgent->enabled()) {
        _navMeshAgent->setDestination(destination);
        targetAi = _navMeshAgent->destination();
    } else {
        targetAi = destination;
    }
    isSetDestinationAi = true;
}

Vec3 Character::RandomNav() {
    LevelSetup* level = LevelSetup::instance(game());
    platform::SceneObject* points = level ? level->pointAi.get() : nullptr;
    if (!points || points->childCount() == 0) return transform().position();
    const int count = points->childCount();
    platform::Random& random = game().random();
    Vec3 point = points->child(random.range(0, count)).transform().position();
    if (!isGrubble) return point;
    // A point every seeker already heads to is drawn again, but only so often: with a single
    // patrol point (or a single seeker and its own destination the only free choice) every
    // draw would be refused.
    MatchManager* gm = match();
    for (int draw = 1; gm && draw < kMaxPatrolDraws && !gm->CheckDuplicateTargetOfGrubble(point); ++draw)
        point = points->child(random.range(0, count)).transform().position();
    return point;
}

// ---- hiders ----------------------------------------------------------------------------------

void Character::updateHider() {
    if (_navMeshAgent) targetAi = _navMeshAgent->destination();
    const Vec3 position = transform().position();
    if (!arrived(position) || !isSetDestinationAi) return;
    isSetDestinationAi = false;
    setDestination(position);
    ControlAni(CharacterAnimation::Idle);
    startRoutine(SelectTarget(kPauseAtPoint));
}

void Character::BeFoundByGrubble(Character* grubble) {
    MatchManager* gm = match();
    if (!isInRadaGrubble || !isRevival || !gm) return;
    if (isPlayer && gm->isPlayerInvisible) return;
    if (!isPlayer && modelCharacter) modelCharacter->setActive(true);
    isRevival = false;
    object().setLayer(kCaughtHiderLayer);
    if (platform::SceneObject* cage = (isPlayer ? cagePlayer : cageCharacter).get()) cage->setActive(true);
    Die();
    isCharacterPlayGame = false;
    ControlAni(CharacterAnimation::LoseAndDie);
    if (Sounds* sounds = Sounds::instance(game()))
        Sounds::playEffect(game(), audioCharacter.get(), sounds->audioBubble);
    gm->CountSeek(true);
    // The seekers' goal: every hider of the level but offsetWin caught.
    if (gm->countSeek == gm->captureGoal()) gm->ShowWinLose(gm->playerIsGrubble);
    if (isPlayer) {
        Vibration::VibrateIfOn(game(), kCaptureVibration);
        gm->ShowWinLose(false);
        if (LookCamera* look = LookCamera::instance(game()); look && grubble) look->LookAtGrubble(grubble);
    } else if (gm->playerIsGrubble) {
        Vibration::VibrateIfOn(game(), kCaptureVibration);
        gm->SetGold(gm->goldGiveRevival);
    }
    Die();
}

void Character::CharacterRevival(Character* character) {
    MatchManager* gm = match();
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
        ControlAni(CharacterAnimation::LoseDieToRun);
    }
    // The capture ended the footprint timer but left the prints on; they run out from the
    // time that was left, instead of following the freed hider for the rest of the match.
    if (isShowStep) startRoutine(StopShowStep());
    if (character && character->isPlayer) {
        gm->goldRescued += 1;
        gm->SetGold(gm->goldGiveRevival);
        if (fxGold) fxGold->play();
    }
    if (Sounds* sounds = Sounds::instance(game()))
        Sounds::playEffect(game(), audioCharacter.get(), sounds->audioRevival);
    if (fxRevival) fxRevival->play();
}

void Character::PlayerBeFoundByGrubble() {
    MatchManager* gm = match();
    if (!gm) return;
    if (platform::SceneObject* hearts = gm->heartPlayer.get();
        hearts && gm->lifePlayer >= 0 && gm->lifePlayer < hearts->childCount()) {
        platform::SceneObject& heart = hearts->child(gm->lifePlayer);
        if (heart.childCount() > 0) heart.child(0).setActive(false);
    }
    gm->isPlayerInvisible = true;
    ControlAni(CharacterAnimation::Revival);
}

// ---- seekers ---------------------------------------------------------------------------------

void Character::updateSeeker() {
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

void Character::decideOnNearHiders() {
    const bool someoneRuns = isHaveACharacterRun();
    isFollowCharacterInRada = true;
    AiGrubble(someoneRuns ? 0 : 1);
    turnAndGo([this] { walkToTargetAiGrubble(); });
}

bool Character::isHaveACharacterRun() const {
    for (const auto& collider : characterInRada) {
        if (!collider) continue;
        if (const auto* c = collider->object().getComponent<Character>(); c && c->isRun) return true;
    }
    return false;
}

void Character::AiGrubble(int type) {
    MatchManager* gm = match();
    if (!isCharacterPlayGame || !gm) return;
    switch (type) {
        case 0: {
            const auto& hiders = gm->listCharacter;
            if (hiders.empty()) return;
            const int index = game().random().range(0, static_cast<int>(hiders.size()));
            if (const Character* hider = hiders[static_cast<std::size_t>(index)].get())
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

void Character::GrubbleFollowPlayer() {
    MatchManager* gm = match();
    if (!gm) return;
    if (!isPlayerInRada.empty() && gm->characterIsPlayer) {
        targetAi = targetAiGrubble = playerPosition();
        setDestination(targetAi);
        if (!gm->isPlayerInvisible) return;
    }
    AiGrubble(3);
}

Routine Character::CountTimeGrubbleFollowPlayer() {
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

Routine Character::StopShowStep() {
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

void Character::subscribe() {
    MatchManager* gm = match();
    if (!gm || subscribed_) return;
    gm->actionPlayCharacterAi.add(this, &Character::PlayGame);
    gm->CharacterWin.add(this, &Character::AniWinGame);
    gm->CharacterLose.add(this, &Character::AniLoseGame);
    gm->endGame.add(this, &Character::EndGame);
    gm->turnOnOutLine.add(this, &Character::turnOnOutLine);
    gm->turnOffOutLine.add(this, &Character::turnOffOutLine);
    if (isGrubble) gm->turnOnRadaGrubble.add(this, &Character::TurnOnRadaGrubble);
    subscribed_ = true;
}

void Character::unsubscribe() {
    MatchManager* gm = match();
    if (!gm || !subscribed_) return;
    gm->actionPlayCharacterAi.remove(this, &Character::PlayGame);
    gm->CharacterWin.remove(this, &Character::AniWinGame);
    gm->CharacterLose.remove(this, &Character::AniLoseGame);
    gm->endGame.remove(this, &Character::EndGame);
    gm->turnOnOutLine.remove(this, &Character::turnOnOutLine);
    gm->turnOffOutLine.remove(this, &Character::turnOffOutLine);
    if (isGrubble) gm->turnOnRadaGrubble.remove(this, &Character::TurnOnRadaGrubble);
    subscribed_ = false;
}

void Character::listOnce(std::vector<platform::Ref<Character>>& list) {
    // Listed twice, a hider would count twice towards the capture goal.
    if (!inList(list)) list.emplace_back(this);
}

bool Character::inList(const std::vector<platform::Ref<Character>>& list) const {
    for (const auto& c : list)
        if (c == this) return true;
    return false;
}

void Character::turnAndGo(std::function<void()> then) {
    setDestination(transform().position());
    ControlAni(CharacterAnimation::Idle);
    const platform::Ref<Character> self(this);
    game()
        .slot<platform::TweenManager>()
        .lookAt(transform(), targetAiGrubble, kTurnTime)
        .axisConstraint(platform::Axis::Y)
        .onComplete([self, then = std::move(then)] {
            if (self && self->isCharacterPlayGame) then();
        });
}

void Character::setDestination(Vec3 point) {
    if (_navMeshAgent && _navMeshAgent->enabled()) _navMeshAgent->setDestination(point);
}

void Character::stopWalking() {
    if (!_navMeshAgent || !_navMeshAgent->enabled()) return;
    _navMeshAgent->setDestination(transform().position());
    _navMeshAgent->stop();
}

void Character::wearSkins() {
    SkinCatalogue* shop = SkinCatalogue::instance(game());
    if (!shop) return;
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    // Every hider of the level, AI or not, wears the player's hider skin; of the seekers only
    // the blue one wears the seeker skin, the pink one keeps its own look.
    if (isMan && skinnedMeshRendererMan && !shop->productShop.empty()) {
        const HiderSkin& skin = shop->hiderSkin(profile.idItemShopPlayer);
        if (skin.materialProduct) skinnedMeshRendererMan->material = skin.materialProduct;
        if (skin.meshProduct) skinnedMeshRendererMan->mesh = skin.meshProduct;
    }
    if (isGrubble && isGrubbleBlue && skinnedMeshRendererGrubble && !shop->produProductShopGrubblectShop.empty()) {
        const SeekerSkin& skin = shop->seekerSkin(profile.idItemShopGrubble);
        if (skin.materialProduct) skinnedMeshRendererGrubble->material = skin.materialProduct;
    }
}

Vec3 Character::playerPosition() const {
    MatchManager* gm = match();
    const Character* player = gm ? gm->characterIsPlayer.get() : nullptr;
    return player ? player->transform().position() : transform().position();
}

bool Character::arrived(Vec3 position) const {
    if (platform::math::distance(position, targetAi) <= kArrivalDistance) return true;
    // Held in place by a body on the way or on the spot (a cage in a corridor, the hider a
    // seeker aims for, another hider on the same patrol point), the walk is over: the
    // character does what it does on arrival and chooses again, instead of pushing for good.
    return stuckProbe_.heldOnWalk(game().time().time) >= kBlockedTime;
}

bool Character::wantsToMove() const {
    const platform::NavAgent* agent = _navMeshAgent.get();
    if (!isCharacterPlayGame || isPlayer) return false;
    // No walk under way: a pause at a patrol point, a turn, a stand after a held walk.
    if (!isSetDestinationAi && !isFollowPlayer) return false;
    if (!agent || !agent->enabled() || !agent->isOnNavMesh() || agent->isStopped() || !agent->hasDestination())
        return false;
    return platform::math::distance(transform().position(), agent->destination()) > kArrivalDistance;
}
