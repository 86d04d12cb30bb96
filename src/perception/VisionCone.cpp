#include "perception/VisionCone.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "perception/SightTest.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

using platform::Vec3;

namespace {

/// The hiders some capture cone has seen in the current frame.
struct ConeSightings {
    std::uint64_t frame = 0;
    std::vector<const Character*> seen;

    void beginFrame(std::uint64_t now) {
        if (frame == now) return;
        frame = now;
        seen.clear();
    }
    bool holds(const Character* c) const { return std::find(seen.begin(), seen.end(), c) != seen.end(); }
};

}  // namespace

const platform::OperationTable& VisionCone::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<VisionCone>({
        {"buildFan", &VisionCone::buildFan},
        {"clipFan", &VisionCone::clipFan},
        {"FindVisibleTargets", &VisionCone::seeAndCapture},
    });
    return table;
}

// ---- lifecycle -------------------------------------------------------------------------------

void VisionCone::onCreate() {
    // A cone copied from a live one shares its mesh until here: every cone clips its own.
    mesh = std::make_shared<platform::Mesh>("VisionCone");
    if (!renderer || &renderer->object() != &object()) renderer = &object().addComponent<platform::MeshRenderer>();
    setUpRenderer();
}

void VisionCone::onStart() {
    // Again, for a cone added to an object already shown and configured after that.
    setUpRenderer();
    buildFan();
}

void VisionCone::update() {
    // The fan is only ever drawn, and a headless game draws nothing: its cones see without it.
    if (!game().headless()) clipFan(visionRange);
    seeAndCapture();
}

// ---- operations ------------------------------------------------------------------------------

void VisionCone::buildFan() {
    if (!mesh) return;
    const std::vector<float> angles = sweepAngles(visionAngle, precision);
    rimDirections_.clear();
    std::vector<Vec3> vertices{Vec3{0}};
    for (float a : angles) {
        rimDirections_.push_back(rimVertex(a, 1.0f));
        vertices.push_back(rimVertex(a, visionRange));
    }
    std::vector<std::uint32_t> triangles;
    for (std::uint32_t s = 1; s < static_cast<std::uint32_t>(angles.size()); ++s) {
        triangles.push_back(0);
        triangles.push_back(s + 1);
        triangles.push_back(s);
    }
    const std::vector<Vec3> normals(vertices.size(), Vec3{0, 1, 0});
    const std::vector<platform::Vec2> uvs(vertices.size(), platform::Vec2{0});
    mesh->clear();
    mesh->setVertices(std::move(vertices));
    mesh->setTriangles(triangles);
    mesh->setNormals(normals);
    mesh->setUVs(uvs);
    mesh->recalculateBounds();
    builtAngle_ = visionAngle;
    builtPrecision_ = precision;
    built_ = true;
}

void VisionCone::clipFan(float range) {
    if (!mesh) return;
    // A sweep changed since the fan was built has another vertex count: build it anew.
    if (!built_ || builtAngle_ != visionAngle || builtPrecision_ != precision) buildFan();
    platform::Game& g = game();
    const platform::Transform& t = transform();
    const Vec3 origin = t.position();
    const platform::Quat rotation = t.rotation();
    const std::size_t n = rimDirections_.size();
    rimVertices_.resize(n + 1);
    rimVertices_[0] = Vec3{0};
    // All the rim's rays in one query: the walls near the cone are found once, not once a ray.
    rimRays_.resize(n);
    rimHits_.resize(n);
    const glm::mat3 turn = glm::mat3_cast(rotation);  // one matrix for the 61 rays, not a quaternion each
    for (std::size_t i = 0; i < n; ++i)
        rimRays_[i] = turn * rimDirections_[i];
    if (range > 0)
        platform::Physics::RaycastFan(g, origin, rimRays_, range, obstacleMask, rimHits_);
    else
        std::fill(rimHits_.begin(), rimHits_.end(), platform::RaycastHit{});
    Vec3 lo{0}, hi{0};  // the apex is a vertex too
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 v = rimDirections_[i] * (rimHits_[i] ? rimHits_[i].distance : std::max(range, 0.0f));
        rimVertices_[i + 1] = v;
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    mesh->setVertices(std::span<const Vec3>(rimVertices_));
    mesh->setBounds({(lo + hi) * 0.5f, (hi - lo) * 0.5f});
}

void VisionCone::seeAndCapture() {
    SightTest sight;
    sight.radius = visionRange;
    sight.angle = visionAngle;
    sight.candidates = visionMask;
    sight.obstacles = obstacleMask;
    sight.aimHeight = kAimHeight;
    sight.find(transform(), visibleTargets);

    MatchManager* gm = MatchManager::instance(game());
    if (!gm) return;
    ConeSightings& sightings = game().slot<ConeSightings>();
    sightings.beginFrame(game().time().frameCount);
    // By index with the count read anew: a capture may end the match while we walk the list.
    for (std::size_t i = 0; i < gm->hiders().size(); ++i) {
        Character* c = gm->hiders()[i].get();
        if (!c) continue;
        const platform::Transform* own = &c->transform();
        const bool seen = std::any_of(visibleTargets.begin(), visibleTargets.end(),
                                      [own](const platform::Ref<platform::Transform>& v) { return v.get() == own; });
        if (seen && !sightings.holds(c)) sightings.seen.push_back(c);
        c->inCaptureCone = sightings.holds(c);
        if (seen && gm->matchRunning()) c->capture(seeker.get());
    }
}

std::vector<float> VisionCone::sweepAngles(float visionAngle, int precision) {
    std::vector<float> angles;
    const float h = platform::math::roundHalfEven(visionAngle * 0.5f);
    float step = visionAngle / static_cast<float>(precision);
    // At most the half angle, and never below the finest step: a half angle of 0 (a cone
    // narrower than a degree) or a precision of 0 would otherwise leave a step of 0 or none.
    step = std::max(kMinStep, std::min(step, h));
    for (float a = -h; a <= h;) {
        angles.push_back(a);
        const float next = a + step;
        if (next == a) break;  // so far out that the step no longer moves the angle
        a = next;
    }
    return angles;
}

Vec3 VisionCone::rimVertex(float degrees, float radius) {
    const float theta = (degrees + 90.0f) * platform::kDegToRad;
    return {std::cos(theta) * radius, 0, std::sin(theta) * radius};
}

std::shared_ptr<platform::Material> VisionCone::makeConeMaterial(platform::Color seekerColour, float opacity) {
    seekerColour.a = opacity;
    auto m = platform::Material::makeTransparent(seekerColour);
    m->name = "VisionCone";
    m->doubleSided = true;
    return m;
}

// ---- helpers ---------------------------------------------------------------------------------

void VisionCone::setUpRenderer() {
    if (!renderer) return;
    platform::MeshRenderer& r = *renderer;
    r.mesh = mesh;
    r.material = coneMaterial;
    r.castShadows = false;
    r.receiveShadows = false;
    r.sortingOrder = sortingOrder;
}
