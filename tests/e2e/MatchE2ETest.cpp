// Whole matches between AI characters, played headless with no player input: a small walled
// yard with crates, five AI hiders and the player's hider (which stands where it hides), the
// blue and the pink Grubble. Everything is the game's own: the level built from its template
// data, the character templates with their cones and look-outs, the navmesh agents, the
// trigger touches, the timed routines, the match manager and the screen switcher. The in-match display is not here; a small clock stands in
// for its two moments: the end of the hiding countdown and the end of the match timer.
//
// Each frame, after every cone has run, a watcher checks that every new capture was made by a
// cone that sees the hider from where it stands, and that the capture count, the caged hiders
// and the red dots agree. At the end it checks the result against the match manager's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/prefabs/LevelPrefab.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelCheck.h"
#include "levels/LevelSetup.h"
#include "perception/PerceptionRig.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "player/LookCamera.h"
#include "profile/PlayerProfile.h"
#include "screens/MatchHud.h"
#include "support/Tuning.h"

using platform::Vec3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Stands in for the in-match display's timers: the hiding countdown ends by releasing the
/// seekers, the match timer by asking the match manager to decide.
class MatchClock : public platform::Behaviour<MatchClock> {
public:
    static constexpr const char* kClassName = "MatchClock";
    bool timerRanOut = false;

    platform::Routine Run(MatchManager* gm) {
        co_await platform::seconds(gm->tuning().hidingTime);
        gm->startHunt();
        co_await platform::seconds(gm->tuning().matchTime);
        timerRanOut = true;
        gm->onTimeUp();
    }
};

struct Capture {
    std::uint64_t frame = 0;
    double time = 0;
    int hider = 0;
    int seeker = 0;
    bool operator==(const Capture&) const = default;
};

struct Decision {
    std::uint64_t frame = 0;
    double time = 0;
    int caughtCount = 0;
    bool playerCaught = false;
    bool byTimer = false;
};

/// Runs after every other component's update, so it sees what the cones saw this frame.
class MatchWatcher : public platform::Behaviour<MatchWatcher> {
public:
    static constexpr const char* kClassName = "MatchWatcher";
    static constexpr int kExecutionOrder = 1000;

    MatchManager* gm = nullptr;
    std::vector<Character*> hiders;
    std::vector<Character*> seekers;
    platform::SceneObject* dots = nullptr;
    platform::Sprite red;
    std::vector<bool> caged;
    std::vector<Capture> captures;
    int rescues = 0;
    std::vector<std::string> problems;

    void update() {
        if (caged.empty()) caged.assign(hiders.size(), false);
        const std::uint64_t frame = game().time().frameCount;
        for (std::size_t i = 0; i < hiders.size(); ++i) {
            const bool now = !hiders[i]->isFree;
            if (now && !caged[i]) checkCapture(static_cast<int>(i), frame);
            if (!now && caged[i]) ++rescues;
            caged[i] = now;
        }
        int cagedCount = 0, redDots = 0, redPrefix = 0;
        for (bool c : caged)
            cagedCount += c ? 1 : 0;
        for (int d = 0; d < dots->childCount(); ++d) {
            const bool isRed = dots->child(d).getComponent<platform::Image>()->sprite == red;
            redDots += isRed ? 1 : 0;
            if (isRed && redPrefix == d) ++redPrefix;
        }
        if (gm->caughtCount() != cagedCount || redDots != gm->caughtCount() || redPrefix != redDots)
            note("count " + std::to_string(gm->caughtCount()) + ", caged " + std::to_string(cagedCount) +
                 ", red dots " + std::to_string(redDots) + " (" + std::to_string(redPrefix) + " from the first)");
    }

private:
    void note(std::string what) {
        problems.push_back("frame " + std::to_string(game().time().frameCount) + ": " + std::move(what));
    }

