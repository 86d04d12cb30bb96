#pragma once
// The kinds of pooled objects.

#include <cstdint>

enum class PooledKind : std::int32_t {
    Footprint = 0,  ///< a footprint
};
