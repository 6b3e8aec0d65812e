#pragma once

// Fakes and a fixture for the game-rules tests: recording analytics, haptics and audio
// sources, a board that can be tapped, and an assets folder with a config and a catalogue.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/IAudioSource.h"
#include "engine/core/IHaptics.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Resources.h"
#include "game/GameServices.h"
#include "game/levels/ILevelView.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/interfaces/IWindowsController.h"
#include "tests/engine/core/TempDirectory.h"
#include "tests/service_host/analytics/RecordingAnalytics.h"

namespace GameScripts::Testing {

namespace Analytics = Quorvel::Foundation::Analytics;

using Analytics::Testing::RecordingAnalytics;
using Analytics::Testing::SentEvent;

class RecordingHaptics final : public Engine::IHaptics {
public:
    std::vector<Engine::HapticPattern> played;
    void Play(Engine::HapticPattern pattern) override { played.push_back(pattern); }
};

// Records what it was told to play ("play Audio/WrongTap", "stop").
class RecordingAudioSource final : public Engine::IAudioSource {
public:
    std::vector<std::string> log;
    // Whether each play in the log was asked to loop.
    std::vector<bool> loopedPlays;

    void SetClip(std::shared_ptr<Engine::AudioClip> clip) override { _clip = std::move(clip); }
    const std::shared_ptr<Engine::AudioClip>& Clip() const override { return _clip; }
    void Play() override {
        log.push_back("play " + (_clip ? _clip->Name() : std::string("nothing")));
        loopedPlays.push_back(_loop);
        _playing = true;
    }
    void Stop() override {
        log.push_back("stop");
        _playing = false;
    }
    bool IsPlaying() const override { return _playing; }
    void SetLoop(bool loop) override { _loop = loop; }
    void SetVolume(float) override {}

private:
    std::shared_ptr<Engine::AudioClip> _clip;
    bool _playing = false;
    bool _loop = false;
};

// A board the test taps by hand.
class FakeLevelView final : public Levels::ILevelView {
public:
    int solutionsShown = 0;
    void ShowSolution() override { ++solutionsShown; }
    void TapDifference() { DifferentClicked.Raise(); }
    void TapWrongPlace() { WrongPlaceClicked.Raise(Engine::UI::Vector2{10, 20}); }
};

// The game rules open no window; a session that tried would fail its test loudly.
class FakeWindowsController final : public Core::Interfaces::IWindowsController {
public:
    const std::vector<Core::UI::WindowBase*>& OpenedWindows() const override { return _opened; }
    void RegisterWindow(int) override {}

protected:
    Core::UI::WindowBase& OpenOfType(const OpenRequest&) override {
        throw std::logic_error("the game-rules tests open no window");
    }

private:
    std::vector<Core::UI::WindowBase*> _opened;
};

// Writes a PNG signature and header of the given size (enough for a picture handle).
inline std::string PngHeader(int width, int height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    auto be32 = [&](unsigned v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(v >> shift));
    };
    be32(13);
    bytes += "IHDR";
    be32(static_cast<unsigned>(width));
    be32(static_cast<unsigned>(height));
    bytes += std::string(5, '\0');
    return bytes;
}

// A catalogue of `count` levels with ids "1".."count", five frames each.
inline std::string LevelList(int count) {
    std::string json = "[";
    for (int i = 1; i <= count; ++i) {
        if (i > 1) json += ",";
        json += R"({"id": ")" + std::to_string(i) +
                R"(", "frames": [[1,2,3,4],[5,6,7,8],[9,10,11,12],[13,14,15,16],[17,18,19,20]]})";
    }
    return json + "]";
}

// Writes LevelList(count) as the level list `listName` into `assets`, with a picture pair of
// each level (headers only, 100 x 100: enough for the frames above), so every level can be
// played.
template <class Folder>
void WritePlayableLevels(Folder& assets, int count, const std::string& listName = "LevelsConfig") {
    assets.Write(listName + ".json", LevelList(count));
    for (int i = 1; i <= count; ++i) {
        for (const char* side : {"_top", "_bottom"}) {
            assets.Write("Images/" + std::to_string(i) + side + ".png", PngHeader(100, 100));
        }
    }
}

inline constexpr const char* StandardConfig = R"({
    "timer_parameters": {"level_time_length": 90, "time_penalty": 5},
    "max_health": 5, "health_restore_time": 1800, "default_hints": 3,
    "light_mode_color": "#FFF4E0", "dark_mode_color": "#1E2235", "bounce_hint": 10,
    "local_levels_config": "LevelsConfig"
})";

// A store in memory that keeps every state a crash could leave behind: one after each change
// made outside a transaction, and one at the end of each outermost transaction (what the save
// database commits).
class CommitRecordingStore final : public Engine::IKeyValueStore {
public:
    using State = Engine::MemoryKeyValueStore::Map;

    bool HasKey(std::string_view key) const override { return _values.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        Change([&] { _values.DeleteKey(key); });
    }
    void DeleteAll() override {
        Change([&] { _values.DeleteAll(); });
    }
    int GetInt(std::string_view key, int d = 0) const override { return _values.GetInt(key, d); }
    float GetFloat(std::string_view key, float d = 0.0f) const override {
        return _values.GetFloat(key, d);
    }
    std::string GetString(std::string_view key, std::string_view d = {}) const override {
        return _values.GetString(key, d);
    }
    void SetInt(std::string_view key, int v) override {
        Change([&] { _values.SetInt(key, v); });
    }
    void SetFloat(std::string_view key, float v) override {
        Change([&] { _values.SetFloat(key, v); });
    }
    void SetString(std::string_view key, std::string_view v) override {
        Change([&] { _values.SetString(key, v); });
    }
    void BeginTransaction() override { ++_depth; }
    void EndTransaction() override {
        if (--_depth == 0) commits.push_back(_values.Values());
    }

    const State& Now() const { return _values.Values(); }
    std::vector<State> commits;  // every state the save went through, in order

private:
    template <class F>
    void Change(F&& change) {
        change();
        if (_depth == 0) commits.push_back(_values.Values());
    }

    Engine::MemoryKeyValueStore _values;
    int _depth = 0;
};

// The services of the game over fakes, a manual clock and a frame driver; the assets folder
// starts empty.
struct GameWorld {
    Engine::TestFrameContext frames;
    Engine::Testing::TempDirectory assets;
    Engine::Resources resources{assets.Path()};
    CommitRecordingStore store;
    RecordingHaptics haptics;
    RecordingAnalytics analytics;
    GameServices services{store, resources, haptics, frames.clock, frames.scheduler, analytics};

    // 12:00:00 UTC on 7 March 2024, a fixed point for lives arithmetic.
    static Engine::IClock::UtcTime Noon() {
        return Engine::IClock::UtcTime{std::chrono::seconds{1709812800}};
    }
};

}  // namespace GameScripts::Testing
