#include "devtools/shot/ShotScene.h"

#include <cmath>
#include <limits>

#include "app/ShotSceneNames.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "platform/sdk/AdNetwork.h"
#include "profile/PlayerProfile.h"
#include "screens/LobbyScreen.h"
#include "screens/MatchHud.h"
#include "screens/SettingsPopup.h"
#include "services/Ads.h"
#include "shop/ShopScreen.h"

namespace app {

namespace {
constexpr double kSettle = 1.0;  // time for a screen's entrance to finish [s]
}

const std::vector<std::string>& ShotScene::names() { return shotSceneNames(); }

void ShotScene::onCreate() { object().keepAcrossLoads(); }

void ShotScene::choose(const std::string& name) {
    steps_.clear();
    next_ = 0;
    ready = false;
    add(0, [this] { return lobbyShown(); });
    const float hide = 10.5f;  // past the hiding countdown of every level [s]
    if (name == "lobby") {
        add(kSettle, [] { return true; });
    } else if (name == "tutorial") {
        // A fresh profile has not seen the hider's tutorial: choosing the side shows it first.
        add(0.5, [this] {
            LobbyScreen::instance(game())->chooseSide(true);
            return true;
        });
        add(kSettle, [] { return true; });
    } else if (name == "shop") {
        add(0.5, [this] {
            LobbyScreen::instance(game())->openShop();
            return true;
        });
        add(0, [this] { return ShopScreen::instance(game()) != nullptr; });
        add(1.5, [] { return true; });
    } else if (name == "hiding" || name == "settings") {
        add(0.5, [this] {
            startMatch(false);
            return true;
        });
        add(2.6, [] { return true; });
        if (name == "settings")
            add(0, [this] {
                SettingsPopup::instance(game())->toggleOpen();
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
        add(2.0, [this, name] {
            if (name == "video") {
                const Ads* ads = Ads::instance(game());
                if (!ads || !game().slot<platform::AdNetwork>().isRewardedAdReady(ads->rewardAdUnitId)) return false;
                MatchHud::instance(game())->onBoostPressed();
            } else {
                SettingsPopup::instance(game())->toggleOpen();
                SettingsPopup::instance(game())->buyAdRemoval();
            }
            return true;
        });
        add(0.3, [] { return true; });
    } else if (name == "seek") {
        // The seeker's own view once the hunt is on: its cone ahead, its paws, its dots.
        add(0.5, [this] {
            startMatch(true);
            return true;
        });
        add(hide + 1.0, [] { return true; });
    } else if (name == "cone" || name == "caught") {
        add(0.5, [this] {
            startMatch(false);
            return true;
        });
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
            MatchManager::instance(game())->decide(win);
            return true;
        });
        // The match manager switches the screen in 2 s (win) or 4 s (loss) after the decision.
        add(win ? 2.0 + kSettle + 0.5 : 4.0 + kSettle, [] { return true; });
    }
    add(0, [this] {
        ready = true;
        return true;
    });
}

void ShotScene::update() {
    if (next_ >= steps_.size()) return;
    const double now = game().time().unscaledTime;
    if (since_ < 0) since_ = now;
    if (now - since_ < steps_[next_].wait) return;
    if (!steps_[next_].act()) return;
    since_ = now;
    ++next_;
}

bool ShotScene::lobbyShown() {
    const LobbyScreen* lobby = LobbyScreen::instance(game());
    return lobby && lobby->isActiveAndEnabled() && MatchManager::instance(game());
}

void ShotScene::startMatch(bool seeker) {
    // The tutorials were seen: the picture is of the match itself.
    PlayerProfile::Profile& p = PlayerProfile::profile(game());
    p.set(&PlayerProfile::Profile::hiderTutorialSeen, 1);
    p.set(&PlayerProfile::Profile::seekerTutorialSeen, 1);
    LobbyScreen::instance(game())->chooseSide(!seeker);
}

bool ShotScene::faceNearestSeeker() {
    MatchManager* gm = MatchManager::instance(game());
    Character* me = gm ? gm->playerCharacter() : nullptr;
    if (!me) return false;
    const platform::Vec3 at = me->transform().position();
    Character* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& s : gm->seekers())
        if (Character* c = s.get()) {
            const platform::Vec3 d = c->transform().position() - at;
            const float dist = d.x * d.x + d.z * d.z;
            if (dist < best) {
                best = dist;
                nearest = c;
            }
        }
    if (!nearest) return false;
    // Turned towards the seeker, and kept there: without drags the look leaves the body alone.
    const platform::Vec3 d = nearest->transform().position() - at;
    me->transform().setEulerAngles({0, std::atan2(d.x, d.z) * 57.29578f, 0});
    return true;
}

bool ShotScene::capturePlayer() {
    MatchManager* gm = MatchManager::instance(game());
    Character* me = gm ? gm->playerCharacter() : nullptr;
    if (!me || gm->seekers().empty()) return false;
    Character* seeker = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& s : gm->seekers())
        if (Character* c = s.get()) {
            const platform::Vec3 d = c->transform().position() - me->transform().position();
            if (d.x * d.x + d.z * d.z < best) {
                best = d.x * d.x + d.z * d.z;
                seeker = c;
            }
        }
    if (!seeker) return false;
    gm->endInvisibility();
    me->inCaptureCone = true;  // as the seeker's cone reports it
    me->capture(seeker);
    return true;
}

}  // namespace app
