#pragma once

// A board on a 1080 x 1920 canvas at scale 1 (screen pixels = canvas units), driven by
// injected pointer events and a manual frame clock. The pictures are 1928 x 1066 handles that
// never decode; the markers come from a fixed set of five frames.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/IAudioSource.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/levels/BoardTemplates.h"
#include "game/levels/Different.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "tests/engine/core/TempDirectory.h"

namespace GameScripts::Levels::Testing {

using Engine::UI::PointerInput;
using Engine::UI::Vector2;

// Remembers what the board asked it to play.
class RecordingSource final : public Engine::IAudioSource {
public:
    void SetClip(std::shared_ptr<Engine::AudioClip> clip) override {
        _clip = std::move(clip);
        ++clipsSet;
    }
    const std::shared_ptr<Engine::AudioClip>& Clip() const override { return _clip; }
    void Play() override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    void SetLoop(bool) override {}
    void SetVolume(float) override {}

    int clipsSet = 0;

private:
    std::shared_ptr<Engine::AudioClip> _clip;
};

inline const std::vector<LevelView::Frame>& TestFrames() {
    static const std::vector<LevelView::Frame> frames = {{100, 100, 200, 200},
                                                         {500, 301, 150, 150},
                                                         {900, 500, 200, 120},
                                                         {1300, 200, 180, 180},
                                                         {1600, 700, 200, 200}};
    return frames;
}

inline const std::filesystem::path& WithSuccessTap(const Engine::Testing::TempDirectory& dir) {
    dir.Write("Audio/SuccessTap.wav", "clip");
    return dir.Path();
}

class BoardTest : public ::testing::Test {
protected:
    static constexpr float PictureWidth = 1020;                    // 1080 - 2 x 30
    static constexpr float PictureHeight = 1020.0f * 1066 / 1928;  // the width bound wins
    static constexpr float Scale = PictureWidth / 1928;            // canvas units per pixel
    static constexpr float TopPictureBottom = 960 + 15;            // screen y, y up
    static constexpr float BottomPictureTop = 960 - 15;

    BoardTest() {
        runner.Attach(ctx.loop);
        canvas.Attach(ctx.loop);
        store.SetInt(Audio::SoundKey, 1);
        audio.Awake();
        audio.OnEnable();
        music.clipsSet = 0;
        view = &BuildLevelView(canvas.Root(), BoardArt{}, store);
        view->Initialize(top, bottom, TestFrames(), "test_level");
        view->ForwardWrongPlaces(true);
        ctx.driver.Advance(1);  // components start, the board lays out
    }

    ZoomableImage& Top() { return view->TopImage(); }
    ZoomableImage& Bottom() { return view->BottomImage(); }

    // Screen position of a source-picture point on the top / bottom picture at rest.
    static Vector2 OnTop(float x, float y) {
        return {30 + x * Scale, TopPictureBottom + PictureHeight - y * Scale};
    }
    static Vector2 OnBottom(float x, float y) {
        return {30 + x * Scale, BottomPictureTop - y * Scale};
    }
    static Vector2 FrameCentre(int i) {
        const auto& f = TestFrames()[static_cast<std::size_t>(i)];
        return {static_cast<float>(f[0]) + f[2] * 0.5f, static_cast<float>(f[1]) + f[3] * 0.5f};
    }
    static Vector2 TopMarker(int i) { return OnTop(FrameCentre(i).x, FrameCentre(i).y); }
    static Vector2 BottomMarker(int i) { return OnBottom(FrameCentre(i).x, FrameCentre(i).y); }
    // A spot far from every frame.
    static Vector2 TopEmpty() { return OnTop(1000, 950); }
    static Vector2 BottomEmpty() { return OnBottom(1000, 950); }

    void Down(int id, Vector2 p) { canvas.Events().Process({PointerInput::Type::Down, id, p}); }
    void Move(int id, Vector2 p) { canvas.Events().Process({PointerInput::Type::Move, id, p}); }
    void Up(int id, Vector2 p) { canvas.Events().Process({PointerInput::Type::Up, id, p}); }
    void Cancel(int id, Vector2 p) { canvas.Events().Process({PointerInput::Type::Cancel, id, p}); }
    void Tap(Vector2 p, int id = 0) {
        Down(id, p);
        Up(id, p);
    }
    // A one-finger drag in steps of at most 20 pixels.
    void Drag(int id, Vector2 from, Vector2 to) {
        Down(id, from);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) Move(id, Vector2::Lerp(from, to, float(i) / steps));
        Up(id, to);
    }

    Different& TopDifferent(int i) { return *view->DifferentPairs()[std::size_t(i)].First(); }
    Different& BottomDifferent(int i) { return *view->DifferentPairs()[std::size_t(i)].Second(); }

    Engine::TestFrameContext ctx;
    Engine::UI::TweenRunner runner;
    Engine::UI::ScopedTweenRunner runnerScope{runner};
    Engine::UI::Canvas canvas;
    Engine::MemoryKeyValueStore store;
    // Holds the one clip the board plays, so a test can tell that sound from none.
    Engine::Testing::TempDirectory assets;
    Engine::Resources resources{WithSuccessTap(assets)};
    RecordingSource music;
    RecordingSource sound;
    Audio audio{music, sound, resources, store};
    std::shared_ptr<Engine::Picture> top =
        std::make_shared<Engine::Picture>("top", "top.png", 1928, 1066);
    std::shared_ptr<Engine::Picture> bottom =
        std::make_shared<Engine::Picture>("bottom", "bottom.png", 1928, 1066);
    LevelView* view = nullptr;
};

}  // namespace GameScripts::Levels::Testing
