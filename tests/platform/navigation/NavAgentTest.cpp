/*
 * Checks agents that walk over a navigation mesh built from simple boxes and cylinders.
 * NavigationWorld builds the mesh and holds a limited number of crowd slots; a NavAgent takes a
 * slot when it is enabled and a mesh exists, and waits otherwise. A destination is snapped to the
 * reachable floor, and each game.step then moves the agent and its transform along the path. The
 * tests spawn agents, give them orders, step the game for a set time and compare positions, mostly
 * within tolerances. The last one repeats a whole run and compares it bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "NavTestSupport.h"

using namespace navtest;

namespace {

// The game is declared before nav because nav refers to a slot inside it, and members are
// initialised in the order of their declaration.
struct WalledLevel : ::testing::Test {
    Game game{quietOptions()};
    NavigationWorld& nav = game.slot<NavigationWorld>();
    // A fatal failure here keeps the test body from running without a mesh.
    void SetUp() override { ASSERT_TRUE(nav.build(walledFloor()).ok); }
};

TEST_F(WalledLevel, WalksRoundTheWallToItsSnappedDestination) {
    NavAgent& agent = spawnAgent(game, {0.5f, 0, -5});
    ASSERT_TRUE(agent.setDestination({0.3f, 0.7f, 5}));  // held above the floor
    // What the game compares against: the point on the floor below.
    EXPECT_NEAR(agent.destination().x, 0.3f, 1e-5f);
    EXPECT_NEAR(agent.destination().y, 0.0f, 1e-5f);
    EXPECT_NEAR(agent.destination().z, 5.0f, 1e-5f);
    const float startRemaining = agent.remainingDistance();
    // In a straight line the way is only 10 long, so more than 15 shows that the path does not cut
    // through the wall.
    EXPECT_GT(startRemaining, 15.0f) << "the path goes round the wall";

    float maxSpeed = 0;
    // Twelve seconds at 60 frames a second, checked every frame so that a brief brush with the
    // wall is not missed.
    for (int f = 0; f < 12 * 60; ++f) {
        game.step(kDt);
        const Vec3 p = agent.transform().position();
        // The centre must stay a body radius away from the wall, less the small allowance for
        // cutting corners.
        ASSERT_GE(wallClearance(p), agent.radius() - kCornerCut) << "frame " << f << " at " << p.x << ", " << p.z;
        maxSpeed = std::max(maxSpeed, glm::length(agent.velocity()));
    }
    EXPECT_LE(math::distance(agent.transform().position(), agent.destination()), 0.3f);
    EXPECT_LT(agent.remainingDistance(), 0.3f);
    // Checked from both sides: the agent reaches its set speed and does not overshoot it.
    EXPECT_NEAR(maxSpeed, agent.speed(), 0.1f);
    EXPECT_NEAR(agent.destination().x, 0.3f, 1e-5f);
}

TEST_F(WalledLevel, TurnsToFaceItsWayAtItsAngularSpeed) {
    NavAgent& agent = spawnAgent(game, {0, 0, -1.5f});  // facing +z
    agent.setAngularSpeed(120);
    agent.setDestination({0, 0, -9});  // straight behind it
    // Zero matches the start, since the yaw below is measured from +z.
    float previousYaw = 0;
    for (int f = 0; f < 100; ++f) {
        game.step(kDt);
        const Quat q = agent.transform().rotation();
        // Turning the up vector must leave it where it is; if the agent tilted, it would lean
        // away.
        EXPECT_NEAR(glm::length(q * Vec3{0, 1, 0} - Vec3{0, 1, 0}), 0, 1e-4f) << "yaw only";
        // The yaw is read from where +z ends up after the rotation: 0 along +z, 90 degrees along
        // +x.
        const float yaw = math::degrees(std::atan2((q * Vec3{0, 0, 1}).x, (q * Vec3{0, 0, 1}).z));
        // At 60 frames a second the limit is 2 degrees a frame. The difference is wrapped so that
        // a step from 179 to -179 counts as 2 degrees and not 358.
        EXPECT_LE(std::abs(math::wrapAngle(yaw - previousYaw)), 120 * kDt + 0.01f) << "frame " << f;
        previousYaw = yaw;
    }
    // The half turn takes 1.5 s at 120 degrees a second; by then it faces where it walks.
    EXPECT_GT(glm::dot(agent.transform().forward(), Vec3{0, 0, -1}), 0.99f);
}

// The usual walled floor with a second walkable piece that no path leads to.
struct IslandLevel : ::testing::Test {
    Game game{quietOptions()};
    NavigationWorld& nav = game.slot<NavigationWorld>();
    void SetUp() override {
        NavBuildInput in = walledFloor();
        in.boxes.push_back(floorBox(14, -10, 20, 10));  // an island the agent cannot reach
        ASSERT_TRUE(nav.build(in).ok);
    }
};

TEST_F(IslandLevel, UnreachableDestinationsLeadToTheNearestReachablePoint) {
    struct Case {
        const char* what;
        Vec3 target;
        Vec3 expected;  // roughly: the carved edge is the radius plus up to a cell away
        float tolerance;
    };
    // The island target has mesh right beneath it, yet must lead to the edge of the agent's own
    // floor, as the target beyond the floor does. The one high above the floor has a tight
    // tolerance because its answer is simply the point below.
    const Case cases[] = {
        {"inside the wall", {2, 1, -0.2f}, {2, 0, -1.1f}, 0.25f},
        {"off the floor", {13, 0, -5}, {9.4f, 0, -5}, 0.25f},
        {"far above the floor", {-3, 30, -4}, {-3, 0, -4}, 0.01f},
        {"on the other island", {17, 0, 4}, {9.4f, 0, 4}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgent& agent = spawnAgent(game, {-3, 0, -5});
        ASSERT_TRUE(agent.setDestination(c.target));
        const Vec3 d = agent.destination();
        EXPECT_NEAR(d.x, c.expected.x, c.tolerance);
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(d.z, c.expected.z, c.tolerance);
        // Being on the mesh is not enough: the chosen point must also be joined to the place the
        // agent starts from.
        EXPECT_TRUE(nav.connected({-3, 0, -5}, d));
        run(game, 8);
        EXPECT_LE(math::distance(agent.transform().position(), d), 0.3f);
        // Removed before the next case, whose agent spawns on the same spot and would otherwise
        // meet this one if it were near.
        agent.object().destroy();
        game.step(kDt);
    }
}

TEST_F(WalledLevel, ADisabledAgentStandsStillAndFreesItsSlot) {
    NavAgent& walker = spawnAgent(game, {-3, 0, -5}, "walker");
    NavAgent& other = spawnAgent(game, {3, 0, -5}, "other");
    walker.setDestination({-3, 0, -9});
    run(game, 0.5f);
    EXPECT_EQ(nav.agentCount(), 2);

    walker.setEnabled(false);
    // The slot is free at once, with no step in between.
    EXPECT_EQ(nav.agentCount(), 1);
    EXPECT_FALSE(walker.isOnNavMesh());
    // A disabled agent refuses orders, while an enabled one that is only waiting for a mesh or a
    // slot accepts and remembers them.
    EXPECT_FALSE(walker.setDestination({-3, 0, 9}));
    const Vec3 heldAt = walker.transform().position();
    run(game, 2);
    // Compared exactly: nothing may write to the transform while the agent is disabled, not even a
    // rounding's worth.
    EXPECT_EQ(walker.transform().position(), heldAt);
    EXPECT_EQ(walker.velocity(), Vec3{0});

    // Moved while disabled (as the player's character is), then enabled again: it starts there.
    walker.transform().setPosition({5, 0.4f, 6});
    walker.setEnabled(true);
    EXPECT_EQ(nav.agentCount(), 2);
    EXPECT_TRUE(walker.isOnNavMesh());
    EXPECT_FALSE(walker.hasDestination());
    EXPECT_NEAR(flatDistance(walker.transform().position(), {5, 0, 6}), 0, 1e-4f);
    EXPECT_NEAR(walker.transform().position().y, 0, 1e-4f);
    // With no destination set, the agent reports its own position as one.
    EXPECT_EQ(walker.destination(), walker.transform().position());
    run(game, 1);
    EXPECT_NEAR(flatDistance(walker.transform().position(), {5, 0, 6}), 0, 1e-3f) << "no old destination";
    EXPECT_TRUE(other.isOnNavMesh());
}

TEST(NavAgentCrowd, AFreedSlotGoesToAWaitingAgent) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    NavBuildSettings two;
    // Two slots for three agents, so the last one spawned has to wait.
    two.maxAgents = 2;
    ASSERT_TRUE(nav.build(walledFloor(), two).ok);
    NavAgent& a = spawnAgent(game, {-3, 0, -5});
    spawnAgent(game, {0, 0, -5});
    NavAgent& waiting = spawnAgent(game, {3, 0, -5});
    // Given while the agent has no slot, and never repeated: the walk at the end shows that the
    // order was kept.
    waiting.setDestination({3, 0, -9});
    EXPECT_EQ(nav.agentCount(), 2);
    EXPECT_FALSE(waiting.isOnNavMesh());
    run(game, 1);
    EXPECT_NEAR(flatDistance(waiting.transform().position(), {3, 0, -5}), 0, 1e-5f);

    a.setEnabled(false);
    // Long enough to be given the freed slot and cover the 4 units to the destination.
    run(game, 4);
    EXPECT_TRUE(waiting.isOnNavMesh());
    EXPECT_LE(math::distance(waiting.transform().position(), waiting.destination()), 0.3f);
}

TEST_F(WalledLevel, StopHaltsAtOnceUntilResume) {
    NavAgent& agent = spawnAgent(game, {-8, 0, -5});
    agent.setDestination({8, 0, -5});
    run(game, 1);
    // Makes sure that the agent is at a good pace, as halting one that barely moves would prove
    // little.
    ASSERT_GT(glm::length(agent.velocity()), 3.0f);

    agent.stop();
    EXPECT_TRUE(agent.isStopped());
    const Vec3 heldAt = agent.transform().position();
    game.step(kDt);
    EXPECT_LT(math::distance(agent.transform().position(), heldAt), 1e-3f) << "no braking distance";
    agent.setDestination({8, 0, -8});  // remembered, not walked to
    run(game, 2);
    EXPECT_LT(math::distance(agent.transform().position(), heldAt), 1e-3f);
    // The new destination can be read back while the agent is stopped, and resume makes it walk
    // there rather than to the first one.
    EXPECT_NEAR(agent.destination().z, -8, 1e-4f);

    agent.resume();
    EXPECT_FALSE(agent.isStopped());
    run(game, 6);
    EXPECT_LE(math::distance(agent.transform().position(), {8, 0, -8}), 0.3f);
}

TEST_F(WalledLevel, ADestinationWhereItStandsHaltsItAtOnce) {
    // How a caught character is stopped: its destination becomes its own position.
    NavAgent& agent = spawnAgent(game, {-8, 0, -5});
    agent.setDestination({8, 0, -5});
    run(game, 1);
    const Vec3 here = agent.transform().position();
    // Unlike stop, this leaves the agent free to move: it stays because it has already arrived.
    agent.setDestination(here);
    run(game, 1);
    EXPECT_LT(math::distance(agent.transform().position(), here), 0.01f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    EXPECT_LT(math::distance(agent.destination(), here), 1e-4f);
}

TEST_F(WalledLevel, StopsAtItsStoppingDistance) {
    NavAgent& agent = spawnAgent(game, {-8, 0, -5});
    agent.setStoppingDistance(2);
    agent.setDestination({8, 0, -5});
    run(game, 8);
    EXPECT_LE(agent.remainingDistance(), 2.0f);
    // Bounded from below as well, so that an agent that slides on well past its stopping distance
    // fails.
    EXPECT_GT(agent.remainingDistance(), 1.8f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

TEST_F(WalledLevel, NothingMovesAtTimeScaleZero) {
    NavAgent& agent = spawnAgent(game, {-8, 0, -5});
    agent.setDestination({8, 0, -5});
    run(game, 0.5f);
    // Frames go on being stepped at scale zero, so the position may not drift at all. The
    // destination survives the pause and the walk continues afterwards.
    game.time().timeScale = 0;
    const Vec3 heldAt = agent.transform().position();
    run(game, 2);
    EXPECT_EQ(agent.transform().position(), heldAt);
    game.time().timeScale = 1;
    run(game, 0.5f);
    EXPECT_GT(math::distance(agent.transform().position(), heldAt), 1.0f);
}

TEST_F(WalledLevel, MovingTheObjectByHandWarpsTheAgent) {
    NavAgent& agent = spawnAgent(game, {-8, 0, -5});
    agent.setDestination({8, 0, -5});
    run(game, 1);

    agent.transform().setPosition({6, 0, -8});  // by hand
    game.step(kDt);
    // The tolerance leaves room for the walking done within this one step.
    EXPECT_LT(flatDistance(agent.transform().position(), {6, 0, -8}), 0.1f) << "walks on from where it was put";
    run(game, 4);
    EXPECT_LE(math::distance(agent.transform().position(), {8, 0, -5}), 0.3f) << "keeps its destination";

    ASSERT_TRUE(agent.warp({-5, 3, 5}));  // above the floor, beyond the wall
    EXPECT_NEAR(agent.transform().position().y, 0, 1e-4f);
    EXPECT_NEAR(flatDistance(agent.transform().position(), {-5, 0, 5}), 0, 1e-4f);
    // The warp keeps the destination too, so the distance left is that from the new place.
    EXPECT_GT(agent.remainingDistance(), 15.0f) << "back round the wall";
}

TEST(NavAgentLifecycle, AgentsMadeBeforeTheMeshJoinWhenItIsBuilt) {
    Game game(quietOptions());
    NavAgent& agent = spawnAgent(game, {-3, 0, -5});
    // Accepted although there is no mesh to snap to yet; compare the refusal that a disabled agent
    // gives.
    EXPECT_TRUE(agent.setDestination({-3, 0, -9}));  // followed once the mesh exists
    run(game, 1);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), (Vec3{-3, 0, -5}));

    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(walledFloor()).ok);
    // The build itself takes in the waiting agents, so no step is needed before this holds.
    EXPECT_TRUE(agent.isOnNavMesh());
    run(game, 3);
    EXPECT_LE(math::distance(agent.transform().position(), {-3, 0, -9}), 0.3f);
}

TEST(NavAgentLifecycle, RebuildingTheMeshLeavesNoStaleAgents) {
    Game game(quietOptions());
    auto& nav = game.slot<NavigationWorld>();
    ASSERT_TRUE(nav.build(walledFloor()).ok);
    NavAgent& kept = spawnAgent(game, {-3, 0, -5});
    NavAgent& gone = spawnAgent(game, {3, 0, -5});
    kept.setDestination({0, 0, 5});
    gone.setDestination({0, 0, 5});
    run(game, 0.5f);
    EXPECT_EQ(nav.agentCount(), 2);

    // A level reload: the old level's character is destroyed, the new level has no wall.
    gone.object().destroy();
    NavBuildInput open;
    open.boxes.push_back(floorBox(-10, -10, 10, 10));
    ASSERT_TRUE(nav.build(open).ok);
    game.step(kDt);
    EXPECT_EQ(nav.agentCount(), 1);
    // The registered count includes agents without a slot, so it shows that the destroyed one is
    // not merely waiting.
    EXPECT_EQ(nav.registeredAgentCount(), 1);
    // The straight line from (-3, -5) to (0, 5) is about 10.4 long, and part of it has been walked
    // already. A path still going round the old wall would be longer.
    EXPECT_LT(kept.remainingDistance(), 11.0f) << "the new mesh has a straight way";
    run(game, 4);
    EXPECT_LE(math::distance(kept.transform().position(), {0, 0, 5}), 0.3f);

    // Without a mesh agents wait; a new one takes them back.
    nav.clear();
    // Clearing takes the slot away but not the agent, which joins again at the next build without
    // being asked.
    EXPECT_EQ(nav.agentCount(), 0);
    EXPECT_FALSE(kept.isOnNavMesh());
    ASSERT_TRUE(nav.build(walledFloor()).ok);
    EXPECT_EQ(nav.agentCount(), 1);
}

TEST(NavAgentLifecycle, ACopyKeepsTheTuningAndStartsAfresh) {
    Game game(quietOptions());
    ASSERT_TRUE(game.slot<NavigationWorld>().build(walledFloor()).ok);
    auto templ = game.createTemplate("hider");
    // Added to a template, so this agent never starts and takes no slot; only the copy is counted
    // at the end.
    NavAgent& original = templ->addComponent<NavAgent>();
    original.setSpeed(5);
    original.setStoppingDistance(0.5f);
    templ->transform().setPosition({-3, 0, -5});
    SceneObject& copy = game.instantiate(*templ);
    NavAgent* agent = copy.getComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed(), 5);
    EXPECT_EQ(agent->stoppingDistance(), 0.5f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(original.isOnNavMesh());
    EXPECT_EQ(game.slot<NavigationWorld>().agentCount(), 1);
}

// A crowd agent standing still with no one near sits out the crowd's steps; the crowd must
// still see it, push it, and wake it.
TEST_F(WalledLevel, AStandingAgentIsSteeredRoundAndPushedAndWalksWhenTold) {
    NavAgent& stander = spawnAgent(game, {0, 0, -5}, "stander");
    NavAgent& walker = spawnAgent(game, {-8, 0, -5});
    run(game, 1);  // long enough to be at rest
    const Vec3 stands = stander.transform().position();
    walker.setDestination({8, 0, -5});
    // Larger than any distance between two points of this floor, so the first frame replaces it.
    float nearest = 100;
    for (int f = 0; f < 8 * 60; ++f) {
        game.step(kDt);
        nearest = std::min(nearest, flatDistance(walker.transform().position(), stands));
    }
    // The direct way from x = -8 to x = 8 at z = -5 runs right through the stander at (0, 0, -5).
    // Without steering the nearest distance would be close to 0.
    EXPECT_GT(nearest, 0.5f) << "the walker steers round the standing agent";
    EXPECT_LE(math::distance(walker.transform().position(), {8, 0, -5}), 0.3f);
    EXPECT_LT(flatDistance(stander.transform().position(), stands), 0.3f);

    // A walker put where it overlaps the other pushes it aside.
    run(game, 1);
    const Vec3 before = stander.transform().position();
    // The two centres are only 0.3 apart, far closer than the walker came on its own.
    ASSERT_TRUE(walker.warp(before + Vec3{0.3f, 0, 0}));
    run(game, 0.5f);
    EXPECT_GT(flatDistance(stander.transform().position(), before), 0.1f) << "pushed";

    // The order reaches an agent that has mostly stood idle, so it has to wake and walk without
    // further help.
    stander.setDestination({-8, 0, -8});
    run(game, 6);
    EXPECT_LE(math::distance(stander.transform().position(), {-8, 0, -8}), 0.3f) << "walks when told";
}

// Several agents of different speeds crossing each other's ways round obstacles, with new
// destinations on the way; every position of every frame.
std::vector<Vec3> crowdRun() {
    Game game(quietOptions());
    NavBuildInput in = walledFloor();
    in.boxes.push_back(obstacleBox(-3, 3, -1, 5));
    in.cylinders.push_back({{3, 1, -4}, 0.8f, 2, NavSurface::Obstacle});
    if (!game.slot<NavigationWorld>().build(in).ok) return {};
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        // Starts are 3 apart from x = -8 to 7, even agents at z = -7 and odd ones at z = 7.
        // Targets are the mirrored points on the other side: agent 0 goes from (-8, -7) to (8, 7),
        // agent 5 from (7, 7) to (-7, -7). All the ways therefore cross near the middle, at speeds
        // from 2.5 to 4.5.
        NavAgent& a = spawnAgent(game, {-8.0f + 3.0f * static_cast<float>(i), 0, i % 2 ? 7.0f : -7.0f});
        a.setSpeed(2.5f + 0.4f * static_cast<float>(i));
        a.setDestination({8.0f - 3.0f * static_cast<float>(i), 0, i % 2 ? -7.0f : 7.0f});
        agents.push_back(&a);
    }
    // Laid out frame by frame with the six agents in order, so agent i in frame f is at index 6 *
    // f + i, and 600 frames give 3600 entries.
    std::vector<Vec3> trace;
    for (int f = 0; f < 600; ++f) {
        // Orders are tied to frame numbers, so both runs get them at exactly the same point.
        if (f == 200) agents[2]->setDestination({9, 0, -9});
        if (f == 300) agents[4]->stop();
        if (f == 400) agents[4]->resume();
        game.step(kDt);
        for (NavAgent* a : agents)
            trace.push_back(a->transform().position());
    }
    return trace;
}

TEST(NavAgentDeterminism, IdenticalRunsGiveIdenticalPositions) {
    const std::vector<Vec3> first = crowdRun();
    const std::vector<Vec3> second = crowdRun();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes and not values within a tolerance: even the smallest difference in rounding
    // between the runs counts as a failure.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
    // The run does something: every agent ends far from where it started.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_GT(math::distance(first[i], first[first.size() - 6 + i]), 5.0f);
}

}  // namespace
