#pragma once
// How long the process has run, from when the kernel started it (before the dynamic loader,
// the libraries' constructors and main()), as /proc/self/stat tells. Start-up figures are
// taken from there so that they cover the whole process, not only the game's own part.

#include <optional>
#include <string_view>

namespace platform {

/// The process's start in clock ticks after boot: the 22nd field of a /proc/<pid>/stat line.
/// The command name (the second field) is in parentheses and may hold spaces and
/// parentheses itself, so the fields are counted from the last ')'. Empty when the line has
/// no such field.
std::optional<unsigned long long> startTicksFromStat(std::string_view statLine);

/// Seconds since the kernel started this process, to a clock tick (1/100 s on Linux); empty
/// when /proc cannot tell.
std::optional<double> processAgeSeconds();

}  // namespace platform
