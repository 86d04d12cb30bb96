/*
 * Builds interface pieces as small trees of scene objects. `element` and `fill` create a child
 * with its rectangle, `picture` and `label` put a graphic on such a child, and the card, the
 * button and the figures are composed from those four. Parts are created from back to front, so a
 * shadow or edge comes before the face that covers it. Nothing is cached: a call adds new objects
 * under the given parent and returns a reference or pointers into them, for the caller to extend
 * or wire up.
 */
#include "app/ui/UiKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app::ui {

using namespace platform;

// Alpha is kept and nothing is clamped, so a `k` above 1 brightens: the hider's head uses 1.06,
// which takes a red of 1.0 to 1.06.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// With both anchors on one point, `sizeDelta` is the full size and not a difference from the
// parent's. The pivot is the centre, so an element 100 high hung from kTop needs a `pos.y` of -50
// to touch the parent's top edge from inside.
SceneObject& element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject& o = parent.game().createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = kCentre;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

SceneObject& fill(SceneObject& parent, const std::string& name, float margin) {
    SceneObject& o = parent.game().createObject(name, &parent);
    o.addComponent<UiRect>().stretch(margin);
    return o;
}

// Turns `raycastTarget` off, so a piece that has to catch presses adds its Image directly, as the
// faces of `card` and `button` do.
Image& picture(SceneObject& o, const Sprite& sprite) {
    Image& image = o.addComponent<Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

SceneObject& card(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color colour,
                  float radius) {
    SceneObject& root = element(parent, name, anchor, pos, size);
    // As large as the card but 8 units lower, so it shows mainly as a strip below the face.
    SceneObject& shadow = element(root, "shadow", kCentre, {0, -8}, size);
    picture(shadow, Sprite::solid(radius, {0, 0, 0, 0.22f}));
    Image& face = fill(root, "face").addComponent<Image>();
    face.sprite = Sprite::solid(radius, colour);  // blocks presses: a card is solid
    return root;
}

TextLabel& label(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& text, TextStyle style) {
    SceneObject& o = element(parent, name, anchor, pos, size);
    TextLabel& t = o.addComponent<TextLabel>();
    t.text = text;
    t.fontSize = style.size;
    t.color = style.colour;
    t.alignment = style.align;
    t.bold = true;
    if (style.outlined) {
        // Both effects scale with the font but never drop below 2 units: size 36 gets an outline
        // of 2.52, while size 20 would get 1.4 and is raised to 2.
        t.outlineWidth = std::max(2.0f, style.size * 0.07f);
        t.outlineColor = palette::kInk;
        t.shadowOffset = {0, -std::max(2.0f, style.size * 0.06f)};
        t.shadowColor = {0, 0, 0, 0.35f};
    }
    return t;
}

TextStyle inkText(float size, Align align) { return {size, palette::kInk, align, false}; }

ButtonParts button(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, ButtonStyle style) {
    // `icon` stays null for Icon::None and `text` stays null for an empty caption; callers may use
    // those two only when they asked for them.
    ButtonParts parts;
    SceneObject& root = element(parent, name, anchor, pos, size);
    parts.root = &root;
    // A radius far beyond half of any side asks for fully round ends.
    const float radius = style.round ? 1e6f : style.radius;

    // The drop edge makes the face read as a key that can be pushed.
    SceneObject& edge = element(root, "edge", kCentre, {0, -7}, size);
    picture(edge, Sprite::solid(radius, shade(style.colour, 0.68f)));

    SceneObject& face = fill(root, "face");
    parts.face = &face.addComponent<Image>();
    parts.face->sprite = Sprite::solid(radius, style.colour);
    // The Button shares the object of the face image, not the root, so the edge below it is not
    // part of the pressed face.
    parts.button = &face.addComponent<Button>();
    // A soft highlight across the top of the face.
    const Vec2 glossSize = style.round ? Vec2{size.x * 0.42f, size.y * 0.2f}
                                       : Vec2{size.x - 2 * std::min(radius, size.y * 0.3f), size.y * 0.26f};
    // On a 420 x 100 button with radius 30 the gloss is 360 x 26, centred 19 below the top, so it
    // covers the band from 6 to 32 units down.
    SceneObject& gloss = element(face, "gloss", kTop, {0, -size.y * (style.round ? 0.17f : 0.19f)}, glossSize);
    picture(gloss, Sprite::solid(1e6f, {1, 1, 1, 0.13f}));

    const float h = size.y;
    if (style.icon != Icon::None) {
        // Without a caption the icon is sized from the shorter side and centred. With one it is
        // sized from the height and starts 0.22 h from the left: on a 400 x 100 button it is 58
        // wide and runs from x -178 to -120.
        const float side = text.empty() ? std::min(size.x, size.y) * (style.round ? 0.58f : 0.62f) : h * 0.58f;
        const Vec2 at = text.empty() ? Vec2{0, 0} : Vec2{-size.x * 0.5f + h * 0.22f + side * 0.5f, 0};
        SceneObject& icon = element(face, "icon", kCentre, at, {side, side});
        parts.icon = &picture(icon, Sprite::ofIcon(style.icon, palette::kWhite));
    }
    if (!text.empty()) {
        // Repeats the icon's inset and side from above plus a gap of 0.1 h, so these factors must
        // change together. At 400 x 100 with an icon, left is 90, right 25 and width 285, centred
        // at 32.5. The width is not clamped: beside an icon, the button must be wider than 1.15
        // times its height.
        const float left = style.icon != Icon::None ? h * 0.22f + h * 0.58f + h * 0.1f : h * 0.25f;
        const float right = h * 0.25f;
        const float width = size.x - left - right;
        parts.text = &label(face, "text", kCentre, {-size.x * 0.5f + left + width * 0.5f, 0}, {width, h}, text,
                            {style.fontSize});
    }
    return parts;
}

// ---- pictures -------------------------------------------------------------------------------

SceneObject& hiderFigure(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, float height,
                         Color colour) {
    const float h = height;
    SceneObject& root = element(parent, name, anchor, pos, {h * 0.62f, h});
    // Legs reach from the bottom of the box to -0.3 h and the body starts at -0.37 h, so the body,
    // created later, hides their tops.
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& leg = element(root, "leg", kCentre, {side * h * 0.1f, -h * 0.4f}, {h * 0.13f, h * 0.2f});
        picture(leg, Sprite::solid(h * 0.06f, shade(colour, 0.55f)));
    }
    SceneObject& body = element(root, "body", kCentre, {0, -h * 0.14f}, {h * 0.46f, h * 0.46f});
    picture(body, Sprite::solid(h * 0.18f, colour));
    SceneObject& head = element(root, "head", kCentre, {0, h * 0.25f}, {h * 0.44f, h * 0.44f});
    picture(head, Sprite::circle(shade(colour, 1.06f)));
    // A child of the head, with the eyes as its own children, so their offsets are relative and
    // moving the head carries the whole face.
    SceneObject& visor = element(head, "visor", kCentre, {0, -h * 0.01f}, {h * 0.34f, h * 0.15f});
    picture(visor, Sprite::solid(1e6f, {1, 0.95f, 0.86f, 1}));
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& eye = element(visor, "eye", kCentre, {side * h * 0.07f, 0}, {h * 0.07f, h * 0.07f});
        picture(eye, Sprite::circle(palette::kInk));
    }
    return root;
}

