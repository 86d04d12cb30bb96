#pragma once
// A pose: for each named part of an animated object, an offset from its rest position and a
// rotation on top of its rest rotation, both in the part's parent space.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct PartPose {
    Vec3 offset{0};    ///< added to the rest local position [local units]
    Vec3 rotation{0};  ///< Euler angles (pitch, yaw, roll) applied after the rest rotation [deg]
};

class Pose {
public:
    Pose() = default;
    explicit Pose(std::vector<std::string> parts) : parts_(std::move(parts)), values_(parts_.size()) {}

    int partCount() const { return static_cast<int>(parts_.size()); }
    const std::string& partName(int i) const { return parts_[static_cast<std::size_t>(i)]; }
    PartPose& at(int i) { return values_[static_cast<std::size_t>(i)]; }
    const PartPose& at(int i) const { return values_[static_cast<std::size_t>(i)]; }
    /// The pose of a part by name, or nullptr when the pose has no such part.
    const PartPose* find(std::string_view part) const;
    /// Every part back to its rest pose.
    void clear();
    /// Takes the values of `other`, a pose of the same parts.
    void copyValues(const Pose& other) { values_ = other.values_; }
    /// Blends this pose towards `to` (same parts) by `weight` in [0, 1].
    void blendTowards(const Pose& to, float weight);

private:
    std::vector<std::string> parts_;
    std::vector<PartPose> values_;
};

}  // namespace platform
