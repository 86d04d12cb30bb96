#include "characters/StuckProbe.h"

void StuckProbe::sample(platform::Game& game, double now, platform::Vec3 position, platform::Vec3 destination,
                        bool wantsToMove, bool counts) {
    const bool gap = now - last_ > kMaxGap;
    last_ = now;
    if (platform::math::distance(destination, destination_) > kStuckDistance) {
        destination_ = destination;
        walkSince_ = now;
    }
    if (!wantsToMove) {
        standing_ = false;
        return;
    }
    if (!standing_ || gap || platform::math::distance(position, anchor_) > kStuckDistance) {
        standing_ = true;
        since_ = now;
        anchor_ = position;
        return;
    }
    if (!counts) return;
    Record& record = game.slot<Record>();
    record.longest = std::max(record.longest, now - since_);
}
