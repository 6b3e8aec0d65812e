#include "tools/soundgen/Music.h"

#include <array>
#include <cmath>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace SoundGen {
namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 0.625;  // 96 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 12;  // three rounds of the four chords: 30 s
constexpr double kBar = kBeat * kBeatsPerBar;
constexpr double kLength = kBar * kBars;

// I - vi - IV - V in C major: each chord's three notes from the bottom, as MIDI numbers.
constexpr std::array<std::array<int, 3>, 4> kChords = {{
    {60, 64, 67},  // C
    {57, 60, 64},  // Am
    {53, 57, 60},  // F
    {55, 59, 62},  // G
}};

struct Note {
    double beat;  // from the start of the bar
    int midi;
    double beats;
};

// The tune of the second and third rounds, one phrase a bar. The last bar climbs to D6 so the
// loop falls back onto the opening C chord.
const std::vector<std::vector<Note>>& Melody() {
    static const std::vector<std::vector<Note>> bars = {
        {{0, 76, 1}, {1, 79, 1}, {2, 84, 1.5}, {3.5, 83, 0.5}},
        {{0, 81, 2}, {2, 79, 1}, {3, 76, 1}},
        {{0, 77, 1}, {1, 81, 1}, {2, 84, 1}, {3, 81, 1}},
        {{0, 79, 3}, {3, 74, 1}},
        {{0, 76, 0.5}, {0.5, 74, 0.5}, {1, 72, 1}, {2, 79, 1}, {3, 76, 1}},
        {{0, 81, 1}, {1, 84, 1}, {2, 83, 1}, {3, 81, 1}},
        {{0, 84, 1.5}, {1.5, 81, 0.5}, {2, 77, 1}, {3, 81, 1}},
        {{0, 79, 2}, {2, 83, 1}, {3, 86, 1}},
    };
    return bars;
}

Sound Silence(int channels) {
    Sound sound;
    sound.sampleRate = kRate;
    sound.channels = channels;
    sound.samples.assign(static_cast<std::size_t>(std::lround(kLength * kRate)) * channels, 0.0f);
    return sound;
}

void AddPads(Sound& mix) {
    for (int bar = 0; bar < kBars; ++bar) {
        for (const int note : kChords[bar % 4]) {
            // Two voices a hair apart in pitch and spread apart in space: a soft chorus.
            for (const double detune : {-1.0, 1.0}) {
                AddTone(mix, bar * kBar,
                        {.frequency = NoteFrequency(note) * (1.0 + detune * 0.0015),
                         .duration = kBar + 0.6,
                         .amplitude = 0.045,
                         .wave = Wave::Soft,
                         .attack = 0.45,
                         .release = 0.7,
                         .pan = detune * 0.45},
                        true);
            }
        }
    }
}

void AddBass(Sound& mix) {
    const Note pattern[] = {{0, 0, 1.4}, {1.5, 0, 0.4}, {2, 0, 1.4}, {3.5, 7, 0.4}};
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = kChords[bar % 4][0] - 12;
        for (const Note& step : pattern) {
            AddTone(mix, bar * kBar + step.beat * kBeat,
                    {.frequency = NoteFrequency(root + step.midi),
                     .duration = step.beats * kBeat,
                     .amplitude = 0.26,
                     .wave = Wave::Triangle,
                     .attack = 0.006,
                     .release = 0.08,
                     .decay = 0.4},
                    true);
        }
    }
}

void AddArpeggio(Sound& melodic) {
    // Up and down the chord an octave higher, in eighths, swaying left and right.
    const int order[] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = kChords[bar % 4];
        for (int step = 0; step < 8; ++step) {
            const int index = order[step];
            const int note = index == 3 ? chord[0] + 24 : chord[index] + 12;
            AddTone(melodic, bar * kBar + step * kBeat / 2.0,
                    {.frequency = NoteFrequency(note),
                     .duration = 0.5,
                     .amplitude = 0.085,
                     .wave = Wave::Bell,
                     .attack = 0.003,
                     .release = 0.15,
                     .decay = 0.16,
                     .pan = step % 2 == 0 ? -0.5 : 0.5},
                    true);
        }
    }
}

void AddMelody(Sound& melodic) {
    const auto& bars = Melody();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double barStart = (4.0 + static_cast<double>(i)) * kBar;
        for (const Note& note : bars[i]) {
            AddTone(melodic, barStart + note.beat * kBeat,
                    {.frequency = NoteFrequency(note.midi),
                     .duration = note.beats * kBeat + 0.1,
                     .amplitude = 0.15,
                     .wave = Wave::Triangle,
                     .attack = 0.02,
                     .release = 0.18,
                     .vibratoDepth = 0.12,
                     .vibratoRate = 5.0,
                     .pan = 0.1},
                    true);
        }
    }
}

void AddDrums(Sound& mix) {
    Noise noise(7);
    for (int bar = 0; bar < kBars; ++bar) {
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            const double at = bar * kBar + beat * kBeat;
            if (beat % 2 == 0) {
                AddTone(mix, at,
                        {.frequency = 110.0,
                         .endFrequency = 45.0,
                         .duration = 0.22,
                         .amplitude = 0.3,
                         .wave = Wave::Sine,
                         .attack = 0.002,
                         .release = 0.05,
                         .decay = 0.09},
                        true);
            }
            // A shaker on the off-beats, a touch louder on the second and fourth.
            AddNoiseBurst(mix, at + kBeat / 2.0, 0.07, beat % 2 == 1 ? 0.09 : 0.06, 4000.0, 11000.0,
                          0.022, noise, 0.3, true);
        }
    }
}

// A ping-pong echo that runs round the loop: the echoes of the last bar land in the first.
void AddCircularEcho(Sound& mix, const Sound& dry, double delay, double feedback, double level) {
    const std::size_t frames = dry.Frames();
    const auto lag = static_cast<std::size_t>(std::lround(delay * kRate));
    std::vector<float> left(frames, 0.0f);
    std::vector<float> right(frames, 0.0f);
    // Each pass goes once round the loop; the echoes fade by `feedback` per repeat, so a few
    // passes settle them.
    for (int pass = 0; pass < 10; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            const std::size_t from = (i + frames - lag) % frames;
            const float input = 0.5f * (dry.samples[from * 2] + dry.samples[from * 2 + 1]);
            left[i] = input + static_cast<float>(feedback) * right[from];
            right[i] = static_cast<float>(feedback) * left[from];
        }
    }
    for (std::size_t i = 0; i < frames; ++i) {
        mix.samples[i * 2] += dry.samples[i * 2] + static_cast<float>(level) * left[i];
        mix.samples[i * 2 + 1] += dry.samples[i * 2 + 1] + static_cast<float>(level) * right[i];
    }
}

}  // namespace

Sound MakeBackgroundMusic() {
    Sound mix = Silence(2);
    Sound melodic = Silence(2);
    AddPads(mix);
    AddBass(mix);
    AddDrums(mix);
    AddArpeggio(melodic);
    AddMelody(melodic);
    AddCircularEcho(mix, melodic, kBeat * 0.75, 0.35, 0.35);
    Normalize(mix, 0.8f);
    return mix;
}

}  // namespace SoundGen
