#include "characters/Character.h"

#include "characters/CharacterHooks.h"
#include "characters/Puddle.h"
#include "core/MatchManager.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Physics.h"
#include "platform/tween/TweenManager.h"
#include "profile/PlayerProfile.h"
#include "services/Sounds.h"
#include "services/Vibration.h"
#include "shop/SkinCatalogue.h"

using platform::Routine;
using platform::Vec3;

const platform::OperationTable& Character::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<Character>({
        {"PlayGame", &Character::joinMatch},
        {"endMatch", &Character::endMatch},
        {"onPlayerWon", &Character::onPlayerWon},
        {"onPlayerLost", &Character::onPlayerLost},
        {"showOutline", &Character::showOutline},
        {"hideOutline", &Character::hideOutline},
        {"switchConesOn", &Character::switchConesOn},
        {"playAnimation",
         [](Character& c, const platform::OpArg& a) {
             c.playAnimation(static_cast<CharacterAnimation>(std::holds_alternative<int>(a) ? std::get<int>(a) : -1));
         }},
        {"hide", &Character::hideModel},
        {"stopAfterCapture", &Character::stopAfterCapture},
        {"order", &Character::order},
        {"pursuitStep", &Character::pursuitStep},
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
    isFree = true;
    if (gm) pursuitRadius = gm->tuning().pursuitRadius;
    subscribe();
    if (!gm) return;
    if (isHider) {
        gm->addHider(this);
        if (!isPlayer) object().setLayer(kFreeHiderLayer);
    }
    if (isSeeker) gm->addSeeker(this);
    wearSkins();
}

void Character::update() {
    if (!inMatch || isPlayer) return;
    const MatchManager* gm = match();
    const Vec3 destination = navAgent ? navAgent->destination() : transform().position();
    stuckProbe_.sample(game(), game().time().time, transform().position(), destination, wantsToMove(),
                       gm && gm->matchRunning() && gm->seekersHunting());
    if (stuckProbe_.standingOverWalks(game().time().time) >= kBoxedTime) releaseCagesBeside(transform().position());
    if (isHider) {
        updateHider();
        return;
    }
    if (!isSeeker) return;
    if (gm && gm->seekersHunting()) updateSeeker();
}

void Character::onDisable() { unsubscribe(); }

void Character::onTriggerEnter(platform::Collider& other) {
    if (!other.object().compareTag("Character")) return;
    Character* touched = other.object().getComponent<Character>();
    if (!touched || touched == this || touched->inMatch) return;
    touched->free(this);
}

void Character::onTriggerExit(platform::Collider& other) {
    if (!other.object().compareTag(Puddle::kTag)) return;
    const Puddle* puddle = other.object().getComponent<Puddle>();
    if (!puddle) return;
    footprintColor = puddle->footprintColor;
    if (MatchManager* gm = match()) footprintTimeLeft = gm->tuning().footprintTime;
    // A timer already running goes on from the new time; later prints take the new colour.
    if (!leavesFootprints) startRoutine(footprintTimer());
}

// ---- match events ----------------------------------------------------------------------------

void Character::joinMatch() {
    activeAnimation = isSeeker ? seekerAnimation : hiderAnimation;
    inMatch = true;
    if (isPlayer) {
        if (navAgent) navAgent->setEnabled(false);
        if (MatchManager* gm = match()) gm->setPlayerCharacter(this);
        if (const auto& joined = game().slot<CharacterHooks>().playerJoined) joined(*this);
        return;
    }
    if (isHider) {
        startRoutine(chooseDestination(0));
        playAnimation(CharacterAnimation::Run);
    }
    // An AI seeker starts hunting once the match manager's seekers hunt (startHunt).
}

void Character::endMatch() {
    cancelInvoke();
    inMatch = false;
    stopAllRoutines();
    // A turn still under way stops where it is; its walk would not start anyway.
    game().slot<platform::TweenManager>().killTweensOf(object());
    if (!isPlayer) stopWalking();
    playAnimation(CharacterAnimation::Idle);
}

void Character::onPlayerWon() {
    MatchManager* gm = match();
    const bool playerSide = isPlayer || (gm && isSeeker == gm->playerIsSeeker());
    if (activeAnimation) activeAnimation->setTrigger(playerSide ? "Win" : "LoseAndDie");
}

void Character::onPlayerLost() {
    MatchManager* gm = match();
    const bool playerSide = isPlayer || (gm && isSeeker == gm->playerIsSeeker());
    if (activeAnimation) activeAnimation->setTrigger(playerSide ? "LoseAndDie" : "Win");
}

void Character::showOutline() {
    if (platform::Outline* outline = (isSeeker ? seekerOutline : hiderOutline).get()) outline->setEnabled(true);
}

void Character::hideOutline() {
    if (platform::Outline* outline = (isSeeker ? seekerOutline : hiderOutline).get()) outline->setEnabled(false);
}

void Character::switchConesOn() {
    if (seekerCones) seekerCones->setActive(true);
}

// ---- shared operations -----------------------------------------------------------------------

void Character::playAnimation(CharacterAnimation type) {
    platform::AnimationController* ani = activeAnimation.get();
    MatchManager* gm = match();
    platform::AnimationController* hands = isPlayer && gm ? gm->handsAnimation() : nullptr;
    switch (type) {
        case CharacterAnimation::Run:
            isRunning = true;
            if (ani) ani->setBool("Run", true);
            if (runDust) runDust->play();
            break;
        case CharacterAnimation::Idle:
            isRunning = false;
            if (ani) ani->setBool("Run", false);
            break;
        case CharacterAnimation::GetUpAndRun:
            isRunning = true;
            if (ani) {
                ani->setBool("Run", true);
                ani->setBool("LoseAndDie", false);
            }
            break;
        case CharacterAnimation::Win:
            isRunning = false;
            if (ani) ani->setTrigger("Win");
            if (hands) hands->setBool("Run", false);
            break;
        case CharacterAnimation::Caught:
            isRunning = false;
            if (ani) ani->setBool("LoseAndDie", true);
            if (hands) hands->setBool("Run", false);
            break;
        case CharacterAnimation::HandRescue:
            if (gm && gm->handsAnimation()) gm->handsAnimation()->setTrigger("Revival");
            break;
    }
}

void Character::hideModel() {
    if (visibleModel) visibleModel->setActive(false);
}

void Character::stopAfterCapture() {
    if (isPlayer) {
        return;
    }
    inMatch = false;
    setDestination(transform().position());
    stopAllRoutines();
    // The next destination, given by a rescue, then gets the arrival pause.
    walkPending = true;
}

Routine Character::chooseDestination(float timeDelay) {
    const platform::Ref<Character> self(this);
    co_await platform::seconds(timeDelay);
    if (!self || !inMatch) co_return;
    playAnimation(CharacterAnimation::Run);
    const Vec3 destination = isSeeker ? seekerGoal : randomPatrolPoint();
    if (navAgent && navAgent->enabled()) {
        navAgent->setDestination(destination);
        walkTarget = navAgent->destination();
    } else {
        walkTarget = destination;
    }
    walkPending = true;
}

Vec3 Character::randomPatrolPoint() {
    const auto& patrolPointRoot = game().slot<CharacterHooks>().patrolPointRoot;
    platform::SceneObject* points = patrolPointRoot ? patrolPointRoot() : nullptr;
    if (!points || points->childCount() == 0) return transform().position();
    const int count = points->childCount();
    platform::Random& random = game().random();
    // A point every seeker already heads to, or (after a held walk) one whose route passes
    // the bodies that held the character, is drawn again, but only so often: with a single patrol point
    // (or a single seeker and its own destination the only free choice) every draw would be
    // refused.
    // A hider fleeing a seeker draws again a point that lies towards it; when every draw does,
    // it runs for the one most nearly away.
    MatchManager* gm = match();
    Vec3 point{0};
    Vec3 leastTowards{0};
    float leastCosine = 2;  // above any cosine: no point clear of the rest drawn yet
    bool chosen = false;
    for (int draw = 0; draw < kMaxPatrolDraws && !chosen; ++draw) {
        point = points->child(random.range(0, count)).transform().position();
        const bool taken = isSeeker && gm && !someSeekerHeadsElsewhere(*gm, point);
        if (taken || !routeClear(point)) continue;
        const float towards = towardsThreat(point);
        chosen = towards < kFleeCosine;
        if (towards < leastCosine) {
            leastCosine = towards;
            leastTowards = point;
        }
    }
    if (!chosen && leastCosine <= 1) point = leastTowards;
    holders_.clear();
    threat_.reset();
    return point;
}

bool Character::fleeFrom(Vec3 threat) {
    if (!isHider || isPlayer || !inMatch) return false;
    threat_ = threat;
    // A walk already leading away goes on: drawn again at every look, a hider in sight of a
    // seeker turned on the spot five times a second, as often towards the seeker as away.
    if (walkPending && towardsThreat(walkTarget) < kFleeCosine) {
        threat_.reset();
        return false;
    }
    return true;
}

float Character::towardsThreat(Vec3 point) const {
    if (!threat_) return -1;
    const Vec3 here = transform().position();
    const glm::vec2 toPoint{point.x - here.x, point.z - here.z};
    const glm::vec2 toThreat{threat_->x - here.x, threat_->z - here.z};
    const float lengths = glm::length(toPoint) * glm::length(toThreat);
    return lengths > 1e-4f ? glm::dot(toPoint, toThreat) / lengths : 1.0f;
}

bool Character::someSeekerHeadsElsewhere(const MatchManager& match, Vec3 target) {
    for (const auto& seeker : match.seekers()) {
        if (!seeker || !seeker->navAgent) continue;
        if (!platform::math::approximately(seeker->navAgent->destination(), target)) return true;
    }
    return false;
}

bool Character::routeClear(Vec3 point) const {
    if (holders_.empty()) return true;
    const platform::NavPath path = game().slot<platform::NavigationWorld>().findPath(transform().position(), point);
    // Only the stretch near the character matters: the holders stand beside it. A route that
    // leaves a holder it starts beside is clear of it; one that closes in on it is not.
    const Vec3 here = transform().position();
    float walked = 0;
    for (std::size_t i = 1; i < path.corners.size() && walked < kHolderReach * 2; ++i) {
        const Vec3 a = path.corners[i - 1];
        const Vec3 b = path.corners[i];
        for (const Vec3& holder : holders_) {
            const float passing = flatDistanceToSegment(holder, a, b);
            if (passing < kHolderClearance && passing < flatDistanceToSegment(holder, here, here) - kCloser)
                return false;
        }
        walked += platform::math::distance(a, b);
    }
    return true;
}

float Character::flatDistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const glm::vec2 q{p.x, p.z}, s{a.x, a.z}, e{b.x, b.z};
    const glm::vec2 d = e - s;
    const float lengthSquared = glm::dot(d, d);
    const float t = lengthSquared > 0 ? std::clamp(glm::dot(q - s, d) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(q - (s + d * t));
}

void Character::noteHolders(Vec3 position) {
    holders_.clear();
    // A walk that ended at its target was not held.
    if (platform::math::distance(position, walkTarget) <= kArrivalDistance) return;
    const MatchManager* gm = match();
    if (!gm) return;
    for (const auto* list : {&gm->hiders(), &gm->seekers()})
        for (const auto& c : *list) {
            if (!c || c.get() == this) continue;
            const Vec3 at = c->transform().position();
            if (platform::math::distance(at, position) < kHolderReach) holders_.push_back(at);
        }
}

void Character::releaseCagesBeside(Vec3 position) {
    const MatchManager* gm = match();
    if (!gm) return;
    for (const auto& c : gm->hiders())
        if (c && !c->isFree && !c->isPlayer && c->navAgent && c->navAgent->enabled() &&
            platform::math::distance(c->transform().position(), position) < kHolderReach)
            c->navAgent->setEnabled(false);
}

// ---- hiders ----------------------------------------------------------------------------------

void Character::updateHider() {
    if (navAgent) walkTarget = navAgent->destination();
    const Vec3 position = transform().position();
    if (!arrived(position) || !walkPending) return;
    noteHolders(position);
    walkPending = false;
    setDestination(position);
    playAnimation(CharacterAnimation::Idle);
    startRoutine(chooseDestination(kPauseAtPoint));
}

void Character::capture(Character* grubble) {
    MatchManager* gm = match();
    if (!inCaptureCone || !isFree || !gm) return;
    if (isPlayer && gm->playerInvisible()) return;
    if (!isPlayer && visibleModel) visibleModel->setActive(true);
    isFree = false;
    object().setLayer(kCaughtHiderLayer);
    if (platform::SceneObject* shown = (isPlayer ? playerCage : cage).get()) shown->setActive(true);
    stopAfterCapture();
    inMatch = false;
    playAnimation(CharacterAnimation::Caught);
    if (Sounds* sounds = Sounds::instance(game()))
        Sounds::playEffect(game(), captureRescueAudio.get(), sounds->captureClip);
    gm->countCapture();
    // The player's own capture is what the result tells, also when it reaches the goal.
    if (isPlayer) gm->decide(MatchOutcome::Caught);
    // The seekers' goal: every hider of the level but offsetWin caught.
    if (gm->caughtCount() == gm->captureGoal()) gm->decide(gm->playerIsSeeker());
    if (isPlayer) {
        Vibration::vibrateIfEnabled(game(), Vibration::kCaptureMilliseconds);
        if (const auto& caught = game().slot<CharacterHooks>().playerCaught; caught && grubble) caught(*grubble);
    } else if (gm->playerIsSeeker()) {
        Vibration::vibrateIfEnabled(game(), Vibration::kCaptureMilliseconds);
        gm->countPaidCapture();
    }
    stopAfterCapture();
}

void Character::free(Character* character) {
    MatchManager* gm = match();
    // Only a caged hider can be freed: a hider still waiting for the match, or a seeker, that
    // is touched is not in play either, but it has nothing to be freed from.
    if (inCaptureCone || isPlayer || isFree || !gm) return;
    // The player's seeker would be paid for undoing its own catch, again and again: its touch
    // frees nobody. AI seekers still free the cages they walk into.
    if (character && character->isPlayer && character->isSeeker) return;
    // One of the replaced level's caged hiders touched must not take a capture off the new match.
    if (!inPlayedLevel()) return;
    isFree = true;
    inMatch = true;
    object().setLayer(kFreeHiderLayer);
    if (navAgent) {
        navAgent->setEnabled(true);
        if (cage) cage->setActive(false);
        gm->countRescue();
        navAgent->setDestination(randomPatrolPoint());
        walkTarget = navAgent->destination();
        playAnimation(CharacterAnimation::GetUpAndRun);
    }
    // The capture ended the footprint timer but left the prints on; they run out from the
    // time that was left, instead of following the freed hider for the rest of the match.
    if (leavesFootprints) startRoutine(footprintTimer());
    if (character && character->isPlayer) {
        gm->countPlayerRescue();
        if (rescueGoldEffect) rescueGoldEffect->play();
    }
    if (Sounds* sounds = Sounds::instance(game()))
        Sounds::playEffect(game(), captureRescueAudio.get(), sounds->rescueClip);
    if (freedEffect) freedEffect->play();
}

// ---- seekers ---------------------------------------------------------------------------------

void Character::updateSeeker() {
    const Vec3 position = transform().position();
    playerNearby = platform::Physics::OverlapSphere(game(), position, pursuitRadius, playerLayers);
    if (!isPursuing && !goingToPlayer) {
        if (navAgent) walkTarget = navAgent->destination();
        nearbyHiders = platform::Physics::OverlapSphere(game(), position, hiderSearchRadius, hiderLayers);
        if (!nearbyHiders.empty()) {
            if (patrolling) {
                // Hiders met on the way to a patrol point: decide again, once. Left set, the
                // flag would have the seeker decide (and start a turn) on every frame they
                // stay near, turning on the spot for good.
                patrolling = false;
                chasingNearbyHiders = false;
                decideOnNearHiders();
            } else if (!chasingNearbyHiders) {
                decideOnNearHiders();
            }
        } else if (!chasingNearbyHiders && !patrolling) {
            patrolling = true;
            order(1);
            turnAndGo([this] { walkToSeekerGoal(); });
        }
    }
    if (arrived(position) && walkPending) {
        noteHolders(position);
        patrolling = false;
        walkPending = false;
        chasingNearbyHiders = false;
        goingToPlayer = false;
    }
}

void Character::decideOnNearHiders() {
    const bool someoneRuns = nearbyHiderRuns();
    chasingNearbyHiders = true;
    order(someoneRuns ? 0 : 1);
    turnAndGo([this] { walkToSeekerGoal(); });
}

bool Character::nearbyHiderRuns() const {
    for (const auto& collider : nearbyHiders) {
        if (!collider) continue;
        if (const auto* c = collider->object().getComponent<Character>(); c && c->isRunning) return true;
    }
    return false;
}

void Character::order(int type) {
    MatchManager* gm = match();
    if (!inMatch || !gm) return;
    switch (type) {
        case 0: {
            // A caught hider's spot is taken by its cage: the seeker would push into it.
            std::vector<const Character*> free;
            for (const auto& hider : gm->hiders())
                if (hider && hider->isFree) free.push_back(hider.get());
            if (free.empty()) return;
            const int index = game().random().range(0, static_cast<int>(free.size()));
            seekerGoal = free[static_cast<std::size_t>(index)]->transform().position();
            // Held on the last walk, the seeker does not push again past what held it.
            if (!routeClear(seekerGoal)) seekerGoal = randomPatrolPoint();
            return;
        }
        case 1: seekerGoal = randomPatrolPoint(); return;
        case 2:
            if (!gm->playerCharacter()) return;
            stopAllRoutines();
            walkTarget = seekerGoal = playerPosition();
            goingToPlayer = true;
            turnAndGo([this] { walkToSeekerGoal(); });
            return;
        case 3:
            if (isPursuing) {
                gm->reportPursuitEnded();
                isPursuing = false;
                cancelInvoke("pursuitStep");
                return;
            }
            if (!gm->playerCharacter()) return;
            stopAllRoutines();
            walkTarget = seekerGoal = playerPosition();
            isPursuing = true;
            gm->reportPursuitStarted();
            turnAndGo([this] {
                walkToSeekerGoal();
                // A pursuit called off while the seeker was still turning never starts its
                // calls: nothing would be left to end them.
                if (!isPursuing) return;
                invokeRepeating("pursuitStep", 0, kPursuitStepPeriod);
                startRoutine(pursuitTimer());
            });
            return;
        default: return;
    }
}

void Character::pursuitStep() {
    MatchManager* gm = match();
    if (!gm) return;
    if (!playerNearby.empty() && gm->playerCharacter()) {
        walkTarget = seekerGoal = playerPosition();
        setDestination(walkTarget);
        if (!gm->playerInvisible()) return;
    }
    order(3);
}

Routine Character::pursuitTimer() {
    pursuitTimeLeft = pursuitDuration;
    for (;;) {
        pursuitTimeLeft -= game().time().deltaTime;
        // A pursuit that already ended is left alone: calling mode 3 now would start a new one.
        if (!isPursuing) co_return;
        if (pursuitTimeLeft <= 0) {
            order(3);
            co_return;
        }
        co_await platform::nextFrame();
    }
}

// ---- footprints ------------------------------------------------------------------------------

Routine Character::footprintTimer() {
    leavesFootprints = true;
    for (;;) {
        footprintTimeLeft -= game().time().deltaTime;
        if (footprintTimeLeft <= 0) {
            leavesFootprints = false;
            co_return;
        }
        co_await platform::nextFrame();
    }
}

// ---- helpers ---------------------------------------------------------------------------------

void Character::subscribe() {
    MatchManager* gm = match();
    if (!gm || subscribed_) return;
    gm->charactersStart.add(this, &Character::joinMatch);
    gm->winAnimationsStart.add(this, &Character::onPlayerWon);
    gm->loseAnimationsStart.add(this, &Character::onPlayerLost);
    gm->matchEnded.add(this, &Character::endMatch);
    gm->outlinesOn.add(this, &Character::showOutline);
    gm->outlinesOff.add(this, &Character::hideOutline);
    if (isSeeker) gm->hidingOver.add(this, &Character::switchConesOn);
    subscribed_ = true;
}

void Character::unsubscribe() {
    MatchManager* gm = match();
    if (!gm || !subscribed_) return;
    gm->charactersStart.remove(this, &Character::joinMatch);
    gm->winAnimationsStart.remove(this, &Character::onPlayerWon);
    gm->loseAnimationsStart.remove(this, &Character::onPlayerLost);
    gm->matchEnded.remove(this, &Character::endMatch);
    gm->outlinesOn.remove(this, &Character::showOutline);
    gm->outlinesOff.remove(this, &Character::hideOutline);
    if (isSeeker) gm->hidingOver.remove(this, &Character::switchConesOn);
    subscribed_ = false;
}

bool Character::inPlayedLevel() const {
    const MatchManager* gm = match();
    return gm && (inList(gm->hiders()) || inList(gm->seekers()));
}

bool Character::inList(const std::vector<platform::Ref<Character>>& list) const {
    for (const auto& c : list)
        if (c == this) return true;
    return false;
}

void Character::turnAndGo(std::function<void()> then) {
    setDestination(transform().position());
    playAnimation(CharacterAnimation::Idle);
    const platform::Ref<Character> self(this);
    game()
        .slot<platform::TweenManager>()
        .lookAt(transform(), seekerGoal, kTurnTime)
        .axisConstraint(platform::Axis::Y)
        .onComplete([self, then = std::move(then)] {
            if (self && self->inMatch) then();
        });
}

void Character::setDestination(Vec3 point) {
    if (navAgent && navAgent->enabled()) navAgent->setDestination(point);
}

void Character::stopWalking() {
    if (!navAgent || !navAgent->enabled()) return;
    navAgent->setDestination(transform().position());
    navAgent->stop();
}

void Character::wearSkins() {
    SkinCatalogue* shop = SkinCatalogue::instance(game());
    if (!shop) return;
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    // Every hider of the level, AI or not, wears the player's hider skin.
    if (isHider && hiderBody && !shop->hiderSkins.empty()) {
        const HiderSkin& skin = shop->hiderSkin(profile.hiderSkin);
        if (skin.bodyMaterial) hiderBody->material = skin.bodyMaterial;
        if (skin.bodyMesh) hiderBody->mesh = skin.bodyMesh;
    }
    // The seeker skin goes on the player's own monster, blue or pink; while the player hides,
    // on the blue one. The default skin is the blue one's own fur: the pink keeps its own.
    const MatchManager* gm = match();
    const bool playersMonster = gm && gm->playerIsSeeker() ? isBlueSeeker == gm->blueSeekerChosen() : isBlueSeeker;
    const int pick = shop->validSeekerId(profile.seekerSkin);
    if (isSeeker && playersMonster && seekerBody && !shop->seekerSkins.empty() && (isBlueSeeker || pick != 0)) {
        const SeekerSkin& skin = shop->seekerSkin(pick);
        if (skin.bodyMaterial) seekerBody->material = skin.bodyMaterial;
    }
}

Vec3 Character::playerPosition() const {
    MatchManager* gm = match();
    const Character* player = gm ? gm->playerCharacter() : nullptr;
    return player ? player->transform().position() : transform().position();
}

bool Character::arrived(Vec3 position) const {
    if (platform::math::distance(position, walkTarget) <= kArrivalDistance) return true;
    // Held in place by a body on the way or on the spot (a cage in a corridor, the hider a
    // seeker aims for, another hider on the same patrol point), the walk is over: the
    // character does what it does on arrival and chooses again, instead of pushing for good.
    return stuckProbe_.heldOnWalk(game().time().time) >= kBlockedTime;
}

bool Character::wantsToMove() const {
    const platform::NavAgent* agent = navAgent.get();
    if (!inMatch || isPlayer) return false;
    // No walk under way: a pause at a patrol point, a turn, a stand after a held walk.
    if (!walkPending && !isPursuing) return false;
    if (!agent || !agent->enabled() || !agent->isOnNavMesh() || agent->isStopped() || !agent->hasDestination())
        return false;
    return platform::math::distance(transform().position(), agent->destination()) > kArrivalDistance;
}
