#pragma once
// What the autoplay bot knows of a running match, as a player who knows the level would:
// where its own character, the seekers and the other hiders are, the patrol points (the open
// floor), the walkable way between two points, and whether a wall or crate hides a point
// from a seeker's eyes.

#include <vector>

#include "platform/core/Game.h"
#include "platform/core/Math.h"

class Character;

namespace app {

class BotSense {
public:
    explicit BotSense(platform::Game& game) : game_(game) {}

    /// The player's character; null outside a match.
    Character* player() const;
    /// The seekers the player does not control.
    std::vector<platform::Vec3> seekers() const;
    /// The AI hiders: free ones, or caught ones (in cages).
    std::vector<platform::Vec3> hiders(bool caught) const;
    std::vector<platform::Vec3> patrolPoints() const;
    /// The turning points of the walkable way from `from` to `to`; empty when there is none.
    std::vector<platform::Vec3> way(platform::Vec3 from, platform::Vec3 to) const;
    /// Length of that way; a large number when there is none.
    float wayLength(platform::Vec3 from, platform::Vec3 to) const;
    /// True when a seeker standing at `eye` could see `point`: nothing that blocks sight between.
    bool inSight(platform::Vec3 eye, platform::Vec3 point) const;
    /// The nearest distance from `point` to any of `others`; a large number when there are none.
    static float nearest(platform::Vec3 point, const std::vector<platform::Vec3>& others);

private:
    platform::Game& game_;
};

}  // namespace app
