#pragma once

#include <string>
#include <vector>

namespace SoundGen {

// A clip of floating-point samples in [-1, 1], interleaved when it has two channels.
struct Sound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

// Writes the clip as a 16-bit PCM WAV file; returns an empty string on success, else what went
// wrong. Samples beyond [-1, 1] are clipped.
std::string WriteWav(const Sound& sound, const std::string& path);

}  // namespace SoundGen
