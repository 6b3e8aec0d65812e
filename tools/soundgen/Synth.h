#pragma once

#include <cstdint>
#include <vector>

#include "tools/soundgen/Sound.h"

// The small synthesiser behind the game's sounds: tones with envelopes, filtered noise, and the
// finishing steps every clip goes through.
namespace SoundGen {

enum class Wave {
    Sine,
    Triangle,
    Soft,   // odd harmonics rolling off fast: a mellow reed
    Brass,  // every harmonic rolling off: a bright horn
    Bell,   // a sine with inharmonic partials that die out first
};

struct Tone {
    double frequency = 440.0;
    double endFrequency = 0.0;  // a glide to this pitch over the tone; 0 keeps the pitch
    double duration = 0.2;      // seconds from the start to the end of the release
    double amplitude = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double release = 0.05;
    double decay = 0.0;         // time constant of an exponential decay after the attack; 0 holds
    double vibratoDepth = 0.0;  // in semitones
    double vibratoRate = 5.5;
    double pan = 0.0;  // -1 left .. 1 right; only for two channels
};

// Adds a tone starting at `start` seconds. With `wrap` set, samples past the end continue
// from the start of the clip, so a loop's last notes ring on into its first bar.
void AddTone(Sound& sound, double start, const Tone& tone, bool wrap = false);

// A deterministic noise source (xorshift), the same sequence for the same seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}
    float Next();

private:
    std::uint32_t _state;
};

// Adds a burst of noise through a one-pole band (high-passed at `low`, low-passed at `high`
// hertz), with an exponential decay of time constant `decay`.
void AddNoiseBurst(Sound& sound, double start, double duration, double amplitude, double low,
                   double high, double decay, Noise& noise, double pan = 0.0, bool wrap = false);

// Scales the clip so that its loudest sample has the magnitude `peak`.
void Normalize(Sound& sound, float peak);

// How loud the clip sounds, in dB below full scale: the RMS level of its loudest 400 ms (the
// whole clip when shorter), after a gentle high-pass at 100 Hz that discounts the bass a small
// speaker cannot play anyway.
double LoudnessDb(const Sound& sound);

// The share (0..1) of the clip's energy above `hertz`, measured through a second-order
// high-pass filter.
double EnergyShareAbove(const Sound& sound, double hertz);

// Scales the clip to the given loudness (LoudnessDb).
void NormalizeLoudness(Sound& sound, double loudnessDb);

// Raised-cosine fades at both ends, so playback neither starts nor stops with a click.
void FadeEdges(Sound& sound, double fadeIn, double fadeOut);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(int midiNote);

}  // namespace SoundGen
