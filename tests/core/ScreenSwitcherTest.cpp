/*
 * Checks that showing a kind of screen activates the objects listed under it and deactivates the
 * rest. The fixture lists five objects under four kinds, two of them under Win, and steps one
 * frame so that the switcher can be found through its game. The tests then compare active flags,
 * or count callbacks to see that a repeated show changes nothing.
 */
#include <gtest/gtest.h>

#include "core/ScreenSwitcher.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

// Counts callbacks because a screen switched off and on again would end with the same active flag.
struct CountsEnables : Behaviour<CountsEnables> {
    int enables = 0, disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

struct Screens : ::testing::Test {
    static platform::GameOptions quiet() { return testsupport::quiet(); }
    Game game{quiet()};
    ScreenSwitcher* panel = nullptr;
    SceneObject* screens[4] = {};
    SceneObject* extraWin = nullptr;

    void SetUp() override {
        panel = &game.createObject("ControlPanel").addComponent<ScreenSwitcher>();
        const char* names[] = {"Lobby", "GamePlay", "Win", "Lose"};
        for (int i = 0; i < 4; ++i) {
            screens[i] = &game.createObject(names[i]);
            screens[i]->addComponent<CountsEnables>();
            screens[i]->setActive(i == 0);
            // The cast ties the order of the names to ScreenId: the tests expect Match at index 1
            // and Win at index 2.
            panel->screens.push_back({static_cast<ScreenId>(i), screens[i]});
        }
        extraWin = &game.createObject("WinBanner");
        extraWin->setActive(false);
        panel->screens.push_back({ScreenId::Win, extraWin});
        game.step(1.0f / 60);
    }
    std::vector<bool> shown() const {
        std::vector<bool> v;
        for (auto* s : screens)
            v.push_back(s->activeSelf());
        // The banner comes last, so index 4 has to agree with index 2, the other Win entry.
        v.push_back(extraWin->activeSelf());
        return v;
    }
};

TEST_F(Screens, ShowsOneKindAndHidesTheOthers) {
    EXPECT_EQ(ScreenSwitcher::instance(game), panel) << "published on its first frame";
    panel->show(ScreenId::Win);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false, true})) << "entries of one kind go together";
    panel->show(ScreenId::Match);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(Screens, ShowingTheShownScreenRunsNothingAgainAndAnUnknownKindHidesAll) {
    panel->show(ScreenId::Match);
    auto* gp = screens[1]->getComponent<CountsEnables>();
    const int enables = gp->enables, disables = gp->disables;
    panel->show(ScreenId::Match);
    EXPECT_EQ(gp->enables, enables);
    panel->show(static_cast<ScreenId>(7));
    EXPECT_EQ(shown(), (std::vector<bool>(5, false)));
    // Exactly one more: the repeated show added none, and hiding everything added one.
    EXPECT_EQ(gp->disables, disables + 1);
}

}  // namespace
