#pragma once
// A seeker's capture cone: a flat fan drawn on the ground in front of the seeker, clipped
// every frame where walls cut it, and the only place where captures start. Every frame:
//
//   1. clipFan: one ray per rim angle against obstacleMask; a rim vertex whose ray
//      hits a wall moves in to the hit, the others stay at visionRange. Only for the
//      drawing: a headless game (every simulated match) skips it, and sees the same;
//   2. FindVisibleTargets: the shared sight test (SightTest.h) over visionMask, then every
//      hider of the match is marked in or out of sight, and each one this cone sees is handed
//      to its capture with this cone's seeker (capture, which ignores repeats).
//
// The fan is a triangle fan in the cone object's local x-z plane, opening along +z: vertex 0
// the apex, then the rim vertices in sweep order (from the +x side to the -x side); triangles
// (0, s + 1, s). Its triangles, normals and texture coordinates are set once by buildFan;
// later frames only move the vertices.
//
// Angle sweep, shared by the mesh and the clipping: h = visionAngle / 2 rounded half to even;
// step = visionAngle / precision, at most h and never below 0.01 degrees; angles from -h
// while <= h, accumulated in single precision. So 30 degrees at precision 60 gives 61 rim
// angles from -15 to 15, and 45 degrees gives 59 from -22 to 21.5 (the drawn fan is not
// symmetric; the sight test still uses 22.5 degrees).
//
// With several seekers, a hider stays marked in sight (inCaptureCone) for the rest of a
// frame once any cone saw it in that frame, so a cone that runs later and does not see it
// cannot make it look unwatched to the rescue that the touch handling checks afterwards.
// Captures are handed over only while a match runs: once a result is decided, a cone that runs
// later in the same frame catches nobody more.

#include <memory>
#include <vector>

#include "platform/core/Game.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

class Character;

class VisionCone : public platform::Behaviour<VisionCone> {
public:
    static constexpr const char* kClassName = "VisionCone";
    /// The aim point of the sight test is a candidate's position raised by this [world units].
    static constexpr float kAimHeight = 1.0f;
    /// The finest sweep step [degrees].
    static constexpr float kMinStep = 0.01f;

    // ---- fields, as a seeker's template configures them ----
    float visionAngle = 30;  ///< full opening angle [degrees]
    float visionRange = 0;   ///< radius of the fan and of the sight test [world units]; set per template
    platform::LayerMask obstacleMask = platform::kAllLayers;         ///< layers that block sight and clip the fan
    platform::LayerMask visionMask = platform::kAllLayers;           ///< layers whose colliders may be seen
    std::shared_ptr<platform::Material> coneMaterial;                ///< the fan's look (see makeConeMaterial)
    int sortingOrder = 1;                                            ///< sorting order of the fan's renderer
    int precision = 60;                                              ///< angular steps across the cone
    platform::Ref<platform::MeshRenderer> renderer;                  ///< the fan's renderer, added on creation
    std::shared_ptr<platform::Mesh> mesh;                            ///< the fan, this cone's own
    std::vector<platform::Ref<platform::Transform>> visibleTargets;  ///< seen in the latest frame
    platform::Ref<Character> seeker;                                 ///< the seeker that owns the cone

    // ---- lifecycle ----
    /// Gives the cone object its renderer and the cone its own mesh.
    void onCreate() override;
    /// Builds the fan.
    void onStart() override;
    void update();

    // ---- operations ----
    /// Builds the fan at radius visionRange from the current angle and precision.
    void buildFan();
    /// Moves the rim vertices to radius `range`, or to the wall their ray hits first.
    void clipFan(float range);
    /// The sight test, then the capture hand-over.
    void seeAndCapture();

    /// The rim angles of the sweep [degrees], in order.
    static std::vector<float> sweepAngles(float visionAngle, int precision);
    /// The rim vertex of sweep angle `degrees` at `radius`, in the cone's local frame.
    static platform::Vec3 rimVertex(float degrees, float radius);
    /// A seeker's cone look: its colour, flat and see-through, drawn on both sides.
    static std::shared_ptr<platform::Material> makeConeMaterial(platform::Color seekerColour, float opacity = 0.35f);

    static const platform::OperationTable& operationTable();

private:
    void setUpRenderer();

    /// Unit rim directions of the sweep the fan was built from, and what it was built from.
    std::vector<platform::Vec3> rimDirections_;
    std::vector<platform::Vec3> rimVertices_;  // the per-frame vertex list, kept to reuse its storage
    std::vector<platform::Vec3> rimRays_;      // the rim directions in the world, this frame
    std::vector<platform::RaycastHit> rimHits_;
    float builtAngle_ = 0;
    int builtPrecision_ = 0;
    bool built_ = false;
};
