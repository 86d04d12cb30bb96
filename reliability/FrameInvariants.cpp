#include "reliability/FrameInvariants.h"

#include <array>

#include <spdlog/fmt/fmt.h>

#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Purchases.h"
#include "profile/PlayerProfile.h"
#include "screens/SettingsPopup.h"

namespace reliability {

namespace {

constexpr std::array<const char*, 4> kScreenNames = {"lobby", "match", "win", "lose"};

// The kinds of the screen table whose screens are shown now, as bits by ScreenId.
unsigned shownKinds(platform::Game& game) {
    unsigned kinds = 0;
    if (ScreenSwitcher* panels = ScreenSwitcher::instance(game))
        for (const ScreenEntry& entry : panels->screens)
            if (entry.screenObject && entry.screenObject->activeInHierarchy())
                kinds |= 1u << static_cast<unsigned>(entry.id);
    return kinds;
}

bool tutorialShown(platform::Game& game) { return game.findObject("TutorialScreen") != nullptr; }

// Between the decision and the switch to the win or lose screen the match screen stays up.
bool inResultSequence(platform::Game& game, unsigned kinds) {
    const MatchManager* gm = MatchManager::instance(game);
    return gm && !gm->matchRunning() && (kinds & (1u << static_cast<unsigned>(ScreenId::Match)));
}

bool settingsOpen(platform::Game& game) {
    const SettingsPopup* settings = SettingsPopup::instance(game);
    return settings && settings->isOpen;
}

bool purchaseOpen(platform::Game& game) { return game.slot<platform::Purchases>().dialogShowing(); }

}  // namespace

std::string FrameInvariants::sceneOf(platform::Game& game) {
    const std::string& scene = game.scenes().activeScene();
    std::string name = scene == "SceneShop" ? "shop" : "startup";
    if (scene == "GameScene") {
        const unsigned kinds = shownKinds(game);
        if (tutorialShown(game))
            name = "tutorial";
        else if (inResultSequence(game, kinds))
            name = "result sequence";
        else
            for (std::size_t i = 0; i < kScreenNames.size(); ++i)
                if (kinds & (1u << i)) name = kScreenNames[i];
        if (settingsOpen(game)) name += " + settings";
    }
    if (game.slot<platform::AdNetwork>().overlayShowing()) name += " + ad";
    if (purchaseOpen(game)) name += " + purchase";
    return name;
}

std::string FrameInvariants::check(platform::Game& game) {
    const std::string scene = sceneOf(game);
    reached_.insert(scene.substr(0, scene.find(" + ")));
    if (scene.find(" + settings") != std::string::npos) reached_.insert("settings");
    if (scene.find(" + ad") != std::string::npos) reached_.insert("ad");
    if (scene.find(" + purchase") != std::string::npos) reached_.insert("purchase");
    for (std::string fault : {checkScreens(game), checkMatch(game), checkClock(game), checkProfile(game)})
        if (!fault.empty()) return fault + " (in " + scene + ")";
    return {};
}

std::string FrameInvariants::checkScreens(platform::Game& game) const {
    // Until the switcher has started (the game scene's first frame) no screen is up yet.
    if (game.scenes().activeScene() != "GameScene" || !ScreenSwitcher::instance(game)) return {};
    const unsigned kinds = shownKinds(game);
    if (inResultSequence(game, kinds)) return {};
    // The tutorial stands in for the lobby, which it hides.
    const int shown = __builtin_popcount(kinds) + (tutorialShown(game) ? 1 : 0);
    if (shown != 1) return fmt::format("{} screens shown at once (kinds {:#x})", shown, kinds);
    return {};
}

std::string FrameInvariants::checkMatch(platform::Game& game) const {
    const MatchManager* gm = MatchManager::instance(game);
    if (!gm || game.scenes().activeScene() != "GameScene") return {};
    const int hiders = static_cast<int>(gm->hiders().size());
    if (gm->caughtCount() < 0 || gm->caughtCount() > hiders)
        return fmt::format("caughtCount {} with {} hiders", gm->caughtCount(), hiders);
    if (gm->matchGold() < 0) return fmt::format("match gold {}", gm->matchGold());
    return {};
}

// The ad network answers a request on a later frame (a video that fails to display, say),
// so the clock may stand for a few frames while the answer is on its way; longer, it is stuck.
std::string FrameInvariants::checkClock(platform::Game& game) {
    const float scale = game.time().timeScale;
    if (scale == 1.0f || game.slot<platform::AdNetwork>().overlayShowing() || settingsOpen(game) ||
        purchaseOpen(game)) {
        pausedFrames_ = 0;
        return {};
    }
    if (++pausedFrames_ <= kAnswerFrames) return {};
    return fmt::format("time scale {} for {} frames with no popup or ad open", scale, pausedFrames_);
}

// Every profile field is written through: the store holds what the field holds. The look
// sensitivity is the one exception, stored only when the settings popup closes.
std::string FrameInvariants::checkProfile(platform::Game& game) const {
    const PlayerProfile::Profile* p = game.findSlot<PlayerProfile::Profile>();
    if (!p) return {};
    if (p->gold < 0) return fmt::format("gold balance {}", p->gold);
    struct Field {
        const char* key;
        int value;
    };
    const Field fields[] = {{"LevelGame", p->nextTemplate},
                            {"LevelPlayer", p->levelsPassed},
                            {"GoldPlayer", p->gold},
                            {"settingRung", p->vibrationOff},
                            {"settingSound", p->soundOff},
                            {"settingMusic", p->musicOff},
                            {"idItemShopPlayer", p->hiderSkin},
                            {"idItemShopGrubble", p->seekerSkin},
                            {"isFirstWorker", p->hiderTutorialSeen},
                            {"isFirstGrubble", p->seekerTutorialSeen}};
    for (const Field& f : fields)
        if (const int stored = game.prefs().getInt(f.key); stored != f.value)
            return fmt::format("profile {} is {} but the store holds {}", f.key, f.value, stored);
    return {};
}

}  // namespace reliability
