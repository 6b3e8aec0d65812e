/*
 * Splits each frame into laps on one clock: a lap runs from the previous mark to the End call that
 * names its phase. EndFrame turns the laps into a total and a busy time, stores the frame and
 * appends a CSV row when a file is open. Summarize later sorts the stored busy times for the
 * percentiles and collects the slow frames, which Describe prints.
 */
#include "app/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/Platform.h"

namespace App {

namespace {

double Milliseconds(std::chrono::nanoseconds d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // The rank counts from 1: of 10 values p95 gives ceil(9.5) = 10, the largest, and p50 gives 5,
    // which is index 4. The clamp keeps a percentile of 0 on the first value.
    const auto rank =
        static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStats::FrameStats(Clock clock) : _clock(std::move(clock)) {}

FrameStats::~FrameStats() = default;

std::chrono::nanoseconds FrameStats::Now() const {
    if (_clock) return _clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

const char* FrameStats::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Input:
            return "input";
        case Phase::Update:
            return "update";
        case Phase::Layout:
            return "layout";
        case Phase::Render:
            return "render";
        case Phase::Capture:
            return "capture";
        case Phase::Present:
            return "present";
        case Phase::Wait:
            return "wait";
        case Phase::Count:
            break;
    }
    return "?";
}

bool FrameStats::OpenCsv(const std::filesystem::path& path, std::string& error) {
    // A directory that cannot be created is not reported here; it shows up as the failed open
    // below.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    _csv.reset(std::fopen(path.string().c_str(), "w"));
    if (!_csv) {
        error = fmt::format("cannot write the frame statistics to '{}'", path.string());
        return false;
    }
    std::string header = "frame,total_ms,busy_ms";
    for (std::size_t i = 0; i < PhaseCount; ++i)
        header += fmt::format(",{}_ms", PhaseName(static_cast<Phase>(i)));
    if (_allocations) header += ",allocations";
    std::fputs((header + "\n").c_str(), _csv.get());
    return true;
}

void FrameStats::SetHistoryLimit(std::size_t frames) {
    _historyLimit = frames;
    // Twice the limit is the most EndFrame lets the history hold, so its push_back stays within
    // this storage.
    if (frames > 0) _frames.reserve(2 * frames);
}

FrameStats::AllocationCounter FrameStats::PreloadedAllocationCounter() {
    // The lookup goes by name alone and checks no types, so the hook's function must match
    // AllocationCounter's signature exactly.
    return reinterpret_cast<AllocationCounter>(
        Engine::Sdl::PreloadedFunction("spotdiff_thread_allocations"));
}

void FrameStats::BeginFrame() {
    _current = Frame{};
    // The index comes from the run's own count, because the history's size drops when old frames
    // are erased.
    _current.index = _frameCount;
    if (_allocations) _allocationsAtStart = _allocations();
    _frameStart = _phaseStart = Now();
    _inFrame = true;
}

void FrameStats::End(Phase phase) {
    if (!_inFrame) return;
    const auto now = Now();
    // Adds instead of assigning, so a phase ended twice in a frame sums both laps. Whatever ran
    // since the previous mark is charged to this phase.
    _current.phaseMs[static_cast<std::size_t>(phase)] += Milliseconds(now - _phaseStart);
    _phaseStart = now;
}

void FrameStats::EndFrame() {
    if (!_inFrame) return;
    _inFrame = false;
    // Counted before the row is written: the timer's own bookkeeping is not the frame's.
    if (_allocations) _current.allocations = _allocations() - _allocationsAtStart;
    // With 30 ms elapsed, of which capture took 10, wait 8 and present 2, the total is 20 and the
    // busy time 12, or 10 when the swap waits. Time after the last End counts in the total but in
    // no phase.
    _current.totalMs = Milliseconds(Now() - _frameStart) -
                       _current.phaseMs[static_cast<std::size_t>(Phase::Capture)];
    _current.busyMs = _current.totalMs - _current.phaseMs[static_cast<std::size_t>(Phase::Wait)];
    _current.presentWaits = _swapWaits;
    if (_swapWaits) _current.busyMs -= _current.phaseMs[static_cast<std::size_t>(Phase::Present)];
    ++_frameCount;
    // Past twice the limit the oldest half goes at once: the storage is reused, never grown.
    if (_historyLimit > 0 && _frames.size() >= 2 * _historyLimit) {
        // Leaves one less than the limit to make room for the push below: with a limit of 100, 200
        // frames shrink to 99, then become 100.
        _frames.erase(_frames.begin(),
                      _frames.end() - static_cast<std::ptrdiff_t>(_historyLimit) + 1);
    }
    _frames.push_back(_current);
    if (_csv) {
        std::string row =
            fmt::format("{},{:.3f},{:.3f}", _current.index, _current.totalMs, _current.busyMs);
        for (double ms : _current.phaseMs) row += fmt::format(",{:.3f}", ms);
        if (_allocations) row += fmt::format(",{}", _current.allocations);
        row += '\n';
        std::fputs(row.c_str(), _csv.get());
    }
}

FrameStats::Phase FrameStats::Frame::Slowest() const {
    // Of the phases that are the frame's work: not the tester's capture, not the pacer's wait
    // (nor a swap that waited for the refresh).
    Phase slowest = Phase::Input;
    for (std::size_t i = 0; i < PhaseCount; ++i) {
        const auto phase = static_cast<Phase>(i);
        if (phase == Phase::Capture || phase == Phase::Wait) continue;
        if (phase == Phase::Present && presentWaits) continue;
        // The strict comparison lets the earlier phase win a tie.
        if (phaseMs[i] > phaseMs[static_cast<std::size_t>(slowest)]) slowest = phase;
    }
    return slowest;
}

FrameStats::Summary FrameStats::Summarize(std::size_t window) const {
    Summary summary;
    // With 300 frames stored, a window of 60 starts at 240; a window larger than the history takes
    // all of it.
    const std::size_t first = window == 0 || window >= _frames.size() ? 0 : _frames.size() - window;
    std::vector<double> totals;
    totals.reserve(_frames.size() - first);
    for (std::size_t i = first; i < _frames.size(); ++i) {
        const Frame& frame = _frames[i];
        totals.push_back(frame.busyMs);
        if (frame.busyMs > SlowFrameMs) summary.slowFrames.push_back(frame);
    }
    // Only the totals are sorted, as Percentile needs; the slow frames were already collected in
    // the order they ran.
    std::sort(totals.begin(), totals.end());
    summary.frames = totals.size();
    summary.p50 = Percentile(totals, 50);
    summary.p95 = Percentile(totals, 95);
    summary.p99 = Percentile(totals, 99);
    summary.max = totals.empty() ? 0 : totals.back();
    return summary;
}

std::string FrameStats::Describe(const Summary& summary) {
    std::string text = fmt::format(
        "Busy frame times over {} frames: p50 {:.2f} ms, p95 {:.2f} ms, p99 {:.2f} ms, max {:.2f} "
        "ms",
        summary.frames, summary.p50, summary.p95, summary.p99, summary.max);
    if (summary.slowFrames.empty()) return text + "; no frame over 16.7 ms";
    text += fmt::format("; {} over 16.7 ms:", summary.slowFrames.size());
    for (const Frame& frame : summary.slowFrames) {
        const Phase slowest = frame.Slowest();
        text += fmt::format("\n  frame {}: {:.2f} ms, {} {:.2f} ms", frame.index, frame.busyMs,
                            PhaseName(slowest), frame.phaseMs[static_cast<std::size_t>(slowest)]);
    }
    return text;
}

}  // namespace App
