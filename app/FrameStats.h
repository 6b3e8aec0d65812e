#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace App {

// The game's own frame timer: how long each frame took and where the time went, measured on
// the real clock around the runtime's phases. A frame's total leaves out the capture phase (a
// script's screenshot), so a scripted run's figures are the ones a player would see. Its busy
// time also leaves out the pacer's wait: that is the frame's work, what the percentiles and the
// slow frames are judged by (a paced frame's total is the pacing period whatever it did).
// With a file it writes one CSV row per frame; at the end it summarizes the run (percentiles,
// the slow frames and what made them slow). With an allocation counter (a malloc hook that
// is preloaded into the process) each frame also counts the main thread's allocations.
// It measures; nothing in the game reads it.
class FrameStats {
public:
    // The phases of one frame, in the order they run.
    enum class Phase : std::size_t {
        Input,    // events, the script's commands, pointer delivery
        Update,   // the relay's update, components, tweens, posted work, late update
        Layout,   // the draw list: layout of the tree and its commands
        Render,   // drawing the commands into the back buffer
        Capture,  // an automation script's screenshot: a tester's work, not the game's
        Present,
        Wait,  // pacing to 60 Hz (or the driver's vsync)
        Count
    };
    static constexpr std::size_t PhaseCount = static_cast<std::size_t>(Phase::Count);
    static constexpr double SlowFrameMs = 1000.0 / 60.0;

    using Clock = std::function<std::chrono::nanoseconds()>;
    // Heap allocations the calling thread has made so far.
    using AllocationCounter = std::uint64_t (*)();

    // `clock` is the real monotonic clock by default; tests hand in their own.
    explicit FrameStats(Clock clock = {});
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Writes every frame to `path` as CSV (the header first). False, with the reason in
    // `error`, when the file cannot be written.
    bool OpenCsv(const std::filesystem::path& path, std::string& error);

    // Keeps only about the last `frames` frames (0: every frame), so a long run without a file
    // holds a bounded history and a steady frame allocates nothing.
    void SetHistoryLimit(std::size_t frames);
    // Counts every frame's allocations with `counter` (null: none are counted). Set it before
    // OpenCsv, which then adds the "allocations" column.
    void SetAllocationCounter(AllocationCounter counter) { _allocations = counter; }
    // A GPU driver's swap that blocks until the display's refresh paces the frames itself (no
    // pacer runs then): the present's time is that wait, so it leaves the busy time too and the
    // frame is judged by its own work. The CSV still shows the present on its own.
    void SetSwapWaitsForRefresh(bool waits) { _swapWaits = waits; }
    // The counter of a preloaded allocation hook (tools/alloc-hook), or null without one.
    static AllocationCounter PreloadedAllocationCounter();

    // Frame boundaries: BeginFrame, then End(phase) as each phase finishes, then EndFrame.
    void BeginFrame();
    void End(Phase phase);
    void EndFrame();

    struct Frame {
        std::uint64_t index = 0;
        double totalMs = 0;
        double busyMs = 0;  // the total without the wait (and a swap that waits for the refresh)
        std::array<double, PhaseCount> phaseMs{};
        std::uint64_t allocations = 0;  // with a counter
        bool presentWaits = false;      // the present was the refresh's wait, not work
        Phase Slowest() const;
    };
    struct Summary {
        std::uint64_t frames = 0;
        double p50 = 0, p95 = 0, p99 = 0, max = 0;  // of the busy times
        std::vector<Frame> slowFrames;              // busy over SlowFrameMs, in order
    };
    // Over every frame so far (or the last `window` frames, for the live overlay).
    Summary Summarize(std::size_t window = 0) const;
    // A few lines for the log and the terminal.
    static std::string Describe(const Summary& summary);

    const std::vector<Frame>& Frames() const { return _frames; }
    static const char* PhaseName(Phase phase);

private:
    std::chrono::nanoseconds Now() const;

    Clock _clock;
    std::vector<Frame> _frames;
    Frame _current;
    std::chrono::nanoseconds _frameStart{0}, _phaseStart{0};
    bool _inFrame = false;
    bool _swapWaits = false;
    std::size_t _historyLimit = 0;
    std::uint64_t _frameCount = 0;
    AllocationCounter _allocations = nullptr;
    std::uint64_t _allocationsAtStart = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> _csv{nullptr, &std::fclose};
};

}  // namespace App