    void checkCapture(int h, std::uint64_t frame) {
        const Character& hider = *hiders[static_cast<std::size_t>(h)];
        for (std::size_t s = 0; s < seekers.size(); ++s) {
            const VisionCone& cone = *seekers[s]->seekerCones->getComponent<VisionCone>();
            bool seen = false;
            for (const auto& t : cone.visibleTargets)
                seen = seen || t.get() == &hider.transform();
            if (!seen) continue;
            // Seen from where the cone stands: within its reach (the body's radius included)
            // and strictly inside its half angle on the ground.
            const Vec3 from = cone.transform().position();
            const Vec3 to = hider.transform().position();
            const Vec3 flat{to.x - from.x, 0, to.z - from.z};
            const Vec3 ahead = cone.transform().forward();
            const float bearing = platform::math::angle(Vec3{ahead.x, 0, ahead.z}, flat);
            if (glm::length(flat) > cone.visionRange + 0.35f || bearing >= cone.visionAngle * 0.5f)
                note("hider " + std::to_string(h) + " caught outside cone " + std::to_string(s));
            captures.push_back({frame, game().time().time, h, static_cast<int>(s)});
            return;
        }
        note("hider " + std::to_string(h) + " caught with no cone seeing it");
    }
};

/// The test yard: walls and crates block sight, the bench does not.
LevelTemplateData yard() {
    LevelTemplateData level;
    level.file = "e2e yard";
    level.name = "Yard";
    level.pursuitConeRange = 5;
    level.pursuitRadius = 7;
    level.floors.push_back({LevelBox::Kind::Floor, {0, -0.1f, 0}, {24, 0.2f, 24}, 0, {}, false});
    auto add = [&](LevelBox::Kind kind, Vec3 c, Vec3 s, bool blocks = true) {
        level.obstacles.push_back({kind, c, s, 0, {}, blocks});
    };
    add(LevelBox::Kind::Wall, {0, 1.3f, 12}, {24, 2.6f, 0.5f});
    add(LevelBox::Kind::Wall, {0, 1.3f, -12}, {24, 2.6f, 0.5f});
    add(LevelBox::Kind::Wall, {12, 1.3f, 0}, {0.5f, 2.6f, 24});
    add(LevelBox::Kind::Wall, {-12, 1.3f, 0}, {0.5f, 2.6f, 24});
    add(LevelBox::Kind::Wall, {-6, 1.3f, -2.5f}, {5, 2.6f, 0.4f});
    add(LevelBox::Kind::Crate, {-4, 0.65f, 3}, {1.4f, 1.3f, 1.4f});
    add(LevelBox::Kind::Crate, {4, 0.65f, -3}, {1.4f, 1.3f, 1.4f});
    add(LevelBox::Kind::Crate, {1, 0.65f, 6.5f}, {1.4f, 1.3f, 1.4f});
    add(LevelBox::Kind::Furniture, {6, 0.45f, 6}, {2.2f, 0.9f, 1.2f}, false);
    for (float x : {-9.0f, -4.5f, 0.0f, 4.5f, 9.0f})
        for (float z : {-9.0f, -4.5f, 0.0f, 4.5f, 9.0f})
            level.patrolPoints.push_back({x, 0, z});
    level.hiders = {{{-9, 0, 9}, 0},  {{-8, 0, -8}, 0}, {{8, 0, -8}, 0},
                    {{8, 0, 9}, 180}, {{-2, 0, 9}, 90}, {{9, 0, 1}, -90}};
    level.blueSeeker = {{-1.5f, 0, -7}, 0, 6, 4, 5.5f, 30, 30};
    level.pinkSeeker = {{1.5f, 0, -7}, 0, 6, 4, 5.5f, 40, 30};
    return level;
}

struct Scenario {
    const char* name;
    std::uint64_t seed;
    int offsetWin;
    float timeGame;        // [s]
    bool playerInvisible;  // the player's hider can be neither caught nor pursued
};

/// One match from the lobby's press of "hide" to its result screen.
struct Match {
    std::unique_ptr<platform::Game> game;
    MatchManager* gm = nullptr;
    ScreenSwitcher* panel = nullptr;
    MatchClock* clock = nullptr;
    MatchWatcher* watcher = nullptr;
    platform::SceneObject* screens[4] = {};
    std::vector<Character*> hiders;
    std::vector<Character*> seekers;
    std::optional<Decision> decision;
    int decisions = 0;
    std::optional<double> winAt, loseAt;
    std::optional<double> winScreenAt, loseScreenAt;

    explicit Match(const Scenario& sc) {
        platform::GameOptions options;
        options.seed = sc.seed;
        options.logToConsole = false;
        game = std::make_unique<platform::Game>(options);
        platform::Game& g = *game;
        const LevelTemplateData level = yard();
        // The yard is built for these tests, not for play: its patrol grid sees all of it.
        const LevelCheckReport report = checkLevel(g, level, LevelRules::Sound);
        EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());

