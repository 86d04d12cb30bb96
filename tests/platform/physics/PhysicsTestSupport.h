/*
 * Gives each test a fresh game, which it fills through box, sphere and character and moves on with
 * frame, keeping the returned objects to turn, move or switch off later.
 */
#pragma once
// A headless game with helpers to place colliders and step frames.

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Game.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/QuietOptions.h"

namespace physics_test {

using namespace platform;

inline platform::GameOptions quietOptions(std::uint64_t seed = 1) { return testsupport::quiet(seed); }

class PhysicsTest : public ::testing::Test {
protected:
    Game game{quietOptions()};

    PhysicsWorld& world() { return game.slot<PhysicsWorld>(); }

    SceneObject& box(Vec3 position, Vec3 size, int layer = layers::Default, std::string name = "box") {
        SceneObject& o = game.createObject(std::move(name));
        o.setLayer(layer);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    SceneObject& sphere(Vec3 position, float radius, int layer = layers::Default, std::string name = "sphere") {
        SceneObject& o = game.createObject(std::move(name));
        o.setLayer(layer);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().radius = radius;
        return o;
    }
    // The position is where the feet stand, while box and sphere are placed by their centre: a box
    // of height 2 resting on y 0 goes at y 1, a character at y 0.
    SceneObject& character(Vec3 feet, int layer = layers::Player, std::string name = "character") {
        SceneObject& o = game.createObject(std::move(name));
        o.setLayer(layer);
        o.transform().setPosition(feet);
        o.addComponent<CharacterMover>();
        return o;
    }
    // Steps at a fixed 60 frames a second, so results do not depend on the machine's speed:
    // frame(3) plays 0.05 seconds.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            game.step(1.0f / 60.0f);
    }
};

}  // namespace physics_test
