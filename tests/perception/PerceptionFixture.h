#pragma once
// A flat ground with the match manager, and hiders and seekers copied from the game's
// character templates with their cones and look-outs (see PerceptionRig.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PerceptionRig.h"
#include "core/MatchManager.h"
#include "levels/LevelSetup.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/QuietOptions.h"
#include "support/Tuning.h"

struct PerceptionFixture : ::testing::Test {
    static platform::GameOptions quiet() { return testsupport::quiet(); }
    static constexpr float kDt = 1.0f / 60.0f;

    std::unique_ptr<platform::Game> game = std::make_unique<platform::Game>(quiet());
    MatchManager* gm = nullptr;
    std::unique_ptr<platform::SceneObject> hiderTemplate;
    /// SetUp opens a match, in which a hider a capture cone sees is caught; without one the
    /// hiders stay where each case puts them.
    bool capturesOn = true;

    void SetUp() override {
        platform::Game& g = *game;
        gm = &g.createObject("GameManager").addComponent<MatchManager>();
        if (capturesOn) gm->openMatch();
        rig::box(g, {0, -0.1f, 0}, {60, 0.2f, 60}, platform::layers::Default);
        hiderTemplate = rig::hider(g);
    }

    /// The forward cone's reach, as the level sets it.
    void setConeRange(float range) {
        testsupport::tune(*gm, [range](MatchTuning& t) { t.pursuitConeRange = range; });
    }
    /// A hider standing at `at` facing `yaw`; the player's when `player` (marked before its
    /// first frame, as the level set-up does).
    Character& placeHider(platform::Vec3 at, bool player = false, float yaw = 0) {
        platform::SceneObject& o = game->instantiate(*hiderTemplate);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        auto& c = *o.getComponent<Character>();
        c.isPlayer = player;
        return c;
    }
    /// A seeker standing at `at` facing `yaw`, its cones switched on.
    Character& placeSeeker(platform::Vec3 at, float yaw = 0, bool blue = true, const rig::SeekerCones& cones = {}) {
        const auto t = rig::seeker(*game, blue, cones);
        platform::SceneObject& o = game->instantiate(*t);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        auto& c = *o.getComponent<Character>();
        c.switchConesOn();
        return c;
    }
    static VisionCone& coneOf(const Character& seeker) { return *seeker.seekerCones->getComponent<VisionCone>(); }
    static PursuitCone& forwardOf(const Character& seeker) { return *seeker.seekerCones->getComponent<PursuitCone>(); }
    static HiderLookout& lookOutOf(const Character& hider) {
        return *hider.object().find("FieldOfView")->getComponent<HiderLookout>();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            game->step(kDt);
    }
    void run(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f)); }

    static bool holds(const std::vector<platform::Ref<platform::Transform>>& list, const Character& c) {
        return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.get() == &c.transform(); });
    }
    /// A point `distance` from `origin` on the ground, `degrees` off +z (positive towards +x).
    static platform::Vec3 bearing(platform::Vec3 origin, float degrees, float distance) {
        const float a = degrees * platform::kDegToRad;
        return origin + platform::Vec3{std::sin(a) * distance, 0, std::cos(a) * distance};
    }
};
