#pragma once
// A sound in memory: mono samples in [-1, 1] at a sample rate. Clips are made by the synth at
// start-up (see Synth.h and AudioLibrary) and shared, immutable, by every source that plays them.

#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    /// [s]
    float length() const {
        return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f;
    }
    /// The largest absolute sample.
    float peak() const;
    /// Root mean square of the samples.
    float rms() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace platform
