#pragma once
// The process's resident memory, for the soak's growth check.

namespace reliability {

/// Resident set size of this process [MB]; 0 when /proc cannot be read.
double residentMegabytes();

}  // namespace reliability
