/*
 * Takes the second number of /proc/self/statm, a page count, and scales it: 25600 pages of 4096
 * bytes give 100.
 */
#include "reliability/ResidentMemory.h"

#include <fstream>

#include <unistd.h>

namespace reliability {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace reliability
