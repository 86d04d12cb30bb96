#pragma once
// What an Image shows: a procedural icon, a solid rounded rectangle, or a rounded frame.
// A sprite carries its own colour, multiplied by the image's, so two looks of one element
// (a red and a plain capture dot, a selected and an unselected tab) are two sprites.

#include "platform/core/Math.h"

namespace platform {

/// The game's flat vector icons, drawn with draw-list paths. Each fills a square box.
enum class Icon {
    None,
    Settings,  ///< gear
    Sound,
    SoundOff,
    Music,
    MusicOff,
    Vibration,
    VibrationOff,
    Heart,
    Dot,
    Check,
    Cross,  ///< marks
    Coin,
    Arrow,  ///< points right (+x); turn the element to aim it
    Lock,
    Play,
    Shop,   ///< cart
    Close,  ///< x in a ring
    Video,  ///< a rewarded video
    Clock,
    Count
};

struct Sprite {
    enum class Kind { None, Solid, Frame, Icon };

    Kind kind = Kind::Solid;
    Icon icon = Icon::None;
    float cornerRadius = 0;  ///< Solid and Frame [reference units]; beyond half the short side it is a pill or circle
    float thickness = 4;     ///< Frame only [reference units]
    Color color{};

    static Sprite solid(float cornerRadius = 0, Color color = {}) {
        return {Kind::Solid, Icon::None, cornerRadius, 4, color};
    }
    static Sprite circle(Color color = {}) { return solid(1e6f, color); }
    static Sprite frame(float cornerRadius, float thickness, Color color = {}) {
        return {Kind::Frame, Icon::None, cornerRadius, thickness, color};
    }
    static Sprite ofIcon(Icon icon, Color color = {}) { return {Kind::Icon, icon, 0, 4, color}; }
    static Sprite none() { return {Kind::None, Icon::None, 0, 0, {}}; }
    bool operator==(const Sprite&) const = default;
};

class UiPainter;
struct Rect;

/// Draws `icon` filling the square `box` (local layout pixels) in `color`.
void drawIcon(UiPainter& painter, Icon icon, const Rect& box, Color color);

}  // namespace platform
