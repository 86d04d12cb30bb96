// What the physics wrapper costs against bare Bullet calls, in the game's typical level: a 40 x
// 40 floor, 150 obstacle boxes and 10 character capsules.
//   Raycast/*        horizontal rays of up to 30 units, as sight and cone rays are
//   OverlapSphere/*  radius 6, as a seeker's look-around is
//   RaycastFan_Ours  61 rays of up to 12 units across a 90-degree cone, as a vision cone's rim
//   PhysicsStep_*    the physics phase with the characters walking: every pose read, then the
//                    trigger contacts of 10 puddles and of a capsule trigger on each character
// "Ours" is the call game code makes; "BareSameWorld" is Bullet's own call on the very world the
// wrapper keeps (level merged into one triangle mesh); "BarePerBox" is Bullet's call on a world
// of one btBoxShape per box, the default way to build it.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/Game.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBackend.h"

namespace {

using namespace platform;

// Level builds dir from a cosine and a sine, so it has unit length and can be multiplied straight
// by a distance.
struct Ray {
    Vec3 from, dir;
};

struct Level {
    struct Box {
        Vec3 centre, size;
    };
    std::vector<Box> boxes;
    std::vector<Vec3> capsules;  // feet
    std::vector<Ray> rays;
    std::vector<Vec3> probes;

    // One generator with a fixed seed feeds every draw in turn, so runs with the same standard
    // library get the same level. Adding, removing or reordering a draw shifts all the values
    // after it and makes earlier timings hard to compare.
    Level() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> pos(-19, 19), extent(0.3f, 3.0f), height(0.5f, 3.0f),
            angle(0, 6.2831853f), y(0.2f, 2.5f);
        // The floor is 1 thick and centred at -0.5, which puts its top at y = 0, where the boxes
        // and the capsules' feet stand.
        boxes.push_back({{0, -0.5f, 0}, {40, 1, 40}});
        for (int i = 0; i < 150; ++i) {
            const Vec3 size{extent(rng), height(rng), extent(rng)};
            boxes.push_back({{pos(rng), size.y * 0.5f, pos(rng)}, size});
        }
        for (int i = 0; i < 10; ++i)
            capsules.push_back({pos(rng), 0, pos(rng)});
        // The count is a power of two so that the benches can wrap their index with & 4095 instead
        // of a division. Change both together.
        for (int i = 0; i < 4096; ++i) {
            const float a = angle(rng);
            rays.push_back({{pos(rng), y(rng), pos(rng)}, {std::cos(a), 0, std::sin(a)}});
            probes.push_back({pos(rng), 1, pos(rng)});
        }
    }
};

// Built on first use and then shared, so the game's level and the per-box world are made from the
// same boxes and capsules and asked the same rays and probes.
const Level& level() {
    static const Level l;
    return l;
}

GameOptions quiet() {
    GameOptions o;
    o.logToConsole = false;
    return o;
}

/// The level as the game builds it.
struct GameLevel {
    Game game{quiet()};
    std::vector<SceneObject*> characters;
    GameLevel() {
        for (const auto& b : level().boxes) {
            SceneObject& o = game.createObject("box");
            o.transform().setPosition(b.centre);
            o.addComponent<BoxCollider>().size = b.size;
        }
        for (Vec3 feet : level().capsules) {
            SceneObject& o = game.createObject("character");
            o.setLayer(layers::FreeHider);
            o.transform().setPosition(feet);
            o.addComponent<CharacterMover>();
            characters.push_back(&o);
        }
        // One whole frame runs before any bench starts its loop, which keeps first-frame work out
        // of the timings.
        game.step(1.0f / 60.0f);
    }
    // The reference belongs to the game held here, so it must not outlive this GameLevel.
    btCollisionWorld& bullet() { return game.slot<PhysicsWorld>().backend().world(); }
};

