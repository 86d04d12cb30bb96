#pragma once
// The kinds of pooled objects.

#include <cstdint>

enum class PooledKind : std::int32_t {
    FootStep = 0,  ///< a footprint
};
