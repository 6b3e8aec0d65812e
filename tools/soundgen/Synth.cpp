/*
 * Builds clips out of tones and filtered noise, then measures and sets their level. The two Add
 * functions compute one value per frame and pass it to a shared mixing step, which adds it to what
 * the clip already holds, so layered sounds can sum past 1. The levelling functions scale the clip
 * in place and belong after the last layer, since a layer added later would escape the scaling.
 * The loudness and energy measures only read the clip, through the same high-pass filter.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace SoundGen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double WaveSample(Wave wave, double phase, double t) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            // Band-limited: odd harmonics at 1/n^2 with alternating signs.
            double sum = 0.0;
            for (int n = 1, sign = 1; n <= 9; n += 2, sign = -sign) {
                // Five harmonics bring the peak to about 0.96, not quite 1: at phase pi/2 the sum
                // is 1 + 1/9 + 1/25 + 1/49 + 1/81 = 1.184, times 8/pi^2 = 0.811.
                sum += sign * std::sin(n * phase) / (n * n);
            }
            return sum * 8.0 / (std::numbers::pi * std::numbers::pi);
        }
        case Wave::Soft:
            return std::sin(phase) + std::sin(3.0 * phase) / 6.0 + std::sin(5.0 * phase) / 20.0;
        case Wave::Brass: {
            double sum = 0.0;
            double weight = 1.0;
            for (int n = 1; n <= 8; ++n) {
                sum += weight * std::sin(n * phase) / n;
                weight *= 0.78;
            }
            return sum * 0.8;
        }
        case Wave::Bell:
            // The upper partials aren't whole multiples of the phase, so the caller must let the
            // phase run on without wrapping it at 2 pi, or they would jump. They die away quickly
            // and leave the plain sine.
            return std::sin(phase) + 0.45 * std::sin(2.76 * phase) * std::exp(-t / 0.09) +
                   0.22 * std::sin(5.40 * phase) * std::exp(-t / 0.04);
    }
    return 0.0;
}

double Envelope(const Tone& tone, double t) {
    double gain = 1.0;
    if (tone.attack > 0.0 && t < tone.attack) {
        gain = 0.5 - 0.5 * std::cos(std::numbers::pi * t / tone.attack);
    } else if (tone.decay > 0.0) {
        // Decay counts from the end of the attack, where the gain is 1, so the two meet without a
        // step. With a decay of 0.07 the gain is down to 0.37 after a further 0.07 s.
        gain = std::exp(-(t - tone.attack) / tone.decay);
    }
    const double untilEnd = tone.duration - t;
    if (tone.release > 0.0 && untilEnd < tone.release) {
        gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, untilEnd) / tone.release);
    }
    return gain;
}

struct PanGains {
    double left = 1.0;
    double right = 1.0;
};

// Equal-power panning that leaves a centred sound at full level in both channels.
PanGains Pan(double pan) {
    // The centre gives pi/4, and 0.707 times the square root of 2 is 1 on each side; full left
    // gives 1.414 and 0.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    return {std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
}

// Mixes `value` into frame `frame` of the clip, growing it or wrapping around as asked.
void Mix(Sound& sound, std::size_t frame, double value, PanGains gains, bool wrap) {
    const auto channels = static_cast<std::size_t>(sound.channels);
    std::size_t frames = sound.Frames();
    if (wrap) {
        frame %= frames;
    } else if (frame >= frames) {
        sound.samples.resize((frame + 1) * channels, 0.0f);
    }
    if (channels == 1) {
        sound.samples[frame] += static_cast<float>(value);
    } else {
        sound.samples[frame * 2] += static_cast<float>(value * gains.left);
        sound.samples[frame * 2 + 1] += static_cast<float>(value * gains.right);
    }
}

}  // namespace

void AddTone(Sound& sound, double start, const Tone& tone, bool wrap) {
    const double rate = sound.sampleRate;
    const auto first = static_cast<std::size_t>(std::lround(start * rate));
    const auto count = static_cast<std::size_t>(std::lround(tone.duration * rate));
    const PanGains gains = Pan(tone.pan);
    // The logarithm makes the glide even in pitch rather than in hertz: from 110 to 45 Hz the
    // halfway point is about 70 Hz, not 77.5. An end frequency of 0 means no glide.
    const double glide =
        tone.endFrequency > 0.0 ? std::log(tone.endFrequency / tone.frequency) : 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double progress = t / tone.duration;
        const double vibrato =
            tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) * std::min(1.0, t * 4.0);
        const double frequency =
            tone.frequency * std::exp(glide * progress) * std::exp2(vibrato / 12.0);
        Mix(sound, first + i, tone.amplitude * Envelope(tone, t) * WaveSample(tone.wave, phase, t),
            gains, wrap);
        // Summing the phase step by step keeps the wave continuous while the frequency moves;
        // working it out from t and the current frequency would make it jump.
        phase += kTwoPi * frequency / rate;
    }
}

float Noise::Next() {
    // A xorshift generator: the same starting state gives the same noise on every run, and a state
    // of zero would stay zero.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

void AddNoiseBurst(Sound& sound, double start, double duration, double amplitude, double low,
                   double high, double decay, Noise& noise, double pan, bool wrap) {
    const double rate = sound.sampleRate;
    const auto first = static_cast<std::size_t>(std::lround(start * rate));
    const auto count = static_cast<std::size_t>(std::lround(duration * rate));
    const double lowAlpha = std::exp(-kTwoPi * low / rate);
    const double highAlpha = 1.0 - std::exp(-kTwoPi * high / rate);
    const PanGains gains = Pan(pan);
    double lowState = 0.0;
    double highState = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double input = noise.Next();
        highState += highAlpha * (input - highState);  // low-pass at `high`
        lowState = lowAlpha * lowState + (1.0 - lowAlpha) * highState;
        const double band = highState - lowState;  // minus its own low end: high-pass at `low`
        // Ramps of 2 ms in and 4 ms out keep the burst from clicking: in one of 0.03 s the edge is
        // 0.5 at 0.001 s and again at 0.028 s.
        const double edge = std::min({1.0, t / 0.002, (duration - t) / 0.004});
        Mix(sound, first + i, amplitude * band * std::exp(-t / decay) * std::max(0.0, edge), gains,
            wrap);
    }
}

void Normalize(Sound& sound, float peak) {
    float loudest = 0.0f;
    for (const float sample : sound.samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    if (loudest <= 0.0f) {
        return;
    }
    const float scale = peak / loudest;
    for (float& sample : sound.samples) {
        sample *= scale;
    }
}

namespace {

// A second-order Butterworth high-pass over the clip's first channel.
std::vector<double> HighPassed(const Sound& sound, double hertz) {
    // The tangent makes up for the frequency warping of the bilinear transform, so the cutoff
    // falls at `hertz`, which must stay below half the sample rate.
    const double w = std::tan(std::numbers::pi * hertz / sound.sampleRate);
    const double k = 1.0 / (1.0 + std::numbers::sqrt2 * w + w * w);
    const double b0 = k, b1 = -2 * k, b2 = k;
    const double a1 = 2 * (w * w - 1) * k, a2 = (1 - std::numbers::sqrt2 * w + w * w) * k;
    std::vector<double> out(sound.Frames());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const auto channels = static_cast<std::size_t>(sound.channels);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = sound.samples[i * channels];
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        out[i] = y;
    }
    return out;
}

}  // namespace

double LoudnessDb(const Sound& sound) {
    const std::vector<double> x = HighPassed(sound, 100.0);
    if (x.empty()) return -120.0;
    // A clip shorter than 0.4 s is measured as a single window over its whole length.
    const std::size_t window = std::min(x.size(), static_cast<std::size_t>(0.4 * sound.sampleRate));
    const std::size_t hop =
        std::max<std::size_t>(1, static_cast<std::size_t>(0.01 * sound.sampleRate));
    std::vector<double> squares(x.size() + 1, 0.0);
    // squares[i] holds the energy of the first i samples, so a window's energy is one subtraction,
    // however long the window is.
    for (std::size_t i = 0; i < x.size(); ++i) squares[i + 1] = squares[i] + x[i] * x[i];
    double loudest = 0;
    for (std::size_t start = 0; start + window <= x.size(); start += hop) {
        loudest = std::max(loudest, (squares[start + window] - squares[start]) / window);
    }
    return loudest > 0 ? 10.0 * std::log10(loudest) : -120.0;
}

double EnergyShareAbove(const Sound& sound, double hertz) {
    const std::vector<double> high = HighPassed(sound, hertz);
    double all = 0, above = 0;
    const auto channels = static_cast<std::size_t>(sound.channels);
    for (std::size_t i = 0; i < high.size(); ++i) {
        const double x = sound.samples[i * channels];
        all += x * x;
        above += high[i] * high[i];
    }
    return all > 0 ? above / all : 0.0;
}

void NormalizeLoudness(Sound& sound, double loudnessDb) {
    const double now = LoudnessDb(sound);
    // -120 is what LoudnessDb returns for an empty or silent clip, which no gain could bring to
    // the wanted level.
    if (now <= -120.0) return;
    // The divisor is 20 because the scale applies to amplitude, while the loudness is a power:
    // from -22 to -16 dB it is 10^0.3, about 2. Peaks aren't limited here, so the caller has to
    // check them.
    const auto scale = static_cast<float>(std::pow(10.0, (loudnessDb - now) / 20.0));
    for (float& sample : sound.samples) sample *= scale;
}

void FadeEdges(Sound& sound, double fadeIn, double fadeOut) {
    const std::size_t frames = sound.Frames();
    const auto channels = static_cast<std::size_t>(sound.channels);
    const auto inFrames = static_cast<std::size_t>(fadeIn * sound.sampleRate);
    const auto outFrames = static_cast<std::size_t>(fadeOut * sound.sampleRate);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        double gain = 1.0;
        if (frame < inFrames) {
            // The gain starts at 0 and, with a fade of 176 frames, reaches 0.5 at frame 88. A fade
            // of zero frames never gets here, so nothing is divided by zero.
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * frame / inFrames);
        }
        const std::size_t fromEnd = frames - 1 - frame;
        if (fromEnd < outFrames) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / outFrames);
        }
        for (std::size_t c = 0; c < channels; ++c) {
            sound.samples[frame * channels + c] *= static_cast<float>(gain);
        }
    }
}

double NoteFrequency(int midiNote) {
    // Note 69 is A4 at 440 Hz and 12 steps double the frequency: 81 gives 880 Hz, 60 about 261.6
    // Hz.
    return 440.0 * std::exp2((midiNote - 69) / 12.0);
}

}  // namespace SoundGen
