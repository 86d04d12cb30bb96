#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::meshes {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects vertices and triangles; every triangle is turned to face the way its vertex
// normals point, so the shapes below only have to get their normals right.
struct Builder {
    std::vector<Vec3> p;
    std::vector<Vec3> n;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t vertex(Vec3 pos, Vec3 normal, Vec2 t) {
        p.push_back(pos);
        n.push_back(math::normalize(normal));
        uv.push_back(t);
        return static_cast<std::uint32_t>(p.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(face, face) < 1e-14f) return;  // collapsed at a pole
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    /// Quads between consecutive rows of `cols + 1` vertices each, starting at `first`.
    void grid(std::uint32_t first, int rows, int cols) {
        const auto stride = static_cast<std::uint32_t>(cols + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                triangle(a, a + 1, a + stride);
                triangle(a + 1, a + stride + 1, a + stride);
            }
    }
    std::shared_ptr<Mesh> finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->setVertices(std::move(p));
        mesh->setNormals(n);
        mesh->setUVs(uv);
        mesh->setTriangles(idx);
        mesh->recalculateBounds();
        return mesh;
    }
};

struct Face {
    Vec3 normal, u, v;
};
constexpr Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

}  // namespace

std::shared_ptr<Mesh> box(Vec3 size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i) {
                const float su = i ? 1.0f : -1.0f, sv = j ? 1.0f : -1.0f;
                b.vertex((f.normal + f.u * su + f.v * sv) * h, f.normal, {float(i), float(j)});
            }
        b.grid(first, 1, 1);
    }
    return b.finish("Box");
}

namespace {

std::shared_ptr<Mesh> roundedBoxAlone(Vec3 size, float radius, int cornerSteps) {
    const Vec3 h = size * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const int k = std::max(1, cornerSteps);
    if (r <= 0) return box(size);
    // Points on the outer box are pulled onto the rounded surface: the nearest point of the
    // inner box plus the radius along the way out. The samples along each face axis crowd
    // into the rounded band so the curve is smooth.
    const Vec3 inner = h - Vec3{r};
    auto samples = [&](float in) {
        std::vector<float> s;
        for (int i = 0; i <= k; ++i)
            s.push_back(-in - r * std::cos(0.5f * kPi * float(i) / float(k)));
        if (in > 1e-6f) s.push_back(in);
        for (int i = k - 1; i >= 0; --i)
            s.push_back(in + r * std::cos(0.5f * kPi * float(i) / float(k)));
        return s;
    };
    Builder b;
    for (const Face& f : kFaces) {
        const Vec3 au = glm::abs(f.u), av = glm::abs(f.v), an = glm::abs(f.normal);
        const float halfU = glm::dot(au, h), halfV = glm::dot(av, h), halfN = glm::dot(an, h);
        const std::vector<float> su = samples(glm::dot(au, inner)), sv = samples(glm::dot(av, inner));
        const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
        for (float v : sv)
            for (float u : su) {
                const Vec3 q = f.normal * halfN + f.u * u + f.v * v;
                const Vec3 core = glm::clamp(q, -inner, inner);
                const Vec3 out = math::normalize(q - core);
                b.vertex(core + out * r, out, {(u + halfU) / (2 * halfU), (v + halfV) / (2 * halfV)});
            }
        b.grid(first, static_cast<int>(sv.size()) - 1, static_cast<int>(su.size()) - 1);
    }
    return b.finish("RoundedBox");
}

std::shared_ptr<Mesh> sphereAlone(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * float(i) / float(rings);
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * float(j) / float(segments);
            const Vec3 dir{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            b.vertex(dir * radius, dir, {float(j) / float(segments), 1.0f - float(i) / float(rings)});
        }
    }
    b.grid(0, rings, segments);
    return b.finish("Sphere");
}

std::shared_ptr<Mesh> cylinderAlone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    const float hy = height * 0.5f;
    for (int row = 0; row <= 1; ++row)
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * float(j) / float(segments);
            const Vec3 dir{std::cos(theta), 0, std::sin(theta)};
            b.vertex(dir * radius + Vec3{0, row ? hy : -hy, 0}, dir, {float(j) / float(segments), float(row)});
        }
    b.grid(0, 1, segments);
    for (int cap = 0; cap <= 1; ++cap) {
        const Vec3 n{0, cap ? 1.0f : -1.0f, 0};
        const std::uint32_t centre = b.vertex(n * hy, n, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * float(j) / float(segments);
            const Vec3 dir{std::cos(theta), 0, std::sin(theta)};
            b.vertex(dir * radius + n * hy, n, {0.5f + 0.5f * dir.x, 0.5f + 0.5f * dir.z});
        }
        for (int j = 0; j < segments; ++j)
            b.triangle(centre, centre + 1 + static_cast<std::uint32_t>(j), centre + 2 + static_cast<std::uint32_t>(j));
    }
    return b.finish("Cylinder");
}

