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

// Where pictures are decoded, away from the frame that draws them. PictureDecoder runs a worker
// thread; a build without threads uses FrameSlicedDecoder, which decodes one picture each
// time the frame loop collects results, so the work is spread over frames instead.
class DecodeWorker {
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

    // A picture to decode: its file, and the file's bytes when the caller had them at hand
    // (see PictureBytesAtHand), so that the worker does not read the file.
    struct Job {
        std::string key;
        std::filesystem::path path;
        std::optional<std::vector<unsigned char>> bytes;
    };

    virtual ~DecodeWorker() = default;
    // Queues a decode (main thread).
    virtual void Request(Job job) = 0;
    // Moves every finished decode into `out`, in the order they finished (main thread, once a
    // frame).
    virtual void TakeFinished(std::vector<Decoded>& out) = 0;
    // Moves the queued decode of `key`, if it has not started, ahead of every other queued
    // one: a picture wanted on screen now goes before those asked for ahead of time.
    virtual void Promote(const std::string& key) = 0;
    // Waits until every queued decode has finished. For tests and shutdown paths.
    virtual void WaitIdle() = 0;
    // Waits until the decode of `key` has finished (or was never queued), not for the others.
    virtual void WaitFor(const std::string& key) = 0;
    // Requests queued or being decoded, not yet taken.
    virtual std::size_t InFlight() const = 0;
};

class PictureDecoder final : public DecodeWorker {
public:
    PictureDecoder() = default;
    ~PictureDecoder() override;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The worker starts on the first request.
    void Request(Job job) override;
    void TakeFinished(std::vector<Decoded>& out) override;
    void Promote(const std::string& key) override;
    void WaitIdle() override;
    void WaitFor(const std::string& key) override;
    std::size_t InFlight() const override;

    // Decodes on the calling thread: `bytes`, or when null the file at `path`.
    static Decoded DecodeNow(std::string key, const std::filesystem::path& path,
                             const std::vector<unsigned char>* bytes = nullptr);
    static Decoded DecodeNow(Job& job) {
        return DecodeNow(std::move(job.key), job.path, job.bytes ? &*job.bytes : nullptr);
    }

private:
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

// Decodes on the calling thread, one queued picture each time TakeFinished is called (once a
// frame), for builds without threads. Waiting decodes what is waited for at once.
class FrameSlicedDecoder final : public DecodeWorker {
public:
    void Request(Job job) override;
    void TakeFinished(std::vector<Decoded>& out) override;
    void Promote(const std::string& key) override;
    void WaitIdle() override;
    void WaitFor(const std::string& key) override;
    std::size_t InFlight() const override { return _jobs.size() + _finished.size(); }

private:
    void DecodeFront();

    std::deque<Job> _jobs;
    std::vector<Decoded> _finished;
};

}  // namespace Engine::Sdl