SceneObject& monsterFace(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, float size,
                         Color colour) {
    const float s = size;
    SceneObject& root = element(parent, name, anchor, pos, {s, s});
    // Fur: tufts around a round body.
    constexpr int kTufts = 10;
    for (int i = 0; i < kTufts; ++i) {
        // Steps of 36 degrees. Tuft centres lie at 0.38 s with a radius of 0.13 s, so they reach
        // 0.51 s, beyond the body's 0.43 s; that outer rim is the visible fur.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kTufts + 0.3f;
        SceneObject& tuft =
            element(root, "tuft", kCentre, {std::cos(a) * s * 0.38f, std::sin(a) * s * 0.38f}, {s * 0.26f, s * 0.26f});
        picture(tuft, Sprite::circle(shade(colour, 0.85f)));
    }
    SceneObject& body = element(root, "body", kCentre, {0, 0}, {s * 0.86f, s * 0.86f});
    picture(body, Sprite::circle(colour));
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& eye = element(root, "eye", kCentre, {side * s * 0.17f, s * 0.12f}, {s * 0.27f, s * 0.27f});
        picture(eye, Sprite::circle(palette::kWhite));
        SceneObject& pupil = element(eye, "pupil", kCentre, {side * s * 0.02f, -s * 0.02f}, {s * 0.12f, s * 0.12f});
        picture(pupil, Sprite::circle(palette::kInk));
    }
    SceneObject& mouth = element(root, "mouth", kCentre, {0, -s * 0.2f}, {s * 0.5f, s * 0.17f});
    picture(mouth, Sprite::solid(s * 0.08f, palette::kInk));
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -0.15, -0.05, 0.05 and 0.15 s. Each tooth is 0.07 s high and hangs
        // 0.035 s below the mouth's top, so its upper edge is flush with it.
        SceneObject& tooth = element(mouth, "tooth", kTop, {(static_cast<float>(i) - 1.5f) * s * 0.1f, -s * 0.035f},
                                     {s * 0.065f, s * 0.07f});
        picture(tooth, Sprite::solid(s * 0.01f, palette::kWhite));
    }
    return root;
}

SceneObject& lightCone(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, float radius, float degrees,
                       float rollDegrees, Color colour) {
    // The box is the whole disc, so `pos` places the tip of the slice and the roll turns it about
    // that tip.
    SceneObject& root = element(parent, name, anchor, pos, {2 * radius, 2 * radius});
    root.transform().setLocalEulerAngles({0, 0, rollDegrees});
    // Two sweeps from 12 o'clock, one each way, centre the slice on the element's up.
    for (bool back : {false, true}) {
        Image& half = picture(fill(root, back ? "left" : "right"), Sprite::circle(colour));
        half.fillMethod = Image::FillMethod::Radial;
        half.fillFromEnd = back;
        // The amount is a fraction of a full turn and each half covers half the angle: 90 degrees
        // gives 0.125 per side.
        half.setFillAmount(degrees * 0.5f / 360.0f);
    }
    return root;
}

SceneObject& cage(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject& root = element(parent, name, anchor, pos, size);
    const Color bar = withAlpha(palette::kInk, 0.9f);
    for (int i = 1; i <= 3; ++i) {
        // Bars stand at a quarter, half and three quarters of the width: -25, 0 and 25 for a cage
        // 100 wide. The minimum thickness of 4 applies below a width of 80.
        SceneObject& b = element(root, "bar", kCentre, {size.x * (static_cast<float>(i) / 4 - 0.5f), 0},
                                 {std::max(4.0f, size.x * 0.05f), size.y});
        picture(b, Sprite::solid(2, bar));
    }
    picture(fill(root, "frame"), Sprite::frame(size.x * 0.12f, std::max(5.0f, size.x * 0.07f), bar));
    return root;
}

}  // namespace app::ui