        g.createObject("PlayerProfile").addComponent<PlayerProfile>();
        gm = &g.createObject("GameManager").addComponent<MatchManager>();
        testsupport::tune(*gm, [&](MatchTuning& t) {
            t.hidingTime = 3;
            t.matchTime = sc.timeGame;
            t.hidersSpared = sc.offsetWin;
            t.pursuitConeRange = level.pursuitConeRange;
            t.pursuitRadius = level.pursuitRadius;
        });
        if (sc.playerInvisible) gm->startInvisibility();
        platform::SceneObject& marker = g.createObject("questionMask");
        marker.setActive(false);

        panel = &g.createObject("ControlPanel").addComponent<ScreenSwitcher>();
        const char* names[] = {"LobbyScreen", "MatchHud", "WinScreen", "LoseScreen"};
        for (int i = 0; i < 4; ++i) {
            screens[i] = &g.createObject(names[i]);
            panel->screens.push_back({static_cast<ScreenId>(i), screens[i]});
        }
        // The dot row of the in-match display, without the display's own timers.
        platform::SceneObject& displayObject = g.createObject("InMatchDots");
        displayObject.setActive(false);
        auto& display = displayObject.addComponent<MatchHud>();
        display.caughtDotSprite = platform::Sprite::circle({1, 0.2f, 0.2f, 1});
        display.freeDotSprite = platform::Sprite::circle({1, 1, 1, 1});
        platform::SceneObject& row = g.createObject("dots", &displayObject);
        for (std::size_t i = 0; i < level.hiders.size(); ++i)
            g.createObject("dot", &row).addComponent<platform::Image>().sprite = display.freeDotSprite;
        display.captureDotRow = &row;
        display.questionMark = &marker;
        display.followMatch();  // as the display does on its first frame

        // The level, built from its template data the way the game builds its levels, cones and
        // look-outs included.
        const auto made = app::prefabs::levelTemplate(g, level);
        platform::SceneObject& posLevel = g.createObject("posLevel");
        LevelSetup& setUp = *g.instantiate(*made, &posLevel).getComponent<LevelSetup>();
        for (int i = 0; i < setUp.hiderRoot->childCount(); ++i)
            hiders.push_back(setUp.hiderRoot->child(i).getComponent<Character>());
        seekers = {setUp.blueSeeker.get(), setUp.pinkSeeker.get()};
        // As the level set-up does before the characters' first frame.
        hiders.front()->isPlayer = true;

        platform::SceneObject& cameraPoint = g.createObject("CameraPoint");
        auto& look = g.createObject("Look").addComponent<LookCamera>();
        look.cameraPoint = &cameraPoint.transform();
        look.character = &hiders.front()->transform();

        platform::SceneObject& tools = g.createObject("E2E");
        clock = &tools.addComponent<MatchClock>();
        watcher = &tools.addComponent<MatchWatcher>();
        watcher->gm = gm;
        watcher->hiders = hiders;
        watcher->seekers = seekers;
        watcher->dots = &row;
        watcher->red = display.caughtDotSprite;

        gm->matchEnded.add([this] {
            ++decisions;
            if (decision) return;
            decision = Decision{game->time().frameCount, game->time().time, gm->caughtCount(), !hiders.front()->isFree,
                                clock->timerRanOut};
        });
        gm->winAnimationsStart.add([this] { winAt = game->time().time; });
        gm->loseAnimationsStart.add([this] { loseAt = game->time().time; });
        panel->show(ScreenId::Lobby);
        g.step(kDt);
    }

    /// The lobby's "hide": the match starts, the clock with it; plays until a result screen
    /// shows (or long after the timer would have run out).
    void play() {
        gm->startMatch();
        clock->startRoutine(clock->Run(gm));
        const double limit = game->time().time + gm->tuning().hidingTime + gm->tuning().matchTime + 6;
        while (game->time().time < limit) {
            game->step(kDt);
            if (screens[2]->activeSelf() && !winScreenAt) winScreenAt = game->time().time;
            if (screens[3]->activeSelf() && !loseScreenAt) loseScreenAt = game->time().time;
            if (winScreenAt || loseScreenAt) break;
        }
    }
};

