/*
 * Turns a model's meshes into a small flat-shaded picture made of 2D triangles. partsOf gathers
 * the meshes with their colours and placements, setParts stores them, and the first paint after
 * that projects, culls, shades and sorts the triangles into a unit box. Later paints only scale
 * the stored result to the element's rectangle. Changing yaw, pitch or cropBelow has no effect on
 * a finished projection until setParts is called again.
 */
#include "shop/SkinIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiPainter.h"

using platform::Color;
using platform::Vec2;
using platform::Vec3;

void SkinIcon::setParts(std::vector<Part> parts) {
    parts_ = std::move(parts);
    projected_ = false;
}

std::vector<SkinIcon::Part> SkinIcon::partsOf(const platform::SceneObject& model, const platform::MeshRenderer* body,
                                              std::shared_ptr<platform::Mesh> mesh, Color color) {
    std::vector<platform::MeshRenderer*> renderers;
    model.getComponentsInChildren(renderers, false);
    // Going through world space and back cancels the model's own placement, so the parts come out
    // the same wherever the model stands and however it is turned.
    const platform::Mat4 toFigure = model.transform().worldToLocal();
    std::vector<Part> parts;
    for (const platform::MeshRenderer* r : renderers) {
        if (!r->mesh || !r->material) continue;
        Part p{r->mesh, r->material->color, toFigure * r->transform().localToWorld()};
        // Only the body takes the skin's mesh and colour; the other renderers keep their own. A
        // null body matches none of them.
        if (r == body) {
            if (mesh) p.mesh = mesh;
            p.color = color;
        }
        parts.push_back(std::move(p));
    }
    return parts;
}

void SkinIcon::projectTriangles() {
    projected_ = true;
    triangles_.clear();
    // The viewer stands in front of the figure (its face looks along +z), so the figure's +x
    // is the picture's left.
    const float cy = std::cos(yaw * platform::kDegToRad), sy = std::sin(yaw * platform::kDegToRad);
    const float cp = std::cos(pitch * platform::kDegToRad), sp = std::sin(pitch * platform::kDegToRad);
    // Turns about y by yaw, then tilts about x by pitch. In the result x runs to the picture's
    // right, y up, and a larger z is nearer to the viewer.
    auto view = [&](Vec3 v) {
        const Vec3 t{v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
        return Vec3{-t.x, t.y * cp - t.z * sp, t.y * sp + t.z * cp};
    };
    const Vec3 light = glm::normalize(Vec3{-0.4f, 0.7f, 0.6f});
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const Part& part : parts_) {
        const auto& v = part.mesh->vertices();
        const auto& idx = part.mesh->triangles();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec3 q[3];
            for (int k = 0; k < 3; ++k)
                q[k] = view(Vec3(part.toModel * platform::Vec4(v[idx[i + static_cast<std::size_t>(k)]], 1)));
            Vec3 n = glm::cross(q[1] - q[0], q[2] - q[0]);
            const float len = glm::length(n);
            // A triangle with no area has no direction to normalise, and dividing by its length
            // would give NaN.
            if (len < 1e-9f) continue;
            n /= len;
            // The mirrored x turns the winding, so faces towards the viewer have n.z < 0 here.
            if (n.z > 0) continue;
            // The cross product points into the figure because of the mirroring; negating all
            // three components makes it point outwards again for the lighting.
            n.z = -n.z;
            n.x = -n.x;
            n.y = -n.y;
            // Ranges from 0.55 for a face turned away from the light to 1.0 for one facing it; a
            // dot product of 0.5 gives 0.775.
            const float lightness = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, light));
            Triangle t{{{q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}},
                       (q[0].z + q[1].z + q[2].z) / 3.0f,
                       {part.color.r * lightness, part.color.g * lightness, part.color.b * lightness, 1}};
            for (const Vec2& p : t.p) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            triangles_.push_back(t);
        }
    }
    if (triangles_.empty()) return;
    // Raising the lower bound makes the rest fill the box. For a narrow figure from y 0 to 2 and a
    // crop of 0.4, the bound becomes 0.8 and the scale 1/1.2, so the feet land at about -0.67,
    // below the box.
    lo.y += (hi.y - lo.y) * std::clamp(cropBelow, 0.0f, 0.95f);
    const Vec2 size = glm::max(hi - lo, Vec2{1e-6f});
    // One scale for both axes keeps the proportions: a figure 1 wide and 2 high fills the height
    // and spans x from 0.25 to 0.75.
    const float s = 1.0f / std::max(size.x, size.y);
    const Vec2 centre = (lo + hi) * 0.5f;
    for (Triangle& t : triangles_)
        for (Vec2& p : t.p)
            p = (p - centre) * s + Vec2{0.5f};
    // There is no depth buffer, so the farthest triangles go first and nearer ones cover them.
    std::sort(triangles_.begin(), triangles_.end(),
              [](const Triangle& a, const Triangle& b) { return a.depth < b.depth; });
}

void SkinIcon::paint(platform::UiPainter& painter, const platform::UiFrame& frame) {
    if (!projected_) projectTriangles();
    const platform::Rect& r = frame.rect;
    // The margin is taken off both sides: with 0.08, a 100 by 120 rectangle gives a square of side
    // 84, centred.
    const float side = std::min(r.width(), r.height()) * (1.0f - 2.0f * margin);
    const Vec2 origin = r.center() - Vec2{side * 0.5f};
    // A cropped bust runs off the bottom of the box; the element's rectangle cuts it.
    painter.pushClip(r);
    std::vector<Vec2> points(3);
    for (const Triangle& t : triangles_) {
        for (int k = 0; k < 3; ++k)
            points[static_cast<std::size_t>(k)] = origin + t.p[k] * side;
        painter.fillConvex(points, t.color);
    }
    painter.popClip();
}
