#pragma once

// Decodes PNG files into surfaces on a worker thread. Internal to the backend.
//
// Surfaces may be made off the main thread; textures only on it, so the picture cache asks
// for decodes here and turns the finished surfaces into textures at the start of a frame.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/SdlHandles.h"

namespace Engine::Sdl {

class PictureDecoder {
public:
    struct Decoded {
        std::string key;
        SurfacePtr surface;     // ARGB8888; null when decoding failed
        std::string error;      // why it failed
        bool hasAlpha = false;  // some pixel is not fully opaque
        // Every pixel the same (a plain fill's art): that pixel, as ARGB8888. Drawn as a
        // solid fill, it needs no texture sampling, no stretch and no scratch surface.
        std::optional<std::uint32_t> solid;
    };

    PictureDecoder() = default;
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues a decode (main thread). The worker starts on the first request.
    void Request(std::string key, std::filesystem::path path);
    // Moves every finished decode into `out`, in the order they finished (main thread).
    void TakeFinished(std::vector<Decoded>& out);
    // Waits until every queued decode has finished. For tests and shutdown paths.
    void WaitIdle();
    // Waits until the decode of `key` has finished (or was never queued), not for the others.
    void WaitFor(const std::string& key);
    // Requests queued or being decoded, not yet taken.
    std::size_t InFlight() const;

    // Decodes on the calling thread.
    static Decoded DecodeNow(std::string key, const std::filesystem::path& path);

private:
    struct Job {
        std::string key;
        std::filesystem::path path;
    };

    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    std::vector<Decoded> _finished;
    int _busy = 0;
    std::string _decoding;  // the key the worker is on, while _busy
    bool _stop = false;
    std::thread _worker;
};

}  // namespace Engine::Sdl
