#pragma once
// A shop tile's portrait of a skin, drawn from the skin's own model: the meshes of the preview
// figure, with the skin's body mesh and colour swapped in, seen from the front and a little
// above, flat-shaded and painted back to front with the UI painter. (The platform has no
// render-to-texture, so the icon is vector triangles rather than a picture of the 3D view.)

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widget.h"

class SkinIcon : public platform::Behaviour<SkinIcon, platform::Widget> {
public:
    static constexpr const char* kClassName = "SkinIcon";

    SkinIcon() { raycastTarget = false; }  // presses go through to the tile

    struct Part {
        std::shared_ptr<platform::Mesh> mesh;
        platform::Color color{1, 1, 1, 1};
        platform::Mat4 toModel{1.0f};  ///< the mesh's space -> the figure's space
    };
    float yaw = 24;        ///< turn of the figure towards the viewer's left [degrees]
    float pitch = 12;      ///< how far from above it is seen [degrees]
    float margin = 0.08f;  ///< free border, a fraction of the element's size
    float cropBelow = 0;   ///< fraction of the figure's height left out at the bottom (a bust)

    const std::vector<Part>& parts() const { return parts_; }
    void setParts(std::vector<Part> parts);

    /// Every mesh under `model` as a part, `body` drawn with `mesh` (when set) and `color`.
    static std::vector<Part> partsOf(const platform::SceneObject& model, const platform::MeshRenderer* body,
                                     std::shared_ptr<platform::Mesh> mesh, platform::Color color);

    void paint(platform::UiPainter& painter, const platform::UiFrame& frame) override;

private:
    struct Triangle {
        platform::Vec2 p[3];  ///< in the unit box, y up
        float depth;          ///< larger is nearer
        platform::Color color;
    };
    void projectTriangles();

    std::vector<Part> parts_;
    std::vector<Triangle> triangles_;  ///< projected once per change of parts
    bool projected_ = false;
};
