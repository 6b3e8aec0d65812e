#include "engine/sdl/PictureDecoder.h"

#include <SDL_image.h>
#include <SDL_thread.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdl/Platform.h"

namespace Engine::Sdl {

namespace {

// Opaque pictures are copied without blending unless a tint makes them translucent, which is
// most of the cost of a frame in the software renderer; finding out is worth a scan here.
bool HasTranslucentPixel(const SDL_Surface& surface) {
    // The scan reads 32 bits per pixel, which holds because the caller passes ARGB8888. With mask
    // 0xFF000000, a pixel 0x80FFFFFF gives 0x80000000, which differs from the mask and ends the
    // scan.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface.format->format)) return false;
    const std::uint32_t mask = surface.format->Amask;
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & mask) != mask) return true;
        }
    }
    return false;
}

// The one colour of a picture whose pixels are all the same.
std::optional<std::uint32_t> SolidColor(const SDL_Surface& surface) {
    if (surface.w <= 0 || surface.h <= 0) return std::nullopt;
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    const std::uint32_t first = *reinterpret_cast<const std::uint32_t*>(pixels);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if (row[x] != first) return std::nullopt;
        }
    }
    return first;
}

// Moves the first queued job that `matches` to the front, the others keeping their order.
template <class Jobs, class Matches>
void MoveToFront(Jobs& jobs, Matches matches) {
    const auto it = std::find_if(jobs.begin(), jobs.end(), matches);
    if (it != jobs.end()) std::rotate(jobs.begin(), it, std::next(it));
}

}  // namespace

// Queued jobs are dropped, but a decode already running is finished before the join returns. The
// lock must be released first, as the worker needs it to store that result and see the stop flag.
PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void PictureDecoder::Request(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (!_worker.joinable()) {
            _worker = std::thread([this] {
                Run();
                // SDL keeps a failed decode's error message per thread; a thread SDL did not
                // start must hand it back itself.
                SDL_TLSCleanup();
            });
        }
    }
    _wake.notify_one();
}

void PictureDecoder::TakeFinished(std::vector<Decoded>& out) {
    std::lock_guard lock(_mutex);
    if (_finished.empty()) return;
    for (Decoded& d : _finished) out.push_back(std::move(d));
    _finished.clear();
}

void PictureDecoder::WaitIdle() {
    std::unique_lock lock(_mutex);
    // Results stay in the finished list, so TakeFinished must follow to collect them.
    _idle.wait(lock, [this] { return _jobs.empty() && _busy == 0; });
}

void PictureDecoder::WaitFor(const std::string& key) {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this, &key] {
        if (_busy != 0 && _decoding == key) return false;
        for (const Job& job : _jobs) {
            if (job.key == key) return false;
        }
        return true;
    });
}

void PictureDecoder::Promote(const std::string& key) {
    std::lock_guard lock(_mutex);
    MoveToFront(_jobs, [&key](const Job& job) { return job.key == key; });
}

std::size_t PictureDecoder::InFlight() const {
    std::lock_guard lock(_mutex);
    return _jobs.size() + static_cast<std::size_t>(_busy) + _finished.size();
}

PictureDecoder::Decoded PictureDecoder::DecodeNow(std::string key,
                                                  const std::filesystem::path& path,
                                                  const std::vector<unsigned char>* given) {
    Decoded result;
    result.key = std::move(key);
    // The file is read whole and decoded from memory: the decoder's many small reads would each
    // be a round trip to a page's main thread.
    std::vector<unsigned char> read;
    if (!given && !ReadPictureFile(path, read, result.error)) {
        Log::Warning("The picture {} is not decoded: {}", path.string(), result.error);
        return result;
    }
    const std::vector<unsigned char>& bytes = given ? *given : read;
    // The header says what the decode would cost; a picture no phone could hold is refused
    // before a byte of it is decoded.
    if (std::optional<std::pair<int, int>> size = PngSize(bytes);
        size && (size->first > MaxPictureSide || size->second > MaxPictureSide)) {
        result.error = fmt::format("{} x {} pixels is more than the {} a side the game decodes",
                                   size->first, size->second, MaxPictureSide);
        Log::Warning("The picture {} is not decoded: {}", path.string(), result.error);
        return result;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        result.error = fmt::format("{} bytes is more than a picture file can be", bytes.size());
        return result;
    }
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!file) {
        result.error = SDL_GetError();
        return result;
    }
    SurfacePtr decoded(IMG_Load_RW(file, 1));
    if (!decoded) {
        result.error = IMG_GetError();
        return result;
    }
    if (decoded->format->format == SDL_PIXELFORMAT_ARGB8888) {
        result.surface = std::move(decoded);
    } else {
        result.surface.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!result.surface) {
            result.error = SDL_GetError();
            return result;
        }
    }
    result.hasAlpha = HasTranslucentPixel(*result.surface);
    result.solid = SolidColor(*result.surface);
    return result;
}

void FrameSlicedDecoder::Request(Job job) {
    _jobs.push_back(std::move(job));
}

void FrameSlicedDecoder::DecodeFront() {
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    _finished.push_back(PictureDecoder::DecodeNow(job));
}

void FrameSlicedDecoder::TakeFinished(std::vector<Decoded>& out) {
    if (!_jobs.empty()) DecodeFront();  // this frame's slice
    for (Decoded& d : _finished) out.push_back(std::move(d));
    _finished.clear();
}

void FrameSlicedDecoder::Promote(const std::string& key) {
    MoveToFront(_jobs, [&key](const Job& job) { return job.key == key; });
}

void FrameSlicedDecoder::WaitIdle() {
    while (!_jobs.empty()) DecodeFront();
}

void FrameSlicedDecoder::WaitFor(const std::string& key) {
    const auto queued = [this, &key] {
        return std::any_of(_jobs.begin(), _jobs.end(),
                           [&key](const Job& job) { return job.key == key; });
    };
    while (queued()) DecodeFront();
}

void PictureDecoder::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_stop) return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        ++_busy;
        _decoding = job.key;
        lock.unlock();
        Decoded decoded = DecodeNow(job);
        lock.lock();
        --_busy;
        _finished.push_back(std::move(decoded));
        // Every decode that finishes wakes the waiters: one may wait for this very picture.
        _idle.notify_all();
    }
}

}  // namespace Engine::Sdl
