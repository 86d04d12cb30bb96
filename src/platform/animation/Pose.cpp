/*
 * Looks up and blends part poses held in two parallel vectors, where one index means the same part
 * in both.
 */
#include "platform/animation/Pose.h"

#include <algorithm>

namespace platform {

const PartPose* Pose::find(std::string_view part) const {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i] == part) return &values_[i];
    return nullptr;
}

void Pose::clear() { std::fill(values_.begin(), values_.end(), PartPose{}); }

void Pose::blendTowards(const Pose& to, float weight) {
    const std::size_t n = std::min(values_.size(), to.values_.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Angles below blend as plain numbers, not along the shorter arc: halfway from 350 to 10
        // degrees is 180.
        values_[i].offset += (to.values_[i].offset - values_[i].offset) * weight;
        values_[i].rotation += (to.values_[i].rotation - values_[i].rotation) * weight;
    }
}

}  // namespace platform