/// The same level the default way: one Bullet object per box and per capsule.
struct PerBoxWorld {
    // The order of these members matters. The world keeps pointers to the dispatcher, broadphase
    // and configuration, so they are built before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    PerBoxWorld() {
        // Bullet stores only raw pointers to the shape and the object. The two vectors own them,
        // and since each lives on the heap, its address stays good when a vector grows.
        auto add = [&](std::unique_ptr<btCollisionShape> shape, Vec3 at) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            world.addCollisionObject(o.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(o));
        };
        // btBoxShape takes half extents: the 40 x 1 x 40 floor is passed as 20, 0.5, 20.
        for (const auto& b : level().boxes)
            add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), b.centre);
        // Bullet's capsule height leaves out the round ends: radius 0.5 and height 1 stand 2 tall,
        // so the centre goes 1 above the feet.
        for (Vec3 feet : level().capsules)
            add(std::make_unique<btCapsuleShape>(0.5f, 1.0f), feet + Vec3{0, 1, 0});
        world.updateAabbs();
    }
    // The objects are declared after the world and so would be freed first. Taking them out here
    // keeps the world from holding pointers to freed objects when its own destructor runs.
    ~PerBoxWorld() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

constexpr float kRayLength = 30;
constexpr float kRadius = 6;

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

void Raycast_Ours(benchmark::State& state) {
    GameLevel l;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = level().rays[i++ & 4095];
        RaycastHit hit = Physics::Raycast(l.game, r.from, r.dir, kRayLength);
        hits += hit.hit;
        benchmark::DoNotOptimize(hit);
    }
    // Here i equals the number of rays cast. The bare versions walk the same rays in the same
    // order, so over equal iterations the percentages can be compared to see whether the worlds
    // answer alike.
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}

template <class World> void bareRays(benchmark::State& state, btCollisionWorld& world) {
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = level().rays[i++ & 4095];
        // Bullet wants two end points rather than a direction and a length, so the far end is
        // worked out inside the timed loop, as part of the bare call's cost.
        const btVector3 from = bt(r.from), to = bt(r.from + r.dir * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
}

void Raycast_BareSameWorld(benchmark::State& state) {
    GameLevel l;
    bareRays<GameLevel>(state, l.bullet());
}

void Raycast_BarePerBox(benchmark::State& state) {
    PerBoxWorld w;
    bareRays<PerBoxWorld>(state, w.world);
}

void OverlapSphere_Ours(benchmark::State& state) {
    GameLevel l;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // The returned list is built and freed within each iteration, so its handling counts
        // towards the wrapper's time.
        auto list = Physics::OverlapSphere(l.game, level().probes[i++ & 4095], kRadius);
        found += list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
}

// Bullet calls this once per contact point, and one object can give several. Comparing with the
// last object seen avoids a set, but counts objects rightly only while the points of one object
// arrive together: A, A, B gives 2, whereas A, B, A would give 3.
struct CountContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* last = nullptr;
    int objects = 0;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance means the surfaces are still apart, so such a point is not an
        // overlap.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other = b->getCollisionObject();
        if (other != last) ++objects, last = other;
        (void)a;
        return 0;
    }
};

// The probe is never added to the world; it is only moved and tested against what is there. This
// runs Bullet's narrow phase on the real shapes, so it costs more than the bounds test below but
// gives contacts rather than candidates.
void OverlapSphere_BareContactTestPerBox(benchmark::State& state) {
    PerBoxWorld w;
    btSphereShape sphere(kRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(level().probes[i++ & 4095])));
        CountContacts cb;
        w.world.contactTest(&probe, cb);
        found += static_cast<std::size_t>(cb.objects);
        benchmark::DoNotOptimize(cb.objects);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
}

struct CountProxies : btBroadphaseAabbCallback {
    int n = 0;
    bool process(const btBroadphaseProxy*) override {
        ++n;
        return true;
    }
};

// Only bounding boxes are compared, with a cube of side 12 around the probe, so the count can
// exceed the true overlaps. A small object offset by 5 in both x and z lies in the cube, though it
// is about 7.07 away, beyond the radius of 6.
void OverlapSphere_BareAabbTestPerBox(benchmark::State& state) {
    PerBoxWorld w;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const Vec3 c = level().probes[i++ & 4095];
        CountProxies cb;
        w.world.getBroadphase()->aabbTest(bt(c - Vec3(kRadius)), bt(c + Vec3(kRadius)), cb);
        found += static_cast<std::size_t>(cb.n);
        benchmark::DoNotOptimize(cb.n);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
}

