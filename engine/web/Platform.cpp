// The browser's side of engine/sdl/Platform.h: the page's animation frames drive the game,
// files the game writes for the player go to the page, pictures left out of the start-up
// download are fetched from beside the page when a level needs them.

#include "engine/sdl/Platform.h"

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>
#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

// The page's hooks (index.html sets them on Module); each call is from the main thread.
// clang-format off
EM_JS(void, spotdiff_page_frames_started, (), {
    Module["framesStarted"] = true;
});
EM_JS(void, spotdiff_page_exited, (int code), {
    if (Module["onGameExit"]) Module["onGameExit"](code);
});
EM_JS(void, spotdiff_page_file_written, (const char* path), {
    if (Module["onFileWritten"]) Module["onFileWritten"](UTF8ToString(path));
});
// Top, right, bottom, left in CSS px, or a negative top when the page does not say.
EM_JS(double, spotdiff_page_safe_area, (int side), {
    const area = Module["safeArea"];
    if (!area) return -1;
    return [area.top, area.right, area.bottom, area.left][side] || 0;
});
// clang-format on

namespace Engine::Sdl {

namespace {

// Until the game fetches a file the page left out of its start-up download, a stub stands in
// its place (on-demand.js): a PNG's signature and header, so that the picture's size is known,
// or nothing. No real file is that small.
constexpr std::uintmax_t LargestStub = 33;

bool IsHere(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size > LargestStub;
}

struct Frames {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool drawn = false;
};

void RunFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    const bool more = frames->frame();
    if (!frames->drawn) {
        frames->drawn = true;
        Log::Info("First frame drawn");
    }
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = frames->finish();
    delete frames;
    spotdiff_page_exited(code);
}

std::function<std::string(std::string_view)>& QueryHandler() {
    static std::function<std::string(std::string_view)> handler;
    return handler;
}

}  // namespace

std::optional<int> DriveFrames(std::function<bool()> frame, std::function<int()> finish) {
    spotdiff_page_frames_started();
    // 0 frames a second: the browser's animation frames, which follow the display.
    emscripten_set_main_loop_arg(&RunFrame, new Frames{std::move(frame), std::move(finish)}, 0, 0);
    return std::nullopt;
}

void OfferFile(const std::filesystem::path& path) {
    const std::string text = path.string();
    spotdiff_page_file_written(text.c_str());
}

namespace {

enum class MainThreadRead { Done, Failed, NotLoaded };

// On the main thread, where the page's file system lives: the whole file, or NotLoaded for a
// stub (or a file that is not there) that the page fetches on demand.
int ReadOnMainThread(const char* path, std::vector<unsigned char>* bytes, std::string* error) {
    if (!IsHere(path)) return static_cast<int>(MainThreadRead::NotLoaded);
    return static_cast<int>(ReadWholeFile(path, *bytes, *error) ? MainThreadRead::Done
                                                                : MainThreadRead::Failed);
}

}  // namespace

bool ReadPictureFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                     std::string& error) {
    // A worker's file calls are each carried out by the main thread between its frames: the
    // whole read goes over as one call, so a file costs a frame's wait, not one a call.
    const bool onMainThread = emscripten_is_main_browser_thread();
    const std::string name = path.string();
    const auto read = static_cast<MainThreadRead>(
        onMainThread ? ReadOnMainThread(name.c_str(), &bytes, &error)
                     : emscripten_sync_run_in_main_runtime_thread(
                           EM_FUNC_SIG_IIII, &ReadOnMainThread, name.c_str(), &bytes, &error));
    if (read != MainThreadRead::NotLoaded) return read == MainThreadRead::Done;
    if (onMainThread) {
        error = fmt::format("{} is not loaded yet, and the page cannot wait for it", name);
        return false;
    }
    // The page's folder holds the file at the path it has in the game's file system. Its
    // bytes go to the decoder as they come: stored in the file system, they would be read
    // back through the main thread, and kept there, a copy per level for the whole session.
    const std::string url = path.relative_path().string();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        error = fmt::format("the browser refused to fetch {}", url);
        return false;
    }
    const bool ok = fetch->status == 200;
    if (ok) {
        const auto* data = reinterpret_cast<const unsigned char*>(fetch->data);
        bytes.assign(data, data + fetch->numBytes);
        Log::Debug("Fetched {} ({} bytes)", url, fetch->numBytes);
    } else {
        error = fmt::format("fetching {} answered {}", url, fetch->status);
    }
    emscripten_fetch_close(fetch);
    return ok;
}

std::optional<std::vector<unsigned char>> PictureBytesAtHand(const std::filesystem::path& path) {
    if (!emscripten_is_main_browser_thread()) return std::nullopt;
    std::vector<unsigned char> bytes;
    std::string error;
    if (ReadOnMainThread(path.c_str(), &bytes, &error) != static_cast<int>(MainThreadRead::Done)) {
        return std::nullopt;  // fetched by the worker, or its failure told by the worker
    }
    return bytes;
}

namespace {

// The fetches under way, by path, with whoever waits on each.
std::map<std::string, std::vector<std::function<void(bool)>>>& BackgroundFetches() {
    static std::map<std::string, std::vector<std::function<void(bool)>>> fetches;
    return fetches;
}

void BackgroundFetchEnded(emscripten_fetch_t* fetch) {
    const std::string path(static_cast<const char*>(fetch->userData));
    std::free(fetch->userData);
    bool ok = fetch->status == 200;
    if (ok) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        out.write(fetch->data, static_cast<std::streamsize>(fetch->numBytes));
        ok = static_cast<bool>(out);
        Log::Debug("Fetched {} in the background ({} bytes)", path, fetch->numBytes);
    } else {
        Log::Warning("Fetching {} answered {}", path, fetch->status);
    }
    emscripten_fetch_close(fetch);
    auto node = BackgroundFetches().extract(path);
    if (node.empty()) return;
    for (const auto& done : node.mapped()) done(ok);
}

}  // namespace

void FetchInBackground(const std::filesystem::path& path, std::function<void(bool)> done) {
    if (IsHere(path)) {
        done(true);
        return;
    }
    auto& waiting = BackgroundFetches()[path.string()];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;  // already on its way
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = strdup(path.string().c_str());
    attr.onsuccess = &BackgroundFetchEnded;
    attr.onerror = &BackgroundFetchEnded;
    emscripten_fetch(&attr, path.relative_path().string().c_str());
}

void SetQueryHandler(std::function<std::string(std::string_view)> handler) {
    QueryHandler() = std::move(handler);
}

void* PreloadedFunction(const char*) {
    return nullptr;
}

bool ConsoleShowsEveryLine() {
    return true;
}

std::optional<SafeAreaPoints> PlatformSafeArea() {
    if (spotdiff_page_safe_area(0) < 0) return std::nullopt;
    SafeAreaPoints points;
    points.top = static_cast<float>(spotdiff_page_safe_area(0));
    points.right = static_cast<float>(spotdiff_page_safe_area(1));
    points.bottom = static_cast<float>(spotdiff_page_safe_area(2));
    points.left = static_cast<float>(spotdiff_page_safe_area(3));
    return points;
}

}  // namespace Engine::Sdl

// The page's window.spotdiffQuery calls this. The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* spotdiff_query(const char* question) {
    static std::string answer;
    const auto& handler = Engine::Sdl::QueryHandler();
    answer = handler ? handler(question ? question : "") : "null";
    return answer.c_str();
}
