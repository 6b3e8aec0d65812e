/*
 * Checks which play and stop calls Audio makes on its two sources, one for music and one for
 * effects, as the stored settings and the toggles change. Each test puts the two settings in the
 * store through Wake, which also runs Awake and OnEnable, and then compares the logs kept by the
 * recording sources.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Audio.h"
#include "tests/game/GameTestSupport.h"

using GameScripts::Audio;
using namespace GameScripts::Testing;
using Log = std::vector<std::string>;

namespace {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        for (const char* clip : {"Audio/Clock.wav", "Audio/WrongTap.wav", "Audio/SuccessTap.wav",
                                 "Audio/background_music_1.ogg"}) {
            world.assets.Write(clip, "clip");
        }
    }
    // The settings go in first because OnEnable reads them: the second Audio in the first test
    // picks up new values from OnEnable alone.
    void Wake(int sound, int music) {
        world.store.SetInt("SoundsEnableed", sound);
        world.store.SetInt("MusicEnableed", music);
        audio.Awake();
        audio.OnEnable();
    }

    GameWorld world;
    RecordingAudioSource music;
    RecordingAudioSource sound;
    Audio audio{music, sound, world.resources, world.store};
};

TEST_F(AudioTest, WakingMakesTheInstanceAndFollowsTheStoredSettings) {
    EXPECT_EQ(Audio::Instance(), nullptr);
    Wake(1, 1);
    EXPECT_EQ(Audio::Instance(), &audio);
    EXPECT_EQ(music.log, (Log{"play Audio/background_music_1"}));

    // Only exactly 1 means on.
    Audio other{music, sound, world.resources, world.store};
    // The value 2 would count as on if the setting were merely tested for being non-zero. Both
    // objects share the music source, so the stop made by this one lands in the same log.
    world.store.SetInt("SoundsEnableed", 2);
    world.store.SetInt("MusicEnableed", 2);
    other.OnEnable();
    EXPECT_FALSE(other.SoundOn());
    EXPECT_EQ(music.log.back(), "stop");
}

TEST_F(AudioTest, EffectsShareOneSourceAndPlayNothingWhenOff) {
    Wake(0, 0);
    audio.PlaySound(Audio::Track::WrongTap);
    EXPECT_TRUE(sound.log.empty());

    audio.SoundToggle();  // on: plays nothing by itself
    EXPECT_TRUE(sound.log.empty());
    audio.PlaySound(Audio::Track::Clock);
    audio.PlaySound(Audio::Track::SuccessTap);
    EXPECT_EQ(sound.log, (Log{"play Audio/Clock", "play Audio/SuccessTap"}));
    EXPECT_EQ(sound.Clip()->Name(), "Audio/SuccessTap");

    audio.SoundToggle();  // off: the effect playing stops
    EXPECT_EQ(sound.log.back(), "stop");
}

TEST_F(AudioTest, AMissingClipStopsTheSourceInsteadOfReplayingTheOldOne) {
    Wake(1, 0);
    audio.PlaySound(Audio::Track::Clock);
    audio.PlaySound(Audio::Track::GameWin);  // no such clip shipped
    EXPECT_EQ(sound.log, (Log{"play Audio/Clock", "stop"}));
    // The old clip has to go as well, or a later Play would bring the Clock sound back.
    EXPECT_EQ(sound.Clip(), nullptr);
    audio.PlaySound(Audio::Track::None);
    EXPECT_EQ(sound.log.back(), "stop");
}

TEST_F(AudioTest, MusicToggledTwiceStopsThenStartsAgainFromTheBeginning) {
    Wake(1, 1);
    audio.MusicToggle();
    audio.MusicToggle();
    EXPECT_EQ(music.log,
              (Log{"play Audio/background_music_1", "stop", "play Audio/background_music_1"}));
}

TEST_F(AudioTest, MusicLoopsEveryTimeItStartsWhileEffectsPlayOnce) {
    Wake(1, 1);
    audio.MusicToggle();
    audio.MusicToggle();
    audio.PlaySound(Audio::Track::WrongTap);
    // The source notes its loop flag at the moment of each Play, so the flag must be set before
    // playing. Two starts of the music give two entries.
    EXPECT_EQ(music.loopedPlays, (std::vector<bool>{true, true}));
    EXPECT_EQ(sound.loopedPlays, (std::vector<bool>{false}));
}

}  // namespace
