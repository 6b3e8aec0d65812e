/*
 * Opens the headless SDL session, window and renderer that frame benchmarks draw with, and replays
 * recorded picture commands as a baseline. StartHeadless has to succeed before OpenGameRenderer is
 * called, and its result has to be kept while drawing. Record fills a PictureFrames during a
 * measured run; DrawRecordedPictures later replays the same object, so the recording run must come
 * first.
 */
#include "bench/support/GameFrames.h"

#include <cstdlib>

#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/sdl/Fonts.h"

namespace Engine::Bench {

GameRenderer OpenGameRenderer(int width, int height, const std::filesystem::path& assets) {
    GameRenderer made;
    Log::SetLevel(App::DefaultLogLevel());
    auto window = Sdl::Window::Create({"bench", width, height, false});
    if (!window) {
        made.failure = window.ErrorMessage();
        return made;
    }
    made.window = std::move(*window);
    auto renderer = Sdl::Renderer::ForWindow(*made.window, Sdl::RendererKind::Software,
                                             App::GameRendererOptions(assets, true));
    // The window is already in the result here, so callers have to test the failure text or the
    // renderer, not the window alone.
    if (!renderer) {
        made.failure = renderer.ErrorMessage();
        return made;
    }
    made.renderer = std::move(*renderer);
    return made;
}

void PictureFrames::Record(const UI::DrawList& frame, const Picture* top, const Picture* bottom) {
    if (_frames.size() >= MaxFrames) return;
    std::array<UI::DrawCommand, 2> pair;
    // Bit 1 marks the top picture and bit 2 the bottom, so only 3 means a full pair. A repeated
    // picture keeps its last command.
    int found = 0;
    for (const UI::DrawCommand& command : frame.commands) {
        if (command.kind != UI::DrawCommand::Kind::Picture) continue;
        if (command.picture == top) {
            pair[0] = command;
            found |= 1;
        } else if (command.picture == bottom) {
            pair[1] = command;
            found |= 2;
        }
    }
    if (found == 3) _frames.push_back(pair);
}

void PictureFrames::Next(UI::DrawList& list) {
    list.commands.clear();
    if (_frames.empty()) return;
    const auto& pair = _frames[_next];
    // With three recorded frames the index runs 0, 1, 2, 0.
    _next = (_next + 1) % _frames.size();
    list.commands.push_back(pair[0]);
    list.commands.push_back(pair[1]);
}

void DrawRecordedPictures(benchmark::State& state, Sdl::Renderer& renderer, PictureFrames& frames,
                          UI::Color clearColor) {
    if (frames.Empty()) {
        state.SkipWithError("no pinch frame recorded (the pinch benchmark runs first)");
        return;
    }
    UI::DrawList list;
    list.clearColor = clearColor;
    for (auto _ : state) {
        // Copying the commands stays out of the measured time, leaving Render and Present.
        state.PauseTiming();
        frames.Next(list);
        state.ResumeTiming();
        renderer.Render(list);
        renderer.Present();
    }
    state.counters["frames"] = static_cast<double>(frames.Size());
}

std::unique_ptr<Sdl::SdlSystem> StartHeadless(const std::filesystem::path& assets,
                                              std::string& failure) {
    if (!std::filesystem::exists(assets / "LevelsConfig.json")) {
        failure = "no level list in " + assets.string() + " (build the assets first)";
        return nullptr;
    }
    // Set before SDL starts, since SDL picks its audio driver then; the 1 replaces a value already
    // in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto sdl = Sdl::SdlSystem::Start(Sdl::VideoMode::Headless).system;
    if (!sdl) failure = "SDL did not start";
    return sdl;
}

}  // namespace Engine::Bench
