#pragma once
// A sound in memory: mono samples in [-1, 1] at a sample rate. Clips are made by the synth (see
// Synth.h and AudioLibrary), when first played, and shared, immutable, by every source that
// plays them.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    /// A clip of `frames` samples that `make` returns the first time they are read (from any
    /// thread: clips are shared between the games of a process).
    AudioClip(std::string name, int sampleRate, std::size_t frames, std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const;
    bool empty() const { return frames_ == 0; }
    /// [s]
    float length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.0f;
    }
    /// The largest absolute sample.
    float peak() const;
    /// Root mean square of the samples.
    float rms() const;

private:
    std::string name_;
    int sampleRate_;
    std::size_t frames_;
    std::function<std::vector<float>()> make_;  // the recipe; empty for a clip made whole
    mutable std::once_flag made_;
    mutable std::vector<float> samples_;
};

}  // namespace platform