/// The result as the match manager's rules give it from the state at the decision, and the
/// staged result that follows: a win shows its screen 2 s later, a loss 4 s later.
void expectResultByTheRules(const Match& m) {
    ASSERT_TRUE(m.decision) << "no result was decided";
    const Decision& d = *m.decision;
    const int goal = m.gm->captureGoal();
    EXPECT_EQ(m.decisions, 1);
    const bool lost = d.playerCaught || d.caughtCount >= goal;
    if (lost) {
        EXPECT_FALSE(d.byTimer) << "a loss is decided at the capture that makes it";
        ASSERT_FALSE(m.watcher->captures.empty());
        EXPECT_EQ(m.watcher->captures.back().frame, d.frame);
        if (!d.playerCaught) {
            EXPECT_EQ(d.caughtCount, goal);
        }
        ASSERT_TRUE(m.loseAt && m.loseScreenAt);
        EXPECT_NEAR(*m.loseAt - d.time, 2.0, 2 * kDt);
        EXPECT_NEAR(*m.loseScreenAt - d.time, 4.0, 2 * kDt);
        EXPECT_FALSE(m.winAt);
        EXPECT_FALSE(m.winScreenAt);
    } else {
        EXPECT_TRUE(d.byTimer) << "only the timer decides a win for the hiders";
        ASSERT_TRUE(m.winAt && m.winScreenAt);
        EXPECT_NEAR(*m.winAt - d.time, 0.0, 1e-9);
        EXPECT_NEAR(*m.winScreenAt - d.time, 2.0, 2 * kDt);
        EXPECT_FALSE(m.loseAt);
        EXPECT_FALSE(m.loseScreenAt);
    }
    // Nothing is caught once the result is decided.
    for (const Capture& c : m.watcher->captures)
        EXPECT_LE(c.frame, d.frame);
    // Every character stopped.
    for (const Character* c : m.hiders)
        EXPECT_FALSE(c->inMatch);
    for (const Character* c : m.seekers)
        EXPECT_FALSE(c->inMatch);
}

TEST(MatchE2E, TheSeekersCatchTheirGoalThroughTheirCones) {
    // Seed 2: on seed 1 the hiders now keep freeing each other until the timer (the seekers no
    // longer stand pinned beside the cages), which is a fair match but not the one this checks.
    const Scenario sc{"the seekers need three", 2, 3, 90, false};
    Match m(sc);
    m.play();
    for (const std::string& p : m.watcher->problems)
        ADD_FAILURE() << p;
    ASSERT_TRUE(m.decision);
    EXPECT_FALSE(m.decision->byTimer) << "the seekers should reach their goal well within 90 s";
    EXPECT_GE(m.watcher->captures.size(), 1u);
    expectResultByTheRules(m);
    // The hiders caught when the match ended sit in their cages on the caught layer.
    for (std::size_t i = 0; i < m.hiders.size(); ++i) {
        if (!m.watcher->caged[i]) continue;
        const Character& h = *m.hiders[i];
        EXPECT_EQ(h.object().layer(), platform::layers::CaughtHider);
        EXPECT_TRUE((h.isPlayer ? h.playerCage : h.cage)->activeSelf());
    }
}

TEST(MatchE2E, HidersHoldOutUntilTheTimerWhenThePlayerCannotBeCaught) {
    // Every hider is the goal, the invisible player among them: only the timer can decide.
    const Scenario sc{"the timer decides", 2, 0, 25, true};
    Match m(sc);
    m.play();
    for (const std::string& p : m.watcher->problems)
        ADD_FAILURE() << p;
    ASSERT_TRUE(m.decision);
    EXPECT_TRUE(m.decision->byTimer);
    EXPECT_FALSE(m.decision->playerCaught);
    expectResultByTheRules(m);
    EXPECT_TRUE(m.winScreenAt);
    for (const Character* s : m.seekers)
        EXPECT_FALSE(s->isPursuing) << "an invisible player is never pursued";
}

TEST(MatchE2E, TheSameSeedPlaysTheSameMatch) {
    const Scenario sc{"replay", 1, 3, 90, false};
    Match a(sc), b(sc);
    a.play();
    b.play();
    ASSERT_TRUE(a.decision && b.decision);
    EXPECT_EQ(a.watcher->captures, b.watcher->captures);
    EXPECT_EQ(a.decision->frame, b.decision->frame);
    EXPECT_EQ(a.watcher->rescues, b.watcher->rescues);
}

}  // namespace