void RaycastFan_Ours(benchmark::State& state) {
    GameLevel l;
    std::vector<Vec3> dirs;
    // Sixty-one rays leave 60 equal gaps of 1.5 degrees: i = 0 gives -45 degrees, i = 30 straight
    // ahead along +z, and i = 60 gives +45.
    for (int i = 0; i < 61; ++i) {
        const float a = (static_cast<float>(i) / 60.0f - 0.5f) * 1.5707963f;
        dirs.push_back({std::sin(a), 0, std::cos(a)});
    }
    // One slot per direction, allocated once and overwritten by each fan, so this buffer adds
    // nothing to the loop.
    std::vector<RaycastHit> hits(dirs.size());
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const Ray& r = level().rays[i++ & 4095];
        // The ray directions are horizontal, so they are never parallel to the up vector and the
        // rotation is well defined. Turning the fan and allocating its turned copy happen inside
        // the loop and are timed with the casts.
        const Quat turn = math::lookRotation(r.dir, {0, 1, 0});
        std::vector<Vec3> turned(dirs.size());
        for (std::size_t k = 0; k < dirs.size(); ++k)
            turned[k] = turn * dirs[k];
        Physics::RaycastFan(l.game, r.from, turned, 12, kAllLayers, hits);
        for (const RaycastHit& h : hits)
            found += h.hit;
        benchmark::DoNotOptimize(hits.data());
    }
    // This is the mean number of rays that hit per fan, from 0 to 61, not a percentage as in the
    // single-ray benches.
    state.counters["hits"] = static_cast<double>(found) / static_cast<double>(i);
}

void PhysicsStep_Triggers(benchmark::State& state) {
    GameLevel l;
    // A separate generator places the puddles, so changing them leaves the shared level as it was.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-19, 19);
    for (int i = 0; i < 10; ++i) {
        SceneObject& puddle = l.game.createObject("puddle");
        puddle.setLayer(layers::Trigger);
        puddle.transform().setPosition({pos(rng), 0.1f, pos(rng)});
        auto& box = puddle.addComponent<BoxCollider>();
        box.size = {2, 0.2f, 2};
        box.isTrigger = true;
    }
    std::vector<Transform*> walkers;
    for (SceneObject* o : l.characters) {
        // As a child of the character, the zone follows it: moving the walker's transform below
        // also moves this trigger.
        SceneObject& zone = l.game.createObject("zone", o);
        zone.setLayer(o->layer());
        zone.transform().setLocalPosition({0, 1, 0});
        auto& capsule = zone.addComponent<CapsuleCollider>();
        capsule.radius = 1.0f;
        capsule.height = 2.5f;
        capsule.isTrigger = true;
        walkers.push_back(&o->transform());
    }
    PhysicsWorld& world = l.game.slot<PhysicsWorld>();
    // The first step over the newly added triggers is done here, before timing starts.
    world.step();
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(++frame) * (1.0f / 60.0f);
        // A step of 0.05 at 60 frames a second is 3 m/s. The heading turns one radian per second,
        // so each walker circles with a radius of about 3 m and stays near its start however long
        // the bench runs. Adding k sets neighbours one radian apart.
        for (std::size_t k = 0; k < walkers.size(); ++k)  // round and round, 3 m/s
            walkers[k]->translate(Vec3{std::cos(t + static_cast<float>(k)), 0, std::sin(t + static_cast<float>(k))} *
                                  0.05f);
        // Only the physics world is stepped, not the game, so the other phases of a frame stay out
        // of the figure.
        world.step();
    }
    state.counters["walkers"] = static_cast<double>(walkers.size());
}

}  // namespace

BENCHMARK(Raycast_Ours);
BENCHMARK(Raycast_BareSameWorld);
BENCHMARK(Raycast_BarePerBox);
BENCHMARK(OverlapSphere_Ours);
BENCHMARK(OverlapSphere_BareContactTestPerBox);
BENCHMARK(OverlapSphere_BareAabbTestPerBox);
BENCHMARK(RaycastFan_Ours);
BENCHMARK(PhysicsStep_Triggers);

BENCHMARK_MAIN();
