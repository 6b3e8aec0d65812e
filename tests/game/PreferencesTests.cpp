/*
 * Checks what the preference classes write to the store and what they read back, from lives, hints
 * and levels to the loss time and the settings switches. The tests reach into the same store
 * directly, either to plant a value before a getter runs or to see what a setter left behind.
 * Building a preferences object on an empty store writes the first-run defaults, so building
 * another over the same store stands for a second run. The time text is also tested without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Audio.h"
#include "game/GamePreferences.h"
#include "game/PlayerPreferences.h"
#include "game/Settings.h"
#include "game/UtcTimeText.h"
#include "tests/game/GameTestSupport.h"

using namespace GameScripts;
using namespace GameScripts::Testing;
using namespace std::chrono;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Only the configuration is prepared here. The player store stays empty, so a test can plant a
    // damaged save before it calls Player.
    PreferencesTest() {
        world.assets.Write("RemoteConfig.json", StandardConfig);
        WritePlayableLevels(world.assets, 1);
        remoteConfig.Init();
        world.frames.driver.AdvanceSeconds(2.0);
        configurations = std::make_unique<Configs::Configurations>(remoteConfig, world.resources);
    }

    // Each call builds a new object over the same store, which is how the tests start the game
    // again.
    PlayerPreferences Player() {
        return PlayerPreferences{world.store, world.frames.clock, *configurations};
    }

    GameWorld world;
    Core::SDK::RemoteConfig remoteConfig{world.resources};
    std::unique_ptr<Configs::Configurations> configurations;
};

TEST_F(PreferencesTest, FirstRunStoresTheConfiguredLivesAndHintsOnly) {
    Player();
    // The fallback of -1 is never a default the game stores, so a missing key cannot pass for a
    // stored count.
    EXPECT_EQ(world.store.GetInt("Health", -1), 5);
    EXPECT_EQ(world.store.GetInt("Hints", -1), 3);
    for (const char* key : {"Level", "Current_Level", "HealthLossTime"}) {
        EXPECT_FALSE(world.store.HasKey(key)) << key;
    }

    // A second run keeps what the player has.
    world.store.SetInt("Health", 2);
    // Zero hints is a stored value, not a missing one, so the second run must not top it up to the
    // configured 3.
    world.store.SetInt("Hints", 0);
    PlayerPreferences again = Player();
    EXPECT_EQ(again.Lives(), 2);
    EXPECT_EQ(again.Hints(), 0);
}

TEST_F(PreferencesTest, LevelIsNeverLoweredButCurrentLevelIsStoredAsGiven) {
    PlayerPreferences player = Player();
    world.store.SetInt("Level", 7);
    player.SetLevel(3);
    // Setting 3 over a stored 7 is ignored, while the 9 below is higher and replaces it.
    EXPECT_EQ(player.Level(), 7);
    player.SetLevel(9);
    EXPECT_EQ(player.Level(), 9);
    player.SetCurrentLevel(2);
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), 2);
}

TEST_F(PreferencesTest, ASavedLevelOrLifeCountBelowZeroReadsAsZeroWithALine) {
    world.store.SetInt("Health", -5);
    world.store.SetInt("Level", -2);
    world.store.SetInt("Current_Level", 7);
    world.store.SetInt("Hints", -1);  // what the level view stores after a hint with none left
    // The capture starts before the object is built, so lines from its constructor and from the
    // getters both count.
    Engine::Log::Capture log;
    PlayerPreferences player = Player();
    EXPECT_EQ(player.Lives(), 0);
    EXPECT_EQ(player.Level(), 0);
    EXPECT_EQ(player.CurrentLevel(), 7);
    EXPECT_EQ(player.Hints(), -1) << "a hint count below zero is one the game writes itself";
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "\"Health\" holds -5"));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "\"Level\" holds -2"));
    // Exactly two lines: the hint count of -1 must not be reported as damage.
    EXPECT_EQ(log.Lines().size(), 2u);
    log.Clear();
    Player();
    EXPECT_TRUE(log.Lines().empty()) << "said once: the save holds 0 now";
}

TEST_F(PreferencesTest, MissingHintsReadAsOne) {
    PlayerPreferences player = Player();
    // The key is removed after construction, since building the object on an empty store would
    // have stored 3. The 1 is the getter's own fallback and does not come from the configuration.
    player.RemoveKey("Hints");
    EXPECT_EQ(player.Hints(), 1);
}

TEST_F(PreferencesTest, LossTimeIsStoredAsInvariantUtcTextToTheSecond) {
    PlayerPreferences player = Player();
    EXPECT_FALSE(player.HasLossTime());
    // A missing loss time reads as the earliest date, unlike a damaged one, which reads as now.
    EXPECT_EQ(player.HealthLossTime(), MinDateTime);

    const auto written = sys_days{2024y / March / 7} + 18h + 5min + 9s + 750ms;
    Engine::Log::Capture log;
    player.SetHealthLossTime(written);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Debug, "Save data"));
    EXPECT_EQ(world.store.GetString("HealthLossTime"), "03/07/2024 18:05:09");
    // The text holds whole seconds, so the 750 ms are lost and 18:05:09 comes back.
    EXPECT_EQ(player.HealthLossTime(), floor<seconds>(written));
}

TEST_F(PreferencesTest, ADamagedLossTimeReadsAsNowAndIsLeftInPlace) {
    PlayerPreferences player = Player();
    world.frames.clock.SetUtcNow(GameWorld::Noon());
    // The texts fail in different ways: no date at all, month 13, 30 February, hour 25, no time
    // part, and dots in place of slashes.
    for (const char* text : {"yesterday", "13/01/2024 10:00:00", "02/30/2024 10:00:00",
                             "03/07/2024 25:00:00", "03/07/2024", "3.7.2024 18:05:09"}) {
        world.store.SetString("HealthLossTime", text);
        Engine::Log::Capture log;
        // Reading as now makes the elapsed time zero, so a damaged save gives no lives back.
        EXPECT_EQ(player.HealthLossTime(), floor<seconds>(GameWorld::Noon())) << text;
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "HealthLossTime")) << text;
        EXPECT_EQ(world.store.GetString("HealthLossTime"), text);
    }
}

TEST(UtcTimeText, FormatsAndParsesAcrossTheCalendar) {
    const struct {
        DateTime time;
        const char* text;
    } cases[] = {
        {sys_days{2024y / March / 7} + 18h + 5min + 9s, "03/07/2024 18:05:09"},
        {MinDateTime, "01/01/0001 00:00:00"},
        {sys_days{2024y / February / 29} + 23h + 59min + 59s, "02/29/2024 23:59:59"},
    };
    // Each case runs both ways, so the formatter and the parser have to agree on the same text.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUtcTime(c.time), c.text);
        EXPECT_EQ(ParseUtcTime(c.text), c.time) << c.text;
    }
    // The parser accepts single digits for month, day and hour, although the formatter pads them
    // to two.
    EXPECT_EQ(ParseUtcTime("3/7/2024 6:05:09"), sys_days{2024y / March / 7} + 6h + 5min + 9s);
    // 2023 is not a leap year, so the day that is valid in the 2024 case above is refused here.
    EXPECT_FALSE(ParseUtcTime("02/29/2023 00:00:00").has_value());
    // That is 738951.5 days of 86400 s, far more than a 32-bit integer can count.
    EXPECT_NEAR(SecondsBetween(MinDateTime, GameWorld::Noon()), 63845409600.0, 1.0);
    // The result is signed: an end 30 s before the start gives -30, not 30 or zero.
    EXPECT_DOUBLE_EQ(SecondsBetween(floor<seconds>(GameWorld::Noon()), GameWorld::Noon() - 30s),
                     -30.0);
}

TEST_F(PreferencesTest, FirstRunSettingsSwitchTheSoundPlayerOnOnce) {
    world.assets.Write("Audio/background_music_1.ogg", "OggS");
    RecordingAudioSource music;
    RecordingAudioSource sound;
    Audio audio{music, sound, world.resources, world.store};
    audio.Awake();
    audio.OnEnable();  // before the defaults exist: both off
    EXPECT_FALSE(audio.SoundOn());

    // Building this object is what turns the audio on. Audio was enabled earlier, while the
    // settings were still missing, and gets no further call from the test.
    GamePreferences first{world.store};
    // The spelling is part of the stored key. Correcting it would make settings in existing saves
    // read as missing.
    EXPECT_EQ(world.store.GetInt("SoundsEnableed", -1), 1);
    EXPECT_EQ(world.store.GetInt("VibroEnableed", -1), 1);
    EXPECT_EQ(world.store.GetInt("MusicEnableed", -1), 1);
    EXPECT_EQ(world.store.GetInt("DarkModeEnableed", -1), 0);
    EXPECT_TRUE(audio.SoundOn());
    EXPECT_TRUE(audio.MusicOn());
    EXPECT_EQ(music.log.back(), "play Audio/background_music_1");

    // A second run, even with a setting switched off, writes nothing and toggles nothing.
    world.store.SetInt("SoundsEnableed", 0);
    const std::size_t musicCalls = music.log.size();
    GamePreferences second{world.store};
    EXPECT_EQ(world.store.GetInt("SoundsEnableed", -1), 0);
    // Audio still plays although the store holds 0, because writing to the store directly does not
    // notify it.
    EXPECT_TRUE(audio.SoundOn());
    EXPECT_EQ(music.log.size(), musicCalls);
}

TEST_F(PreferencesTest, SettingsAreOnOnlyAtOneAndRaiseOnlyOnChange) {
    GamePreferences preferences{world.store};
    Settings settings{preferences};
    std::vector<std::string> events;
    settings.SoundsEnabledChanged.Add(
        [&](bool v) { events.push_back(v ? "sound on" : "sound off"); });
    settings.DarkModeEnabledChanged.Add(
        [&](bool v) { events.push_back(v ? "dark on" : "dark off"); });

    // The first-run defaults left sounds at 1 and dark mode at 0, so of these four calls only the
    // second and the fourth change a value and raise an event.
    settings.SetSoundsEnabled(true);  // already 1
    settings.SetDarkModeEnabled(true);
    settings.SetDarkModeEnabled(true);
    settings.SetSoundsEnabled(false);
    EXPECT_EQ(events, (std::vector<std::string>{"dark on", "sound off"}));
    EXPECT_EQ(world.store.GetInt("DarkModeEnableed", -1), 1);

    world.store.SetInt("VibroEnableed", 2);
    // Only 1 means on, so a stored 2 reads as off. A plain test for nonzero would get this wrong.
    EXPECT_FALSE(settings.VibroEnabled());
    world.store.DeleteKey("MusicEnableed");
    EXPECT_TRUE(preferences.MusicEnabled()) << "missing settings read as on";
}

}  // namespace
