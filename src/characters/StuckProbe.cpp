/*
 * Each sample compares the position with the anchor where the stand began, then begins, continues
 * or ends that stand. While the stand counts, record raises the game-wide maximum. Samples must
 * come in time order, as gaps are judged against the previous one.
 */
#include "characters/StuckProbe.h"

void StuckProbe::sample(platform::Game& game, double now, platform::Vec3 position, platform::Vec3 destination,
                        bool wantsToMove, bool counts) {
    const bool gap = now - last_ > kMaxGap;
    last_ = now;
    if (platform::math::distance(destination, destination_) > kStuckDistance) {
        destination_ = destination;
        walkSince_ = now;
    }
    const bool moved = platform::math::distance(position, anchor_) > kStuckDistance;
    if (gap || !counts || (moved && !standing_)) carried_ = 0;
    if (!counts) uncountedAt_ = now;
    if (!wantsToMove) {
        // Given up short of the destination without leaving the spot: the stand goes on.
        const bool givenUp = platform::math::distance(position, destination) > kArrivedDistance;
        if (standing_ && counts && !moved && givenUp) {
            record(game, now);
            // The later of the two times leaves out uncounted time: since_ 10, uncountedAt_ 12 and
            // now 15 add 3 s, not 5.
            carried_ += now - std::max(since_, uncountedAt_);
        } else if (standing_) {
            carried_ = 0;
        }
        standing_ = false;
        return;
    }
    if (!standing_ || gap || moved) {
        if (standing_ && moved) carried_ = 0;
        standing_ = true;
        since_ = now;
        anchor_ = position;
        return;
    }
    if (counts) record(game, now);
}

void StuckProbe::record(platform::Game& game, double now) const {
    Record& r = game.slot<Record>();
    r.longest = std::max(r.longest, carried_ + now - std::max(since_, uncountedAt_));
}
