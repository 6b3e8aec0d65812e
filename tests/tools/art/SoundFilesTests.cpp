// The shipped sounds in the build's assets/Audio, as the game's audio player will load them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/art/WavFile.h"
#include "tools/soundgen/Sound.h"
#include "tools/soundgen/Synth.h"

namespace {

using ArtTests::ReadWav;
using ArtTests::WavFile;

const std::string kAudio = std::string(SPOTDIFF_ASSETS_DIR) + "/Audio/";
const char* const kEffects[] = {"Clock", "GameLose", "GameWin", "SuccessTap", "WrongTap"};
constexpr const char* kMusic = "background_music_1";

float Peak(const WavFile& wav) {
    float peak = 0.0f;
    for (const float s : wav.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Loudest sample of frames [from, to).
float PeakOf(const WavFile& wav, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from * wav.channels; i < to * wav.channels; ++i) {
        peak = std::max(peak, std::abs(wav.samples[i]));
    }
    return peak;
}

double Rms(const WavFile& wav, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from * wav.channels; i < to * wav.channels; ++i) {
        sum += double(wav.samples[i]) * wav.samples[i];
    }
    return std::sqrt(sum / double((to - from) * wav.channels));
}

TEST(SoundFiles, EverySoundIsA16BitPcmWavTheMixerPlays) {
    std::vector<std::string> names(std::begin(kEffects), std::end(kEffects));
    names.push_back(kMusic);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const WavFile wav = ReadWav(kAudio + name + ".wav");
        ASSERT_EQ(wav.error, "");
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_TRUE(wav.sampleRate == 44100 || wav.sampleRate == 22050) << wav.sampleRate;
        EXPECT_TRUE(wav.channels == 1 || wav.channels == 2) << wav.channels;
        EXPECT_GT(wav.Frames(), 0u);
    }
}

TEST(SoundFiles, EffectsAreShortNormalisedAndStartAndEndInSilence) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        const WavFile wav = ReadWav(kAudio + name + ".wav");
        ASSERT_EQ(wav.error, "");
        EXPECT_LT(wav.Seconds(), 1.5);
        EXPECT_GT(wav.Seconds(), 0.15);
        // Levelled by loudness, not by peak: never clipping, never faint.
        EXPECT_GE(Peak(wav), 0.2f);
        EXPECT_LT(Peak(wav), 0.9f);
        // No click: the first and last 3 ms are near silence.
        const std::size_t edge = wav.sampleRate * 3 / 1000;
        EXPECT_LT(PeakOf(wav, 0, edge), 0.02f);
        EXPECT_LT(PeakOf(wav, wav.Frames() - edge, wav.Frames()), 0.02f);
        // And something is heard in between.
        EXPECT_GT(Rms(wav, 0, wav.Frames()), 0.03);
    }
}

SoundGen::Sound AsSound(const WavFile& wav) {
    SoundGen::Sound sound;
    sound.sampleRate = wav.sampleRate;
    sound.channels = wav.channels;
    sound.samples = wav.samples;
    return sound;
}

TEST(SoundFiles, EffectsPlayWithinTwoDecibelsOfEachOther) {
    double softest = 0, loudest = -200;
    std::string soft, loud;
    for (const char* name : kEffects) {
        const WavFile wav = ReadWav(kAudio + name + ".wav");
        ASSERT_EQ(wav.error, "") << name;
        double level = SoundGen::LoudnessDb(AsSound(wav));
        if (soft.empty() || level < softest) softest = level, soft = name;
        if (level > loudest) loudest = level, loud = name;
    }
    EXPECT_LE(loudest - softest, 2.0)
        << loud << " at " << loudest << " dB, " << soft << " at " << softest << " dB";
}

TEST(SoundFiles, WrongTapHasMostOfItsEnergyWhereAPhoneSpeakerPlays) {
    // Small speakers roll off steeply below about 300 Hz.
    const WavFile wav = ReadWav(kAudio + std::string("WrongTap.wav"));
    ASSERT_EQ(wav.error, "");
    EXPECT_GT(SoundGen::EnergyShareAbove(AsSound(wav), 300.0), 0.5);
}

TEST(SoundFiles, MusicIsAboutThirtySecondsAndLoopsWithoutASeam) {
    const WavFile wav = ReadWav(kAudio + kMusic + ".wav");
    ASSERT_EQ(wav.error, "");
    EXPECT_GT(wav.Seconds(), 25.0);
    EXPECT_LT(wav.Seconds(), 35.0);
    EXPECT_GE(Peak(wav), 0.5f);
    EXPECT_LT(Peak(wav), 0.999f);

    // The loop neither fades out nor fades in: no 20 ms stretch near either end is much
    // quieter than the quiet moments of the rest (notes ring on across the loop point).
    const std::size_t n = wav.Frames();
    const std::size_t window = wav.sampleRate / 50;
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= n; at += window)
        levels.push_back(Rms(wav, at, at + window));
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double quiet = sorted[sorted.size() / 20];
    const std::size_t edgeWindows = 25;  // half a second
    for (std::size_t i = 0; i < edgeWindows; ++i) {
        EXPECT_GT(levels[i], quiet * 0.5) << "dip at the start, window " << i;
        EXPECT_GT(levels[levels.size() - 1 - i], quiet * 0.5) << "dip at the end, window " << i;
    }

    // Across the loop point each channel moves no more than it does almost anywhere inside.
    for (int c = 0; c < wav.channels; ++c) {
        SCOPED_TRACE(c);
        std::vector<float> steps;
        steps.reserve(n);
        for (std::size_t i = 1; i < n; ++i) {
            steps.push_back(std::abs(wav.samples[i * wav.channels + c] -
                                     wav.samples[(i - 1) * wav.channels + c]));
        }
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float typicalMax = steps[steps.size() * 999 / 1000];
        const float seam = std::abs(wav.samples[c] - wav.samples[(n - 1) * wav.channels + c]);
        EXPECT_LE(seam, typicalMax);
    }
}

}  // namespace
