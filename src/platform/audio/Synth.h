#pragma once
// A small synthesiser for the game's sounds: oscillators (sine, square, triangle, saw, noise)
// with a pitch slide and vibrato, ADSR envelopes and a one-pole low-pass, written into a track.
// Noise comes from the track's own generator, so the same recipe always gives the same clip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  ///< [s]
    float decay = 0.05f;    ///< [s]
    float sustain = 0.7f;   ///< level held until the release [0, 1]
    float release = 0.05f;  ///< [s], after the note's duration
};

struct Note {
    Wave wave = Wave::Sine;
    float frequency = 440;   ///< at the start [Hz]
    float frequencyEnd = 0;  ///< at the end of the duration; 0 keeps the start [Hz]
    float duration = 0.2f;   ///< until the release begins [s]
    float volume = 0.5f;     ///< peak level [0, 1]
    Envelope envelope;
    float duty = 0.5f;       ///< square only, fraction of the period high
    float vibratoDepth = 0;  ///< fraction of the frequency
    float vibratoRate = 5;   ///< [Hz]
    float lowPass = 0;       ///< cut-off of a one-pole low-pass; 0 for none [Hz]
    float harmonic = 0;      ///< level of an added octave above (bells, organs) [0, 1]
};

/// MIDI note number to frequency (69 is A4, 440 Hz).
float midi(int note);

class Track {
public:
    /// A silent track of `seconds`. A looping track wraps the tails of late notes to its start,
    /// so it repeats without a click.
    Track(int sampleRate, float seconds, bool looping = false);

    /// Adds `note` starting at `at` seconds.
    void add(const Note& note, float at);
    /// Scales the track so its peak is `peak`, and returns it as a clip.
    std::shared_ptr<const AudioClip> finish(std::string name, float peak = 0.8f);
    /// Scales the track so its peak is `peak`, and hands over its samples.
    std::vector<float> normalised(float peak);
    /// The samples in a track of `seconds`.
    static std::size_t frames(int sampleRate, float seconds);

    int sampleRate() const { return rate_; }

private:
    float noise();

    int rate_;
    bool looping_;
    std::vector<float> buf_;
    std::uint32_t noiseState_ = 0x9e3779b9u;
};

}  // namespace platform::synth
