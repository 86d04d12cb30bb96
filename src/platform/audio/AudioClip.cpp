/*
 * Holds a clip's samples, given whole or made by a recipe on the first read, and measures their
 * level.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace platform {

// frames_ is declared before samples_, so the size is read before the vector is moved from.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames, std::function<std::vector<float>()> make)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(frames), make_(std::move(make)) {}

const std::vector<float>& AudioClip::samples() const {
    // Concurrent first readers wait here until one has filled samples_; if the recipe throws, the
    // next read tries again.
    std::call_once(made_, [this] {
        if (!make_) return;
        samples_ = make_();
        samples_.resize(frames_);  // as long as its length said, whatever the recipe made
    });
    return samples_;
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples())
        p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    const auto& all = samples();
    if (all.empty()) return 0;
    double sum = 0;
    for (float s : all)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(all.size())));
}

}  // namespace platform
