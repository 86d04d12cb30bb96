/*
 * Plays the game by itself up to a named screen and raises `ready` when it is there. choose()
 * turns the name into a list of steps, each a wait and an action, and update() works through them
 * in order. Waits run on unscaled time, so they go on even if game time is slowed or stopped. An
 * action that returns false is tried again on the next update, which is how a step waits for a
 * screen or character to appear. The object is kept across loads because a script can go on into
 * another scene.
 */
#include "app/shot/ShotScene.h"

#include <cmath>
#include <limits>

#include "characters/CharaterManager2.h"
#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "platform/sdk/AdNetwork.h"
#include "screens/PanelLobby.h"
#include "screens/PanelPlayGame.h"
#include "screens/SettingManager.h"
#include "services/AdMediationManager.h"
#include "shop/ShopManager.h"

namespace app {

namespace {
constexpr double kSettle = 1.0;  // time for a screen's entrance to finish [s]
}

const std::vector<std::string>& ShotScene::names() {
    static const std::vector<std::string> list = {"lobby", "hiding", "cone",     "caught", "win",
                                                  "lose",  "shop",   "settings", "video",  "purchase"};
    return list;
}

void ShotScene::onCreate() { object().keepAcrossLoads(); }

void ShotScene::choose(const std::string& name) {
    steps_.clear();
    next_ = 0;
    ready = false;
    // Every script begins at the lobby: with no wait, this step is tried on each update until the
    // lobby shows.
    add(0, [this] { return lobbyShown(); });
    const float hide = 10.5f;  // past the hiding countdown of every level [s]
    if (name == "lobby") {
        add(kSettle, [] { return true; });
    } else if (name == "shop") {
        add(0.5, [this] {
            PanelLobby::instance(game())->OpenShop();
            return true;
        });
        add(0, [this] { return ShopManager::instance(game()) != nullptr; });
        add(1.5, [] { return true; });
    } else if (name == "hiding" || name == "settings") {
        add(0.5, [this] {
            startMatch(false);
            return true;
        });
        add(2.6, [] { return true; });
        if (name == "settings")
            add(0, [this] {
                SettingManager::instance(game())->ActiveSetting();
                return true;
            });
        add(0.1, [] { return true; });
    } else if (name == "video" || name == "purchase") {
        // The speed boost's rewarded video, or the settings' remove-ads purchase (the ad
        // stand-in must fill: run with --ads always).
        add(0.5, [this] {
            startMatch(false);
            return true;
        });
        // `name` is captured by value, since the step runs long after choose() has returned and
        // its reference may no longer be valid.
        add(2.0, [this, name] {
            if (name == "video") {
                const AdMediationManager* ads = AdMediationManager::instance(game());
                // While no rewarded ad is ready the step fails and is tried again, so the script
                // stays here until one is.
                if (!ads || !game().slot<platform::AdNetwork>().isRewardedAdReady(ads->rewardAdUnitId)) return false;
                PanelPlayGame::instance(game())->EventSpeedUp();
            } else {
                SettingManager::instance(game())->ActiveSetting();
                SettingManager::instance(game())->BuyRemoveAds();
            }
            return true;
        });
        add(0.3, [] { return true; });
    } else if (name == "cone" || name == "caught") {
        add(0.5, [this] {
            startMatch(false);
            return true;
        });
        // With hide at 10.5 this comes 11.5 s after the match was started, when the seekers are
        // already moving about.
        add(hide + 1.0, [this] { return faceNearestSeeker(); });
        if (name == "caught") add(0.2, [this] { return capturePlayer(); });
        add(name == "caught" ? 0.75 : 0.2, [] { return true; });
    } else if (name == "win" || name == "lose") {
        const bool win = name == "win";
        add(0.5, [this] {
            startMatch(false);
            return true;
        });
        add(2.0, [this, win] {
            GameManager::instance(game())->ShowWinLose(win);
            return true;
        });
        // The match manager switches the screen in 2 s (win) or 4 s (loss) after the decision.
        add(win ? 2.0 + kSettle + 0.5 : 4.0 + kSettle, [] { return true; });
    }
    // Added for every name. A name that matches no branch has nothing in between, so `ready`
    // follows as soon as the lobby is up.
    add(0, [this] {
        ready = true;
        return true;
    });
}

void ShotScene::update() {
    if (next_ >= steps_.size()) return;
    const double now = game().time().unscaledTime;
    // A negative since_ means the clock has not started; the first update starts it, so earlier
    // time does not count towards a wait.
    if (since_ < 0) since_ = now;
    if (now - since_ < steps_[next_].wait) return;
    // A failed action leaves since_ alone, so the retry comes on the next update without a new
    // wait. The next step's wait runs from this one's success, and at most one step is completed
    // per update.
    if (!steps_[next_].act()) return;
    since_ = now;
    ++next_;
}

bool ShotScene::lobbyShown() {
    const PanelLobby* lobby = PanelLobby::instance(game());
    // The game manager is required too, because later steps use both instances without testing
    // them.
    return lobby && lobby->isActiveAndEnabled() && GameManager::instance(game());
}

void ShotScene::startMatch(bool seeker) {
    // The tutorials were seen: the picture is of the match itself.
    InfoPlayer::Profile& p = InfoPlayer::profile(game());
    p.set(&InfoPlayer::Profile::isFirstWorker, 1);
    p.set(&InfoPlayer::Profile::isFirstGrubble, 1);
    // SelectHideOrSeek takes true for hiding, the opposite of `seeker`.
    PanelLobby::instance(game())->SelectHideOrSeek(!seeker);
}

bool ShotScene::faceNearestSeeker() {
    GameManager* gm = GameManager::instance(game());
    CharaterManager2* me = gm ? gm->characterIsPlayer.get() : nullptr;
    if (!me) return false;
    const platform::Vec3 at = me->transform().position();
    CharaterManager2* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& s : gm->listGrubble)
        if (CharaterManager2* c = s.get()) {
            const platform::Vec3 d = c->transform().position() - at;
            // Squared distance on the ground: height is left out, and no root is needed just to
            // compare.
            const float dist = d.x * d.x + d.z * d.z;
            if (dist < best) {
                best = dist;
                nearest = c;
            }
        }
    if (!nearest) return false;
    // Turned towards the seeker, and kept there: without drags the look leaves the body alone.
    const platform::Vec3 d = nearest->transform().position() - at;
    // atan2(x, z) measures the angle from +z, the way a body faces at yaw 0: a seeker straight
    // along +x gives 90 degrees. The factor turns radians into degrees.
    me->transform().setEulerAngles({0, std::atan2(d.x, d.z) * 57.29578f, 0});
    return true;
}

bool ShotScene::capturePlayer() {
    GameManager* gm = GameManager::instance(game());
    CharaterManager2* me = gm ? gm->characterIsPlayer.get() : nullptr;
    if (!me || gm->listGrubble.empty()) return false;
    CharaterManager2* seeker = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& s : gm->listGrubble)
        if (CharaterManager2* c = s.get()) {
            const platform::Vec3 d = c->transform().position() - me->transform().position();
            if (d.x * d.x + d.z * d.z < best) {
                best = d.x * d.x + d.z * d.z;
                seeker = c;
            }
        }
    if (!seeker) return false;
    // Both flags are set before the call, so that the capture finds a visible player inside the
    // cone.
    gm->isPlayerInvisible = false;
    me->isInRadaGrubble = true;  // as the seeker's cone reports it
    me->BeFoundByGrubble(seeker);
    return true;
}

}  // namespace app