std::shared_ptr<Mesh> capsuleAlone(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    const float half = std::max(0.0f, height * 0.5f - radius);  // half the straight part
    const float total = 2 * (half + radius);
    Builder b;
    const int rows = 2 * capRings + 1;  // the equator appears twice: the top and the bottom of the straight part
    for (int i = 0; i <= rows; ++i) {
        const bool top = i <= capRings;
        const float phi = top ? 0.5f * kPi * float(i) / float(capRings)
                              : 0.5f * kPi + 0.5f * kPi * float(i - capRings - 1) / float(capRings);
        const float y0 = top ? half : -half;
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * float(j) / float(segments);
            const Vec3 dir{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            const Vec3 pos = dir * radius + Vec3{0, y0, 0};
            b.vertex(pos, dir, {float(j) / float(segments), (pos.y + total * 0.5f) / total});
        }
    }
    b.grid(0, rows, segments);
    return b.finish("Capsule");
}

/// The most a facet of a round surface strays inside it: `radius` times one less the cosines of
/// half the steps between its rows and its columns (radians).
float sag(float radius, float halfStepA, float halfStepB) {
    return radius * (1.0f - std::cos(halfStepA) * std::cos(halfStepB));
}

/// Half the steps, at least `least`: no coarse twin when it would be hardly coarser.
int halved(int steps, int least) { return std::max(least, steps / 2); }

}  // namespace

// Each round shape comes with a coarse twin of about a quarter of its triangles where it has
// that many to spare: far away or small on screen a head or a bush needs no more.

std::shared_ptr<Mesh> roundedBox(Vec3 size, float radius, int cornerSteps) {
    auto mesh = roundedBoxAlone(size, radius, cornerSteps);
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
    // Each face's last sample sits on the diagonal of its corner, so one step a corner still
    // splits its quarter turn in two.
    if (cornerSteps >= 2 && r > 0)
        mesh->setCoarse(roundedBoxAlone(size, radius, 1), sag(r, 0.125f * kPi, 0.125f * kPi));
    return mesh;
}

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
    auto mesh = sphereAlone(radius, segments, rings);
    if (segments >= 12 && rings >= 8) {
        const int s = halved(segments, 6), r = halved(rings, 4);
        mesh->setCoarse(sphereAlone(radius, s, r), sag(radius, kPi / float(s), 0.5f * kPi / float(r)));
    }
    return mesh;
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    auto mesh = cylinderAlone(radius, height, segments);
    if (segments >= 12) {
        const int s = halved(segments, 6);
        mesh->setCoarse(cylinderAlone(radius, height, s), sag(radius, kPi / float(s), 0));
    }
    return mesh;
}

std::shared_ptr<Mesh> capsule(float radius, float height, int segments, int capRings) {
    auto mesh = capsuleAlone(radius, height, segments, capRings);
    if (segments >= 12) {
        const int s = halved(segments, 6), r = halved(capRings, 1);
        mesh->setCoarse(capsuleAlone(radius, height, s, r), sag(radius, kPi / float(s), 0.25f * kPi / float(r)));
    }
    return mesh;
}

std::shared_ptr<Mesh> plane(float width, float depth, int divisions) {
    divisions = std::max(1, divisions);
    Builder b;
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            const float u = float(i) / float(divisions), v = float(j) / float(divisions);
            b.vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    b.grid(0, divisions, divisions);
    return b.finish("Plane");
}

std::shared_ptr<Mesh> fan(float radius, float angleDegrees, int segments) {
    segments = std::max(1, segments);
    Builder b;
    const Vec3 up{0, 1, 0};
    b.vertex({0, 0, 0}, up, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = -0.5f * angleDegrees + angleDegrees * float(s) / float(segments);
        const float theta = math::radians(a + 90.0f);
        const Vec3 v{std::cos(theta) * radius, 0, std::sin(theta) * radius};
        b.vertex(v, up, {0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
    }
    for (std::uint32_t s = 1; s <= static_cast<std::uint32_t>(segments); ++s)
        b.triangle(0, s + 1, s);
    return b.finish("Fan");
}

std::shared_ptr<Mesh> disc(float radius, int segments) {
    auto mesh = fan(radius, 360.0f, std::max(3, segments));
    mesh->setName("Disc");
    return mesh;
}

}  // namespace platform::meshes
