#pragma once
// The pieces every screen is built from: one palette, text that stays readable over the
// bright 3D scene, cards, chunky buttons with an icon and a drop edge, and a few procedural
// pictures (a hider, the monster, a seeker's light, a cage) for the lobby and the tutorial.
//
// Positions are reference units of the 1280 x 720 canvas, y up; `anchor` is the point of the
// parent the element hangs from and `pos` the offset of the element's centre from it.

#include <string>

#include "platform/core/Game.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace app::ui {

namespace palette {
inline constexpr platform::Color kInk{0.13f, 0.15f, 0.27f, 1};  ///< text on cards, outlines
inline constexpr platform::Color kWhite{1, 1, 1, 1};
inline constexpr platform::Color kCard{1, 1, 1, 0.96f};
inline constexpr platform::Color kGlass{0.10f, 0.12f, 0.24f, 0.62f};  ///< dark pills over the scene
inline constexpr platform::Color kDim{0.05f, 0.06f, 0.15f, 0.55f};    ///< behind popups
inline constexpr platform::Color kGreen{0.27f, 0.80f, 0.38f, 1};
inline constexpr platform::Color kBlue{0.25f, 0.55f, 0.98f, 1};
inline constexpr platform::Color kPink{0.98f, 0.45f, 0.72f, 1};
inline constexpr platform::Color kOrange{1.0f, 0.60f, 0.18f, 1};
inline constexpr platform::Color kPurple{0.58f, 0.40f, 0.95f, 1};
inline constexpr platform::Color kGold{1.0f, 0.80f, 0.18f, 1};
inline constexpr platform::Color kRed{0.94f, 0.28f, 0.30f, 1};
inline constexpr platform::Color kGrass{0.62f, 0.86f, 0.52f, 1};
inline constexpr platform::Color kHider{1.0f, 0.80f, 0.25f, 1};  ///< the worker figures' yellow
}  // namespace palette

/// `c` darker by `k` (0 black, 1 unchanged).
platform::Color shade(platform::Color c, float k);
platform::Color withAlpha(platform::Color c, float a);

inline constexpr platform::Vec2 kCentre{0.5f, 0.5f};
inline constexpr platform::Vec2 kTop{0.5f, 1};
inline constexpr platform::Vec2 kBottom{0.5f, 0};
inline constexpr platform::Vec2 kTopLeft{0, 1};
inline constexpr platform::Vec2 kTopRight{1, 1};
inline constexpr platform::Vec2 kBottomLeft{0, 0};
inline constexpr platform::Vec2 kBottomRight{1, 0};

/// An element of `size` whose centre sits `pos` from `anchor` of the parent.
platform::SceneObject& element(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor,
                               platform::Vec2 pos, platform::Vec2 size);
/// An element covering its parent, inset by `margin`.
platform::SceneObject& fill(platform::SceneObject& parent, const std::string& name, float margin = 0);

/// An image that lets presses through (decoration).
platform::Image& picture(platform::SceneObject& o, const platform::Sprite& sprite);
/// A rounded card with a soft drop shadow under it.
platform::SceneObject& card(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor,
                            platform::Vec2 pos, platform::Vec2 size, platform::Color colour, float radius = 28);

struct TextStyle {
    float size = 36;
    platform::Color colour = palette::kWhite;
    platform::Align align = platform::Align::Center;
    bool outlined = true;  ///< a dark outline and shadow, for text over the scene
};
platform::TextLabel& label(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor,
                           platform::Vec2 pos, platform::Vec2 size, const std::string& text, TextStyle style = {});
/// Dark text for white cards.
TextStyle inkText(float size, platform::Align align = platform::Align::Center);

/// A chunky button: a darker drop edge under a rounded face that carries the Button, with an
/// optional icon on the left (or centred without text) and a bold caption.
struct ButtonParts {
    platform::SceneObject* root = nullptr;  ///< show or hide this
    platform::Button* button = nullptr;
    platform::Image* face = nullptr;
    platform::Image* icon = nullptr;
    platform::TextLabel* text = nullptr;
};
struct ButtonStyle {
    platform::Color colour = palette::kGreen;
    platform::Icon icon = platform::Icon::None;
    float fontSize = 40;
    float radius = 30;
    bool round = false;  ///< a circle; the icon fills most of it
};
ButtonParts button(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor, platform::Vec2 pos,
                   platform::Vec2 size, const std::string& text, ButtonStyle style = {});

// ---- pictures ----
/// A worker figure (head, body, eyes) standing in a box of `height`, centred on `pos`.
platform::SceneObject& hiderFigure(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor,
                                   platform::Vec2 pos, float height, platform::Color colour = palette::kHider);
/// The monster's face: a furry ball with big eyes and a toothy grin.
platform::SceneObject& monsterFace(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor,
                                   platform::Vec2 pos, float size, platform::Color colour);
/// A seeker's light: a slice of a disc of `radius` opening `degrees` wide towards `rollDegrees`
/// (0 points up, turning the way the UI turns its elements).
platform::SceneObject& lightCone(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor,
                                 platform::Vec2 pos, float radius, float degrees, float rollDegrees,
                                 platform::Color colour);
/// A cage of bars around a box of `size`.
platform::SceneObject& cage(platform::SceneObject& parent, const std::string& name, platform::Vec2 anchor,
                            platform::Vec2 pos, platform::Vec2 size);

}  // namespace app::ui
