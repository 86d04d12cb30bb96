/*
 * Shares a list of matches among threads through one atomic index, so each match is taken once and
 * each worker writes only its own elements of a vector sized beforehand.
 */
#include "devtools/simulate/MatchPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace app {

std::vector<MatchFigures> MatchPool::play(const std::vector<SimulatedMatch>& matches) const {
    std::vector<MatchFigures> figures(matches.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < matches.size(); i = next++)
            figures[i] = matches[i].play();
    };
    // With 8 threads and 3 matches the count is 3: two workers and the caller.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(threads_), matches.size());
    std::vector<std::jthread> workers;
    for (std::size_t t = 1; t < count; ++t)
        workers.emplace_back(work);
    work();  // this thread is one of the pool
    for (std::jthread& w : workers)
        w.join();
    return figures;
}

}  // namespace app
