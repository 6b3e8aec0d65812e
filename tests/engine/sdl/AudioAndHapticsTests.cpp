/*
 * Checks which audio sources report that they are playing, and what the haptics record and log
 * without a device. The audio tests write real WAV files into the fixture's folder, open a device
 * in silent or output mode, and drive sources made from it. The haptics tests use a hand-driven
 * clock and the record-only mode, so they need no hardware. Log captures count messages, to show
 * that a repeated problem is reported once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/SdlHaptics.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace Engine::Sdl {
namespace {

class AudioTest : public Testing::HeadlessSdlTest {
protected:
    // A mono 16-bit WAV of `seconds` of a quiet square wave.
    std::shared_ptr<AudioClip> WriteWav(const std::string& name, double seconds) {
        const auto path = Dir() / (name + ".wav");
        const std::uint32_t rate = 22050;
        const auto samples = static_cast<std::uint32_t>(rate * seconds);
        std::ofstream out(path, std::ios::binary);
        // These write the integer's bytes in the host's order, which is WAV's little-endian layout
        // on a little-endian machine.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk
        // and 8 of data header make 36, plus 2 bytes a sample. Half a second is 11025 samples, so
        // 22050 data bytes and a size of 22086.
        u32(36 + samples * 2);
        out << "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out << "data";
        u32(samples * 2);
        // The sign flips after 50 samples, so a full wave takes 100 samples, about 220 Hz at this
        // rate. As signed 16-bit values the two levels are 1024 and -1024, roughly 3% of full
        // scale.
        for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x0400 : 0xfc00);
        return std::make_shared<AudioClip>(name, path);
    }
};

TEST_F(AudioTest, SilentDeviceKeepsSettingsButPlaysNothingAndSaysSoOnce) {
    // The capture starts before the device opens, so the message is counted whether opening or
    // playing logs it.
    Log::Capture log;
    auto device = AudioDevice::Open(AudioDevice::Mode::Silent);
    ASSERT_TRUE(device->IsSilent());
    auto sound = device->CreateEffectsSource();
    auto music = device->CreateMusicSource();
    const auto clip = WriteWav("tap", 0.5);
    sound->SetClip(clip);
    sound->Play();
    music->SetClip(clip);
    music->Play();
    EXPECT_EQ(sound->Clip(), clip);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(log.Count("silently"), 1u);
}

TEST_F(AudioTest, ANewEffectCutsTheOneStillPlaying) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Output);  // SDL's dummy audio driver
    if (device->IsSilent()) GTEST_SKIP() << "no audio driver at all";
    auto first = device->CreateEffectsSource();
    auto second = device->CreateEffectsSource();
    // Five seconds is far longer than the test runs, so a source that stops was cut off and did
    // not simply reach its end.
    first->SetClip(WriteWav("long", 5));
    second->SetClip(WriteWav("other", 5));
    first->Play();
    EXPECT_TRUE(first->IsPlaying());
    second->Play();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    second->Stop();
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(AudioTest, MusicPlaysStopsAndRestarts) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Output);
    if (device->IsSilent()) GTEST_SKIP() << "no audio driver at all";
    auto music = device->CreateMusicSource();
    music->SetClip(WriteWav("music", 5));
    music->SetLoop(true);
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioTest, AMissingClipIsLoggedAndPlaysNothing) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Output);
    if (device->IsSilent()) GTEST_SKIP() << "no audio driver at all";
    Log::Capture log;
    auto sound = device->CreateEffectsSource();
    sound->SetClip(std::make_shared<AudioClip>("Audio/Nope", Dir() / "nope.wav"));
    sound->Play();
    // The second Play meets the same missing file; the count below shows that it adds no second
    // message.
    sound->Play();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(log.Count("Audio/Nope"), 1u);
}

TEST(SdlHapticsTest, WithoutADeviceCallsAreRecordedAndLoggedAtDebugLevel) {
    ManualClock clock;
    Log::Capture log;
    SdlHaptics haptics(SdlHaptics::Mode::RecordOnly, clock);
    EXPECT_FALSE(haptics.HasDevice());
    haptics.Play(HapticPattern::RigidImpact);
    haptics.Play(HapticPattern::Warning);
    clock.AdvanceSeconds(1);
    haptics.Update();
    EXPECT_EQ(haptics.Played(),
              (std::deque<HapticPattern>{HapticPattern::RigidImpact, HapticPattern::Warning}));
    EXPECT_TRUE(log.Contains(Log::Level::Debug, "Haptic rigid impact"));
    EXPECT_TRUE(log.Contains(Log::Level::Debug, "Haptic warning"));
}

TEST(SdlHapticsTest, TheRecordKeepsOnlyTheLatestCalls) {
    ManualClock clock;
    SdlHaptics haptics(SdlHaptics::Mode::RecordOnly, clock);
    // With the Warning below, this makes RecordLimit + 11 calls, so the 11 oldest must fall out.
    // Finding Warning at the back shows that a full record drops old entries rather than refusing
    // new ones.
    for (std::size_t i = 0; i < SdlHaptics::RecordLimit + 10; ++i) {
        haptics.Play(HapticPattern::RigidImpact);
    }
    haptics.Play(HapticPattern::Warning);
    EXPECT_EQ(haptics.Played().size(), SdlHaptics::RecordLimit);
    EXPECT_EQ(haptics.Played().back(), HapticPattern::Warning);
}

}  // namespace
}  // namespace Engine::Sdl
