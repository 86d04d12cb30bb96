#pragma once
// Internal to the navigation library: turns a level's shapes into Detour navmesh data with
// Recast. Not for game code (it is not reachable through the platform headers' include path).

#include <string>

#include "platform/navigation/NavBuildInput.h"

namespace platform::navdetail {

/// Navmesh tile data allocated with dtAlloc; freed here unless handed on with release().
class NavMeshData {
public:
    NavMeshData() = default;
    NavMeshData(unsigned char* data, int size) : data_(data), size_(size) {}
    NavMeshData(NavMeshData&& o) noexcept : data_(o.data_), size_(o.size_) {
        o.data_ = nullptr;
        o.size_ = 0;
    }
    NavMeshData& operator=(NavMeshData&& o) noexcept;
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    ~NavMeshData();

    unsigned char* data() const { return data_; }
    int size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    /// Gives up ownership (to a dtNavMesh that frees its tile data).
    unsigned char* release() {
        unsigned char* d = data_;
        data_ = nullptr;
        size_ = 0;
        return d;
    }

private:
    unsigned char* data_ = nullptr;
    int size_ = 0;
};

/// Builds the single-tile navmesh of `input`. On failure returns empty data and says why in
/// `error` ("no walkable surface", "building the regions failed", ...).
NavMeshData buildNavMeshData(const NavBuildInput& input, const NavBuildSettings& settings, std::string& error);

}  // namespace platform::navdetail
