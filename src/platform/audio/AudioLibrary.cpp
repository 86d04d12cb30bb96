/*
 * Composes the game's sounds as notes on a synth track and shares the resulting clips across the
 * process. The compose functions only place notes at start times in seconds; a Recipe pairs one
 * with a length, a loop flag and a peak, and clipOf() wraps it in a clip that runs the synth when
 * its samples are first read. clips() holds the single set, and each AudioLibrary copies its
 * pointers, so libraries share samples too. A new sound needs a compose function, a Recipe in
 * Clips, a member set in the constructor and an entry in all().
 */
#include "platform/audio/AudioLibrary.h"

#include "platform/audio/Synth.h"

namespace platform {

using synth::Envelope;
using synth::midi;
using synth::Note;
using synth::Track;
using synth::Wave;

namespace {

constexpr int kRate = AudioLibrary::kSampleRate;
// Sets both the note times in composeMusic() and the clip's length of 16 beats, 8 s, so the loop
// point stays on the bar line if the tempo changes.
constexpr float kMusicBeat = 0.5f;  // [s]

Note pluck(Wave w, float freq, float dur, float vol) {
    Note n;
    n.wave = w;
    n.frequency = freq;
    n.duration = dur;
    n.volume = vol;
    // The second envelope time follows the duration, 0.066 s for a 0.11 s note; the other values
    // are fixed.
    n.envelope = {0.004f, dur * 0.6f, 0.35f, 0.08f};
    return n;
}

void composeClick(Track& t) {
    // A pitched tone with a much shorter noise burst on top, both at time 0 so that they are heard
    // as one click.
    Note n{Wave::Sine, 1500, 900, 0.03f, 0.8f, {0.001f, 0.025f, 0.0f, 0.01f}};
    t.add(n, 0);
    Note snap{Wave::Noise, 1, 0, 0.006f, 0.3f, {0.0005f, 0.005f, 0.0f, 0.004f}};
    snap.lowPass = 5000;
    t.add(snap, 0);
}

void composeTick(Track& t) {
    Note n{Wave::Triangle, 1200, 900, 0.02f, 0.8f, {0.0005f, 0.018f, 0.0f, 0.03f}};
    t.add(n, 0);
    Note knock{Wave::Noise, 1, 0, 0.008f, 0.4f, {0.0005f, 0.006f, 0.0f, 0.01f}};
    knock.lowPass = 3000;
    t.add(knock, 0);
}

void composeBubble(Track& t) {
    const float sweeps[3][2] = {{380, 900}, {480, 1100}, {620, 1400}};
    for (int i = 0; i < 3; ++i) {
        Note n{Wave::Sine, sweeps[i][0], sweeps[i][1], 0.07f, 0.7f, {0.004f, 0.05f, 0.4f, 0.03f}};
        // Starts at 0, 0.09 and 0.18 s, each 0.02 s after the previous note's duration of 0.07 s
        // ends.
        t.add(n, 0.09f * static_cast<float>(i));
    }
}

void composeRescue(Track& t) {
    // MIDI notes C5, E5, G5 and C6: a rising C major chord.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Note bell{Wave::Sine, midi(notes[i]), 0, 0.08f, 0.5f, {0.002f, 0.08f, 0.3f, 0.45f}};
        bell.harmonic = 0.35f;
        t.add(bell, 0.08f * static_cast<float>(i));
    }
}

void composeWin(Track& t) {
    const int up[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Note n = pluck(Wave::Square, midi(up[i]), 0.11f, 0.3f);
        n.duty = 0.25f;
        n.lowPass = 4000;
        t.add(n, 0.12f * static_cast<float>(i));
        // The same tune 12 semitones, one octave, lower.
        t.add(pluck(Wave::Triangle, midi(up[i] - 12), 0.11f, 0.4f), 0.12f * static_cast<float>(i));
    }
    // The run's last note starts at 0.36 s and lasts 0.11 s, so the held C major chord at 0.5 s
    // comes in just after it.
    for (int n : {84, 88, 91}) {
        Note chord{Wave::Square, midi(n), 0, 0.5f, 0.22f, {0.005f, 0.1f, 0.6f, 0.35f}};
        chord.duty = 0.3f;
        chord.lowPass = 3500;
        chord.vibratoDepth = 0.004f;
        chord.vibratoRate = 6;
        t.add(chord, 0.5f);
    }
    t.add(Note{Wave::Triangle, midi(48), 0, 0.5f, 0.5f, {0.005f, 0.1f, 0.7f, 0.35f}}, 0.5f);
}

void composeLose(Track& t) {
    const int down[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        Note n{Wave::Saw, midi(down[i]), 0, 0.24f, 0.45f, {0.01f, 0.08f, 0.7f, 0.06f}};
        n.lowPass = 1400;
        t.add(n, 0.32f * static_cast<float>(i));
    }
    // Follows three steps of 0.32 s, hence the start at 0.96 s; its 0.75 s run to 1.71 s, inside
    // the clip's 2 s.
    Note last{Wave::Saw, midi(64), midi(62), 0.75f, 0.45f, {0.01f, 0.1f, 0.7f, 0.2f}};
    last.lowPass = 1200;
    last.vibratoDepth = 0.02f;
    last.vibratoRate = 5;
    t.add(last, 0.96f);
}

void composeMusic(Track& t) {
    // Four bars at 120 beats per minute in C major: C, G, A minor, F.
    constexpr float beat = kMusicBeat, eighth = beat / 2;
    const int bass[4] = {36, 43, 45, 41};
    // G and F are inverted, with B and A lowest, so no voice moves more than four semitones
    // between chords, the loop's return to C included.
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    // Eight eighths for each of the four bars, read at bar * 8 + k: bar 2, k 3 is entry 19, note
    // 76, played at 4 + 0.75 = 4.75 s.
    const int melody[32] = {76, 79, 84, 79, 76, 79, 81, 79, 74, 79, 83, 79, 74, 79, 81, 83,
                            84, 83, 81, 76, 81, 83, 84, 88, 77, 81, 84, 81, 79, 77, 76, 74};
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar) * 4 * beat;
        for (int k = 0; k < 4; ++k) {
            const float at = b0 + static_cast<float>(k) * beat;
            // Bass on the beats, root and fifth; a soft kick on one and three.
            const int note = bass[bar] + (k % 2 == 1 ? 7 : 0);
            t.add(pluck(Wave::Triangle, midi(note), beat * 0.8f, 0.5f), at);
            if (k % 2 == 0) t.add(Note{Wave::Sine, 140, 45, 0.09f, 0.6f, {0.001f, 0.08f, 0.0f, 0.03f}}, at);
            // Chord stabs on the off-beats.
            for (int c : chords[bar]) {
                Note stab = pluck(Wave::Square, midi(c), eighth * 0.6f, 0.07f);
                stab.duty = 0.25f;
                stab.lowPass = 2500;
                t.add(stab, at + eighth);
            }
        }
        for (int k = 0; k < 8; ++k) {
            const float at = b0 + static_cast<float>(k) * eighth;
            Note lead = pluck(Wave::Triangle, midi(melody[bar * 8 + k]), eighth * 0.85f, 0.28f);
            lead.harmonic = 0.15f;
            t.add(lead, at);
            // Even eighths fall on the beat and get the louder hat.
            Note hat{Wave::Noise, 1, 0, 0.01f, k % 2 ? 0.06f : 0.1f, {0.0005f, 0.008f, 0.0f, 0.02f}};
            t.add(hat, at);
        }
    }
}

