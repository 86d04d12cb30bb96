#pragma once
// Tests arrange the match's tuning as the game fills it: a whole tuning at once.
//     testsupport::tune(*gm, [](MatchTuning& t) { t.hidersSpared = 2; });

#include "core/MatchManager.h"

namespace testsupport {

template <class Change> void tune(MatchManager& gm, Change change) {
    MatchTuning t = gm.tuning();
    change(t);
    gm.useTuning(t);
}

}  // namespace testsupport
