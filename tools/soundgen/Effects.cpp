#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/soundgen/Synth.h"

namespace SoundGen {
namespace {

constexpr int kRate = 44100;
constexpr float kPeak = 0.89f;  // -1 dBFS
// Every effect plays at this loudness (see LoudnessDb), so none jumps out over the others.
constexpr double kLoudness = -16.0;

Sound Blank(double seconds) {
    Sound sound;
    sound.sampleRate = kRate;
    sound.channels = 1;
    sound.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
    return sound;
}

// Every effect ends the same way: at the common loudness, never above -1 dBFS, with no click at
// either end.
Sound Finish(Sound sound) {
    FadeEdges(sound, 0.004, 0.04);
    NormalizeLoudness(sound, kLoudness);
    float loudest = 0.0f;
    for (const float sample : sound.samples) loudest = std::max(loudest, std::abs(sample));
    if (loudest > kPeak) Normalize(sound, kPeak);
    return sound;
}

}  // namespace

Sound MakeClock() {
    Sound sound = Blank(1.2);
    Noise noise(11);
    // Four beats of a pendulum clock: a high tick, a lower tock.
    for (int beat = 0; beat < 4; ++beat) {
        const double start = 0.02 + beat * 0.28;
        const bool tick = beat % 2 == 0;
        const double pitch = tick ? 2350.0 : 1760.0;
        AddTone(sound, start,
                {.frequency = pitch,
                 .duration = 0.14,
                 .amplitude = tick ? 0.6 : 0.8,
                 .wave = Wave::Bell,
                 .attack = 0.001,
                 .release = 0.05,
                 .decay = 0.07});
        // The wooden body rings on a little after each beat, so the ticking has some weight.
        AddTone(sound, start,
                {.frequency = pitch * 0.5,
                 .duration = 0.22,
                 .amplitude = 0.6,
                 .wave = Wave::Sine,
                 .attack = 0.001,
                 .release = 0.05,
                 .decay = 0.07});
        AddNoiseBurst(sound, start, 0.03, 0.5, 1800.0, 7000.0, 0.006, noise);
    }
    sound.samples.resize(static_cast<std::size_t>(1.2 * kRate));
    return Finish(std::move(sound));
}

Sound MakeGameLose() {
    Sound sound = Blank(1.45);
    // G4, F#4, F4, then a long E4 that sags and wobbles.
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        AddTone(sound, 0.02 + i * 0.24,
                {.frequency = NoteFrequency(notes[i]),
                 .duration = 0.26,
                 .amplitude = 0.45,
                 .wave = Wave::Soft,
                 .attack = 0.015,
                 .release = 0.06});
    }
    AddTone(sound, 0.74,
            {.frequency = NoteFrequency(64),
             .endFrequency = NoteFrequency(63) * 0.98,
             .duration = 0.68,
             .amplitude = 0.5,
             .wave = Wave::Soft,
             .attack = 0.02,
             .release = 0.3,
             .vibratoDepth = 0.35,
             .vibratoRate = 6.0});
    // A low sigh under the last note.
    AddTone(sound, 0.74,
            {.frequency = NoteFrequency(40),
             .duration = 0.66,
             .amplitude = 0.25,
             .wave = Wave::Triangle,
             .attack = 0.03,
             .release = 0.3});
    sound.samples.resize(static_cast<std::size_t>(1.45 * kRate));
    return Finish(std::move(sound));
}

Sound MakeGameWin() {
    Sound sound = Blank(1.45);
    // C5 E5 G5 climbing into a held C major chord, with chimes on top.
    const int climb[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        AddTone(sound, 0.02 + i * 0.1,
                {.frequency = NoteFrequency(climb[i]),
                 .duration = 0.16,
                 .amplitude = 0.35,
                 .wave = Wave::Brass,
                 .attack = 0.008,
                 .release = 0.05});
    }
    for (const int note : {72, 76, 79, 84}) {
        AddTone(sound, 0.32,
                {.frequency = NoteFrequency(note),
                 .duration = 1.1,
                 .amplitude = 0.2,
                 .wave = Wave::Brass,
                 .attack = 0.02,
                 .release = 0.5,
                 .vibratoDepth = 0.08});
    }
    const int chimes[] = {96, 100, 103, 108};
    for (int i = 0; i < 4; ++i) {
        AddTone(sound, 0.36 + i * 0.07,
                {.frequency = NoteFrequency(chimes[i]),
                 .duration = 0.6,
                 .amplitude = 0.12,
                 .wave = Wave::Bell,
                 .attack = 0.002,
                 .release = 0.2,
                 .decay = 0.18});
    }
    sound.samples.resize(static_cast<std::size_t>(1.45 * kRate));
    return Finish(std::move(sound));
}

Sound MakeSuccessTap() {
    Sound sound = Blank(0.6);
    // E6 then B6: a rising fifth, bright and short.
    AddTone(sound, 0.005,
            {.frequency = NoteFrequency(88),
             .duration = 0.45,
             .amplitude = 0.5,
             .wave = Wave::Bell,
             .attack = 0.002,
             .release = 0.1,
             .decay = 0.14});
    AddTone(sound, 0.075,
            {.frequency = NoteFrequency(95),
             .duration = 0.5,
             .amplitude = 0.45,
             .wave = Wave::Bell,
             .attack = 0.002,
             .release = 0.15,
             .decay = 0.16});
    sound.samples.resize(static_cast<std::size_t>(0.6 * kRate));
    return Finish(std::move(sound));
}

Sound MakeWrongTap() {
    Sound sound = Blank(0.38);
    // Two notes that each drop a little: a gentle "nuh-uh", not a harsh buzzer. They sit in the
    // middle of the range with bright harmonics, where a phone's small speaker plays them; a
    // soft octave below gives them body on headphones.
    const struct {
        double start, from, to, duration, release, decay;
    } notes[] = {{0.005, 466.0, 415.0, 0.13, 0.04, 0.09}, {0.15, 392.0, 330.0, 0.2, 0.1, 0.12}};
    for (const auto& n : notes) {
        AddTone(sound, n.start,
                {.frequency = n.from,
                 .endFrequency = n.to,
                 .duration = n.duration,
                 .amplitude = 0.45,
                 .wave = Wave::Brass,
                 .attack = 0.004,
                 .release = n.release,
                 .decay = n.decay});
        AddTone(sound, n.start,
                {.frequency = n.from / 2,
                 .endFrequency = n.to / 2,
                 .duration = n.duration,
                 .amplitude = 0.2,
                 .wave = Wave::Soft,
                 .attack = 0.004,
                 .release = n.release,
                 .decay = n.decay});
    }
    sound.samples.resize(static_cast<std::size_t>(0.38 * kRate));
    return Finish(std::move(sound));
}

}  // namespace SoundGen