void composeFootstep(Track& t) {
    // Two steps 0.25 s apart in a looping clip of 0.5 s, so the spacing stays even across the loop
    // point.
    for (float at : {0.0f, 0.25f}) {
        Note scuff{Wave::Noise, 1, 0, 0.04f, 0.6f, {0.002f, 0.03f, 0.2f, 0.05f}};
        scuff.lowPass = 700;
        t.add(scuff, at);
        t.add(Note{Wave::Sine, 95, 55, 0.05f, 0.5f, {0.002f, 0.04f, 0.0f, 0.03f}}, at);
    }
}

void composeBite(Track& t) {
    for (float at : {0.0f, 0.14f}) {
        Note crunch{Wave::Noise, 1, 0, 0.04f, 0.5f, {0.001f, 0.03f, 0.1f, 0.03f}};
        crunch.lowPass = 2200;
        t.add(crunch, at);
        Note jaw{Wave::Square, 230, 90, 0.06f, 0.45f, {0.001f, 0.05f, 0.2f, 0.03f}};
        jaw.duty = 0.3f;
        jaw.lowPass = 1500;
        t.add(jaw, at);
    }
}

void composeCoin(Track& t) {
    Note a{Wave::Square, midi(83), 0, 0.07f, 0.4f, {0.001f, 0.02f, 0.8f, 0.01f}};
    a.duty = 0.25f;
    a.lowPass = 6000;
    t.add(a, 0);
    // The copy keeps the duty and low-pass settings; this note starts at 0.07 s, just as the first
    // one's duration ends.
    Note b = a;
    b.frequency = midi(88);
    b.duration = 0.22f;
    b.envelope = {0.001f, 0.2f, 0.2f, 0.1f};
    t.add(b, 0.07f);
}

}  // namespace

