#pragma once
// How a surface looks. Materials are shared: renderers hold a std::shared_ptr<Material>, so
// recolouring one (the tower, a skin) recolours every renderer that uses it. Colours are the
// colours a player sees (sRGB); the renderer lights them in linear space.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};     ///< base colour; alpha is the opacity in the transparent pass
    bool transparent = false;    ///< drawn after the opaque scene, blended, without depth writes
    bool lit = true;             ///< false: flat colour, no light or ambient (the cones, markers)
    Color emissive{0, 0, 0, 1};  ///< added after lighting (rgb only)
    bool seeThrough = false;     ///< the invisibility look: a faint body with a bright rim, always transparent
    Color rimColor{0.6f, 0.9f, 1.0f, 1.0f};  ///< rim colour of the see-through look
    bool doubleSided = false;                ///< draw back faces too
    bool fog = true;                         ///< fades into the scene's fog with distance

    /// True when the material belongs to the transparent pass.
    bool blended() const { return transparent || seeThrough || color.a < 1.0f; }

    /// A lit, opaque material of colour `c`.
    static std::shared_ptr<Material> make(Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    }
    /// A flat-coloured material that ignores the light.
    static std::shared_ptr<Material> makeUnlit(Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        m->lit = false;
        return m;
    }
    /// A flat-coloured, blended material (the vision cones on the ground).
    static std::shared_ptr<Material> makeTransparent(Color c) {
        auto m = makeUnlit(c);
        m->transparent = true;
        return m;
    }
};

}  // namespace platform
