/*
 * Works out how long this process has lived by subtracting its start time, parsed from the
 * kernel's stat line, from the current boot clock. The parser takes any stat line as text, so it
 * works without /proc; the second function supplies the real line and the clock. A failure at
 * either step gives an empty result rather than a zero age.
 */
#include "platform/core/ProcessAge.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {

std::optional<unsigned long long> startTicksFromStat(std::string_view statLine) {
    const std::size_t close = statLine.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    // After the name: the state is the 3rd field, the start time the 22nd.
    std::string_view rest = statLine.substr(close + 1);
    for (int field = 3; field <= 22; ++field) {
        const std::size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(begin);
        // The last field has no space after it: find then gives npos, which min cuts to the
        // remaining length.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == 22) {
            unsigned long long ticks = 0;
            const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + end, ticks);
            if (ec != std::errc{} || ptr != rest.data() + end) return std::nullopt;
            return ticks;
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::optional<double> processAgeSeconds() {
    std::ifstream in("/proc/self/stat");
    const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto ticks = startTicksFromStat(line);
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The kernel counts a process's start on the boot clock, suspended time included.
    if (!ticks || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    // With 100 ticks per second, 12345 ticks mean a start 123.45 s after boot; at 200.50 s the age
    // is 77.05 s.
    const double started = static_cast<double>(*ticks) / static_cast<double>(perSecond);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

}  // namespace platform