namespace {

/// How a clip is made: its length, whether it loops, the peak it is scaled to, and the notes.
struct Recipe {
    // Clips fills these fields by position, so their order matters.
    const char* name;
    float seconds;
    bool looping;
    float peak;
    void (*compose)(Track&);
};

/// A clip whose samples are synthesised the first time they are read: a headless game never
/// reads them, and its start-up is mostly spared the synth.
std::shared_ptr<const AudioClip> clipOf(const Recipe& r) {
    // The lambda copies r because the Recipe passed in is a temporary, gone long before the
    // samples are read. The frame count comes from the seconds alone, so the clip knows its length
    // without running the synth.
    return std::make_shared<const AudioClip>(r.name, kRate, Track::frames(kRate, r.seconds), [r] {
        Track t(kRate, r.seconds, r.looping);
        r.compose(t);
        return t.normalised(r.peak);
    });
}

/// The clips, made once per process: they are immutable and the same in every game, and
/// synthesising them is most of a game's start-up (simulations start a game per match).
struct Clips {
    std::shared_ptr<const AudioClip> click = clipOf({"click", 0.06f, false, 0.6f, composeClick}),
                                     tick = clipOf({"tick", 0.07f, false, 0.55f, composeTick}),
                                     bubble = clipOf({"bubble", 0.36f, false, 0.7f, composeBubble}),
                                     rescue = clipOf({"rescue", 0.85f, false, 0.75f, composeRescue}),
                                     win = clipOf({"win", 1.5f, false, 0.8f, composeWin}),
                                     lose = clipOf({"lose", 2.0f, false, 0.8f, composeLose}),
                                     music = clipOf({"music", 16 * kMusicBeat, true, 0.7f, composeMusic}),
                                     footstep = clipOf({"footstep", 0.5f, true, 0.6f, composeFootstep}),
                                     bite = clipOf({"bite", 0.32f, false, 0.75f, composeBite}),
                                     coin = clipOf({"coin", 0.42f, false, 0.6f, composeCoin});
};

const Clips& clips() {
    // A function-local static is built once, on the first call, even when several threads make
    // that call together.
    static const Clips made;
    return made;
}

}  // namespace

AudioLibrary::AudioLibrary()
    : click(clips().click), tick(clips().tick), bubble(clips().bubble), rescue(clips().rescue), win(clips().win),
      lose(clips().lose), music(clips().music), footstep(clips().footstep), bite(clips().bite), coin(clips().coin) {}

std::vector<std::shared_ptr<const AudioClip>> AudioLibrary::all() const {
    return {click, tick, bubble, rescue, win, lose, music, footstep, bite, coin};
}

}  // namespace platform
