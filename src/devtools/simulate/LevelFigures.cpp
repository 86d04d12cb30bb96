/*
 * Sums up match results and turns them into averages for one printed line. Matches without a
 * result count towards the total and the longest stuck time, but not the averages: 10 matches, 2
 * unfinished and 4 won give 50.0%, from 4 of 8.
 */
#include "devtools/simulate/LevelFigures.h"

#include <algorithm>
#include <cstdio>

namespace app {

void LevelFigures::add(const MatchFigures& match) {
    ++matches_;
    longestStuck_ = std::max(longestStuck_, match.longestStuck);
    if (!match.finished) {
        ++unfinished_;
        return;
    }
    wins_ += match.win ? 1 : 0;
    captures_ += match.captures;
    seconds_ += match.seconds;
}

std::string LevelFigures::line(bool seeker) const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "level %d, %s: %d matches, won %.1f%%, %.2f captures, %.1f s, longest stuck %.1f s", level_,
                  seeker ? "seek" : "hide", matches_, 100.0 * winRate(), meanCaptures(), meanSeconds(), longestStuck_);
    std::string out = text;
    if (unfinished_ > 0) out += ", " + std::to_string(unfinished_) + " without a result";
    return out;
}

}  // namespace app
