/*
 * Fixes the geometric conventions of the maths helpers and the transforms built on them: rotation
 * signs and order, angle ranges, blending, parent chains and pose versions. Expected values are
 * worked out by hand and compared within a small tolerance, since the results pass through
 * floating-point rotations. The later tests build object chains in a Game, so that local values
 * are combined through several parents.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestSupport.h"
#include "platform/core/Math.h"

using namespace platform;

namespace {

// Compares per component with an absolute tolerance; the label names the failing table row.
void expectNear(Vec3 a, Vec3 b, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The conventions every part of the game leans on, as one table.
TEST(Maths, ConventionsTable) {
    struct Case {
        const char* what;
        Vec3 euler;  // (pitch, yaw, roll) degrees
        Vec3 input;  // direction rotated by the euler rotation
        Vec3 expect;
    };
    // The combined row tells the orders apart. Pitch 90 turns +z to -y, and yaw then leaves -y
    // alone. With yaw first, +z would become +x, which pitch does not move.
    const Case cases[] = {
        {"yaw +90 turns +z into +x", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"yaw -90 turns +z into -x", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"positive pitch looks down", {30, 0, 0}, {0, 0, 1}, {0, -0.5f, 0.8660254f}},
        {"roll +90 turns +x into +y", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"pitch after roll, yaw last", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {"yaw 180 faces back", {0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
    };
    for (const Case& c : cases)
        expectNear(math::euler(c.euler) * c.input, c.expect, c.what);
}

TEST(Maths, EulerAnglesRoundTrip) {
    const Vec3 samples[] = {{10, 20, 30}, {0, 359, 0}, {-45, 10, 5}, {80, 200, 350}, {0, 0, 0}};
    for (const Vec3& e : samples) {
        const Quat q = math::euler(e);
        // Compared as rotations, not as numbers, because different angles can describe the same
        // one: a pitch of -45 reads back as 315.
        const Quat back = math::euler(math::eulerAngles(q));
        EXPECT_LT(math::angle(q, back), 1e-2f) << e.x << "," << e.y << "," << e.z;
        const Vec3 read = math::eulerAngles(q);
        // Angles are read in the range from 0 up to but excluding 360, so -90 comes back as 270.
        // Code that compares them with negative limits must convert first.
        for (float a : {read.x, read.y, read.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
    EXPECT_NEAR(math::eulerAngles(math::euler({0, -90, 0})).y, 270.0f, 1e-3f);
}

TEST(Maths, LookRotateAngleBlend) {
    expectNear(math::lookRotation({1, 0, 0}) * Vec3{0, 0, 1}, {1, 0, 0}, "look along +x");
    expectNear(math::eulerAngles(math::lookRotation({1, 0, 0})), {0, 90, 0}, "look along +x is yaw 90");
    // Up must be perpendicular to the forward direction. For (0, -1, 1) that tilts it to (0, 1,
    // 1), divided by its length, the root of 2.
    expectNear(math::lookRotation({0, -1, 1}) * Vec3{0, 1, 0}, Vec3{0, 1, 1} / std::sqrt(2.0f), "up stays up-ish");
    expectNear(math::lookRotation({0, 0, 0}) * Vec3{0, 0, 1}, {0, 0, 1}, "zero forward is identity");

    const Quat from = math::euler({0, 0, 0}), to = math::euler({0, 90, 0});
    EXPECT_NEAR(math::angle(math::rotateTowards(from, to, 30), from), 30.0f, 1e-3f);
    // The limit of 500 exceeds the 90 degrees left, so the result stops at the target.
    EXPECT_NEAR(math::angle(math::rotateTowards(from, to, 500), to), 0.0f, 1e-3f) << "no overshoot";

    // Neither input needs unit length: (1, 0, 1) still gives 45 degrees.
    EXPECT_NEAR(math::angle(Vec3{0, 0, 1}, Vec3{1, 0, 1}), 45.0f, 1e-4f);
    EXPECT_NEAR(math::angle(Vec3{0, 0, 1}, Vec3{0, 0, -3}), 180.0f, 1e-3f);
    // A zero vector has no direction; the answer is exactly 0 and not NaN.
    EXPECT_EQ(math::angle(Vec3{0, 0, 0}, Vec3{0, 0, 1}), 0.0f);

    const Quat half = math::slerp(from, to, 0.5f);
    EXPECT_NEAR(glm::length(glm::vec4(half.x, half.y, half.z, half.w)), 1.0f, 1e-5f) << "normalised blend";
    EXPECT_NEAR(math::eulerAngles(half).y, 45.0f, 1e-3f);
    // A t of 7 is treated as 1 and does not carry the turn on past the target.
    expectNear(math::eulerAngles(math::slerp(from, to, 7.0f)), {0, 90, 0}, "blend clamps t");

    // Ties go to the even neighbour: 22.5 falls to 22 while 23.5 rises to 24.
    EXPECT_EQ(math::roundHalfEven(22.5f), 22.0f);
    EXPECT_EQ(math::roundHalfEven(15.0f), 15.0f);
    EXPECT_EQ(math::roundHalfEven(23.5f), 24.0f);
    EXPECT_TRUE(math::approximately({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(math::approximately({1, 2, 3}, {1, 2, 3.001f}));
}

TEST(Maths, PointAndDirectionTransformsThroughAParentChain) {
    Game game(coretest::quietOptions());
    SceneObject& a = game.createObject("a");
    SceneObject& b = game.createObject("b", &a);
    SceneObject& c = game.createObject("c", &b);
    a.transform().setLocalPosition({10, 0, 0});
    a.transform().setLocalEulerAngles({0, 90, 0});
    b.transform().setLocalPosition({0, 0, 2});  // 2 forward of a = +x in the world
    b.transform().setLocalScale({2, 2, 2});
    c.transform().setLocalPosition({0, 1, 1});

    expectNear(b.transform().position(), {12, 0, 0}, "b");
    // c's local (0, 1, 1) is doubled by b to (0, 2, 2), turned by a's yaw to (2, 2, 0) and added
    // to b's (12, 0, 0).
    expectNear(c.transform().position(), {14, 2, 0}, "c: scaled and turned by its parents");
    expectNear(c.transform().forward(), {1, 0, 0}, "c faces +x");
    expectNear(c.transform().right(), {0, 0, -1}, "right of +x is -z");
    expectNear(c.transform().transformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores position and scale");
    expectNear(c.transform().inverseTransformPoint(c.transform().transformPoint({1, 2, 3})), {1, 2, 3}, "round trip");
    // The w of 1 marks a point, so the matrix applies its translation too; with 0 it would be
    // treated as a direction.
    const Vec4 viaMatrix = c.transform().localToWorld() * Vec4{1, 0, 0, 1};
    expectNear(Vec3(viaMatrix), c.transform().transformPoint({1, 0, 0}), "matrix agrees");

    // The local position must be solved back through b's scale and a's turn and offset.
    c.transform().setPosition({0, 0, 0});
    expectNear(c.transform().position(), {0, 0, 0}, "world set through a scaled parent");
    c.transform().setRotation(math::euler({0, 0, 0}));
    expectNear(c.transform().forward(), {0, 0, 1}, "world rotation set through a turned parent");
    // lookAt takes a world point, not a direction. It faces -z here because c was just moved to
    // the origin.
    c.transform().lookAt({0, 0, -5});
    expectNear(c.transform().forward(), {0, 0, -1}, "look at");
}

TEST(Maths, PoseVersionMovesOnlyWhenAWorldPoseChanges) {
    Game game(coretest::quietOptions());
    SceneObject& a = game.createObject("a");
    SceneObject& b = game.createObject("b", &a);
    Transform& ta = a.transform();
    Transform& tb = b.transform();
    // The baseline that the \"same\" cases write again, so those writes change nothing.
    ta.setLocalPosition({1, 2, 3});
    ta.setLocalRotation(math::euler({0, 30, 0}));
    (void)tb.position();  // read: the next change must show
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases run in order on the same transform and their changes add up, so a row must be
    // judged against the state left by the rows before it.
    const Case cases[] = {
        {"same position",
         [&] {
             ta.setLocalPosition({1, 2, 3});
         },
         false},
        {"same rotation",
         [&] {
             ta.setLocalRotation(math::euler({0, 30, 0}));
         },
         false},
        {"same scale",
         [&] {
             ta.setLocalScale({1, 1, 1});
         },
         false},
        {"new position",
         [&] {
             ta.setLocalPosition({1, 2, 4});
         },
         true},
        {"new rotation",
         [&] {
             ta.setLocalRotation(math::euler({0, 31, 0}));
         },
         true},
        {"new scale",
         [&] {
             ta.setLocalScale({2, 1, 1});
         },
         true},
    };
    for (const Case& c : cases) {
        // Read from the child, which is not changed itself, so a difference proves that the
        // parent's change reached it.
        const auto before = tb.poseVersion();
        c.change();
        EXPECT_EQ(tb.poseVersion() != before, c.moves) << c.what << ": seen by the child";
        (void)tb.position();
    }
    // b has no offset of its own, so a's later turn and scale leave it at a's position.
    expectNear(tb.position(), {1, 2, 4}, "the child follows the last change");
}

}  // namespace
