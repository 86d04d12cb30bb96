#include "platform/audio/AudioClip.h"

#include <cmath>

namespace platform {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples_)
        p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float s : samples_)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace platform
