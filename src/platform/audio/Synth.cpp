/*
 * Mixes notes into a float buffer and turns the result into a clip. add() walks a note sample by
 * sample: frequency advances the phase, the phase gives the wave, and low-pass, envelope and
 * volume shape it before it is summed with what is already there. Sums may pass 1 until
 * normalised() rescales the whole buffer. That call also gives the buffer away, so every note has
 * to be added before it or finish().
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// From t = duration on, the level found first is replaced by the release. With the default
// envelope and a duration of 0.2, t = 0.225 gives 0.7 * (1 - 0.025 / 0.05) = 0.35.
float envelopeAt(const Envelope& e, float t, float duration) {
    float level;
    if (t < e.attack)
        level = e.attack > 0 ? t / e.attack : 1.0f;
    else if (t < e.attack + e.decay)
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / std::max(1e-6f, e.decay);
    else
        level = e.sustain;
    if (t >= duration) {
        // The release falls from whatever level the note had reached when it ended.
        const float held = t - duration;
        // A note can end inside its attack or decay: with an attack of 0.01 and a duration of
        // 0.005 the release falls from 0.5, so the level does not jump to the sustain.
        const float start = duration < e.attack ? (e.attack > 0 ? duration / e.attack : 1.0f)
                            : duration < e.attack + e.decay
                                ? 1.0f - (1.0f - e.sustain) * (duration - e.attack) / std::max(1e-6f, e.decay)
                                : e.sustain;
        level = e.release > 0 ? start * std::max(0.0f, 1.0f - held / e.release) : 0.0f;
    }
    return level;
}

float oscillator(Wave w, float phase, float duty) {
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Square: return p < duty ? 1.0f : -1.0f;
        case Wave::Triangle: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        case Wave::Saw: return 2.0f * p - 1.0f;
        case Wave::Noise: return 0;
    }
    return 0;
}
}  // namespace

float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

Track::Track(int sampleRate, float seconds, bool looping)
    : rate_(sampleRate), looping_(looping), buf_(frames(sampleRate, seconds), 0.0f) {}

std::size_t Track::frames(int sampleRate, float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
}

float Track::noise() {
    noiseState_ = noiseState_ * 1664525u + 1013904223u;
    return static_cast<float>(noiseState_ >> 8) / static_cast<float>(1u << 23) * 2.0f - 1.0f;
}

void Track::add(const Note& n, float at) {
    if (buf_.empty()) return;
    const float total = n.duration + n.envelope.release;
    const auto first = static_cast<std::int64_t>(at * static_cast<float>(rate_));
    const auto count = static_cast<std::int64_t>(total * static_cast<float>(rate_));
    const float dt = 1.0f / static_cast<float>(rate_);
    const float f1 = n.frequencyEnd > 0 ? n.frequencyEnd : n.frequency;
    const bool slides = f1 != n.frequency;  // pow(1, k) is exactly 1: a steady note needs no pow
    float phase = 0, phase2 = 0, lp = 0;
    // Without a cut-off alpha is 1, so lp equals s and the wave passes unchanged.
    const float lpAlpha = n.lowPass > 0 ? 1.0f - std::exp(-kTwoPi * n.lowPass * dt) : 1.0f;
    const auto size = static_cast<std::int64_t>(buf_.size());
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t idx = first + i;
        // In a looping track of 1000 samples, a note of 300 samples at 900 fills 900 to 999 and
        // then 0 to 199.
        if (looping_)
            idx %= size;
        else if (idx >= size)
            break;
        if (idx < 0) continue;
        const float t = static_cast<float>(i) * dt;
        const float k = std::min(1.0f, t / std::max(1e-6f, n.duration));
        // Exponential slide: equal musical steps in equal times.
        float f = slides ? n.frequency * std::pow(f1 / n.frequency, k) : n.frequency;
        if (n.vibratoDepth > 0) f *= 1.0f + n.vibratoDepth * std::sin(kTwoPi * n.vibratoRate * t);
        // The phase is accumulated, not computed as f * t, so a slide or vibrato bends the pitch
        // without a break in the wave.
        phase += f * dt;
        phase2 += 2 * f * dt;
        float s = n.wave == Wave::Noise ? noise() : oscillator(n.wave, phase, n.duty);
        if (n.harmonic > 0) s += n.harmonic * oscillator(Wave::Sine, phase2, 0.5f);
        lp += lpAlpha * (s - lp);
        buf_[static_cast<std::size_t>(idx)] += lp * n.volume * envelopeAt(n.envelope, t, n.duration);
    }
}

std::vector<float> Track::normalised(float peak) {
    float p = 0;
    for (float s : buf_)
        p = std::max(p, std::fabs(s));
    // A silent track has peak 0 and stays as it is, which avoids a division by zero.
    if (p > 0)
        for (float& s : buf_)
            s *= peak / p;
    return std::move(buf_);
}

std::shared_ptr<const AudioClip> Track::finish(std::string name, float peak) {
    return std::make_shared<const AudioClip>(std::move(name), rate_, normalised(peak));
}

}  // namespace platform::synth
