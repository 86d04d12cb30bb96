// The sight test the three perception components share: the same scene gives the capture
// cone, the forward cone and the hider's look-out the same answer.

#include <cmath>

#include "PerceptionFixture.h"
#include "perception/SightTest.h"

using platform::Vec3;

namespace {

struct SightTestTest : PerceptionFixture {
    VisionCone* cone = nullptr;
    PursuitCone* forward = nullptr;
    HiderLookout* lookOut = nullptr;
    Character* target = nullptr;

    SightTestTest() { capturesOn = false; }  // seen, not caught: the hider stays where each case puts it

    /// One viewer on the ground facing +z with all three components, the same reach (6), the
    /// same masks and the same aim height (1); a far seeker owns them, out of play.
    void buildViewer() {
        Character& owner = placeSeeker({20, 0, 20});
        owner.seekerCones->setActive(false);
        platform::SceneObject& viewer = game->createObject("Viewer");
        viewer.transform().setPosition({0, 0.05f, 0});
        cone = &viewer.addComponent<VisionCone>();
        cone->visionRange = 6;
        cone->obstacleMask = rig::kSightObstacles;
        cone->visionMask = rig::kHiders;
        forward = &viewer.addComponent<PursuitCone>();
        forward->obstacleMask = rig::kSightObstacles;
        forward->visionMask = rig::kHiders;
        forward->seeker = &owner;
        lookOut = &viewer.addComponent<HiderLookout>();
        lookOut->viewRadius = 6;
        lookOut->obstacleMask = rig::kSightObstacles;
        lookOut->fleeFromMask = rig::kHiders;
        lookOut->aimHeight = 1.0f;
        lookOut->hider = &owner;
        cone->seeker = &owner;
        setConeRange(6);
        target = &placeHider({30, 0, -30});
        setAngle(30);
        step();
    }
    void setAngle(float full) {
        cone->visionAngle = full;
        forward->visionAngle = full;
        lookOut->viewAngle = full;
    }
    /// What each component sees once the look-out has searched again.
    void expectSeen(bool seen) {
        run(0.25f);
        EXPECT_EQ(holds(cone->visibleTargets, *target), seen) << "capture cone";
        EXPECT_EQ(holds(forward->visibleTargets, *target), seen) << "forward cone";
        EXPECT_EQ(holds(lookOut->visibleTargets, *target), seen) << "look-out";
    }
};

TEST_F(SightTestTest, AllThreeComponentsSeeTheSameHiders) {
    buildViewer();
    enum class Block { None, SightWall, GroundBox };
    struct Case {
        const char* name;
        float angle;    // full [degrees]
        float bearing;  // off +z, positive towards +x [degrees]
        float distance;
        Block block;
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", 30, 0, 4, Block::None, true},
        {"close in front, under the drawn fan", 30, 0, 1.2f, Block::None, true},
        {"just inside the half angle", 30, 14.5f, 4, Block::None, true},
        {"just outside the half angle", 30, 15.5f, 4, Block::None, false},
        {"45 degrees: past the drawn rim (22) but inside 22.5", 45, 22.2f, 4, Block::None, true},
        {"45 degrees, on the other side", 45, -22.2f, 4, Block::None, true},
        {"45 degrees: beyond 22.5", 45, 22.8f, 4, Block::None, false},
        {"behind a sight obstacle", 30, 0, 4, Block::SightWall, false},
        {"behind a box off the obstacle mask", 30, 0, 4, Block::GroundBox, true},
        {"its body reaches into the radius", 30, 0, 6.2f, Block::None, true},
        {"beyond the radius", 30, 0, 6.4f, Block::None, false},
        {"behind the viewer", 30, 180, 3, Block::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAngle(c.angle);
        platform::SceneObject* wall = nullptr;
        if (c.block != Block::None)
            wall = &rig::box(*game, {0, 1, 2}, {2, 2, 0.3f},
                             c.block == Block::SightWall ? platform::layers::SightObstacle : platform::layers::Default);
        target->transform().setPosition(bearing({0, 0, 0}, c.bearing, c.distance));
        expectSeen(c.seen);
        if (wall) wall->destroy();
    }
}

TEST_F(SightTestTest, AHiderExactlyAtHalfTheAngleIsNotSeen) {
    buildViewer();
    const Vec3 at = bearing({0, 0, 0}, 20, 4);
    target->transform().setPosition(at);
    // The half angle as the test measures it from this viewer, to the last bit.
    const float half = platform::math::angle({0, 0, 1}, {at.x, 0, at.z});
    ASSERT_NEAR(half, 20, 1e-3f);
    setAngle(2 * half);
    expectSeen(false);
    setAngle(2 * std::nextafter(half, 180.0f));
    expectSeen(true);
}

TEST(SightTestSector, IsMeasuredInTheViewersGroundPlane) {
    struct Case {
        const char* name;
        Vec3 forward, up, direction;
        float angle;
        bool inside;
    };
    const Case cases[] = {
        {"steeply up but straight ahead", {0, 0, 1}, {0, 1, 0}, {0, 5, 1}, 30, true},
        {"straight up has no bearing", {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, 30, false},
        {"to the side", {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, 60, false},
        {"to the side, wide cone", {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, 100, true},
        {"a viewer on its side measures in its own plane", {0, 0, 1}, {1, 0, 0}, {3, 0, 1}, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SightTest::inSector(c.forward, c.up, c.direction, c.angle), c.inside);
    }
}

}  // namespace
