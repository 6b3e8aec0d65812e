// The sound tool's building blocks: the WAV writer, the finishing steps and the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/art/WavFile.h"
#include "tools/soundgen/Catalog.h"
#include "tools/soundgen/Sound.h"
#include "tools/soundgen/Synth.h"

namespace {

using SoundGen::Sound;

Sound Sine(double hertz, double amplitude, double seconds) {
    Sound sound;
    sound.samples.resize(static_cast<std::size_t>(seconds * sound.sampleRate));
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        sound.samples[i] = static_cast<float>(
            amplitude * std::sin(2 * 3.14159265358979 * hertz * i / sound.sampleRate));
    }
    return sound;
}

TEST(SoundGenLoudness, MeasuresTheLoudestStretchAndTheShareAboveAPitch) {
    // A full-scale 1 kHz sine has an RMS of -3 dB; at half the amplitude, 6 dB less.
    EXPECT_NEAR(SoundGen::LoudnessDb(Sine(1000, 1.0, 1.0)), -3.0, 0.2);
    EXPECT_NEAR(SoundGen::LoudnessDb(Sine(1000, 0.5, 1.0)), -9.0, 0.2);
    // The loudest 400 ms count, not the silence after them.
    Sound burst = Sine(1000, 1.0, 0.4);
    burst.samples.resize(burst.samples.size() * 3, 0.0f);
    EXPECT_NEAR(SoundGen::LoudnessDb(burst), -3.0, 0.3);
    // Bass far below 300 Hz barely counts above it; a tone well above it counts almost whole.
    EXPECT_LT(SoundGen::EnergyShareAbove(Sine(80, 0.8, 0.5), 300), 0.1);
    EXPECT_GT(SoundGen::EnergyShareAbove(Sine(1500, 0.8, 0.5), 300), 0.9);
    // And a level set by loudness reads back as set.
    Sound tone = Sine(600, 0.3, 0.5);
    SoundGen::NormalizeLoudness(tone, -16.0);
    EXPECT_NEAR(SoundGen::LoudnessDb(tone), -16.0, 0.05);
}

TEST(SoundGenCatalog, NamesEveryTrackTheGamePlaysAndTheMusic) {
    std::vector<std::string> names;
    for (const auto& spec : SoundGen::SoundCatalog()) names.push_back(spec.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Clock", "GameLose", "GameWin", "SuccessTap",
                                               "WrongTap", "background_music_1"}));
}

TEST(SoundGenCatalog, EverySoundComesOutTheSameEveryTime) {
    for (const auto& spec : SoundGen::SoundCatalog()) {
        SCOPED_TRACE(spec.name);
        const Sound first = spec.make();
        const Sound second = spec.make();
        EXPECT_EQ(first.sampleRate, second.sampleRate);
        EXPECT_EQ(first.channels, second.channels);
        EXPECT_TRUE(first.samples == second.samples);
    }
}

TEST(SoundGenWav, WrittenFileReadsBackWithClippedSamples) {
    const Sound sound{22050, 2, {0.0f, 0.5f, -0.5f, 1.2f, -1.5f, 0.25f}};
    const std::string path =
        (std::filesystem::temp_directory_path() / "soundgen_roundtrip.wav").string();
    ASSERT_EQ(SoundGen::WriteWav(sound, path), "");
    const ArtTests::WavFile wav = ArtTests::ReadWav(path);
    std::filesystem::remove(path);
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.Frames(), 3u);
    const std::vector<float> expected = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    ASSERT_EQ(wav.samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(wav.samples[i], expected[i], 1.0 / 16384) << i;
    }
}

TEST(SoundGenFinish, NormalizeScalesTheLoudestSampleToThePeak) {
    struct Case {
        std::vector<float> in;
        std::vector<float> out;
    };
    const Case cases[] = {
        {{0.1f, 0.5f, -0.25f}, {0.18f, 0.9f, -0.45f}},
        {{0.2f, -0.6f}, {0.3f, -0.9f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}},  // silence stays silence, no division by zero
    };
    for (const Case& c : cases) {
        Sound sound{44100, 1, c.in};
        SoundGen::Normalize(sound, 0.9f);
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_NEAR(sound.samples[i], c.out[i], 1e-6) << i;
        }
    }
}

TEST(SoundGenFinish, FadeEdgesRampsBothEndsToSilenceAndLeavesTheMiddle) {
    Sound sound{1000, 2, std::vector<float>(2000, 1.0f)};  // one second of full level
    SoundGen::FadeEdges(sound, 0.010, 0.020);
    const auto left = [&](std::size_t frame) { return sound.samples[frame * 2]; };
    EXPECT_FLOAT_EQ(left(0), 0.0f);
    EXPECT_FLOAT_EQ(left(999), 0.0f);
    EXPECT_FLOAT_EQ(left(500), 1.0f);
    EXPECT_FLOAT_EQ(left(10), 1.0f);
    for (std::size_t frame = 1; frame < 10; ++frame) EXPECT_GT(left(frame), left(frame - 1));
    for (std::size_t frame = 980; frame < 999; ++frame) EXPECT_GT(left(frame), left(frame + 1));
    // Both channels get the same gain.
    for (std::size_t frame = 0; frame < 1000; ++frame) {
        EXPECT_EQ(sound.samples[frame * 2], sound.samples[frame * 2 + 1]);
    }
}

TEST(SoundGenSynth, WrappedToneRingsOnFromTheStartOfTheLoop) {
    Sound loop{1000, 1, std::vector<float>(1000, 0.0f)};
    // Starts 0.1 s before the end and lasts 0.3 s: its last 0.2 s land at the start.
    SoundGen::AddTone(loop, 0.9, {.frequency = 50.0, .duration = 0.3, .amplitude = 0.5}, true);
    EXPECT_EQ(loop.samples.size(), 1000u);
    double head = 0.0;
    for (std::size_t i = 0; i < 150; ++i) head = std::max(head, double(std::abs(loop.samples[i])));
    EXPECT_GT(head, 0.3);
    for (std::size_t i = 250; i < 900; ++i) EXPECT_EQ(loop.samples[i], 0.0f) << i;
}

}  // namespace
