/*
 * Checks a level list against its pictures and gathers faults instead of stopping at the first.
 * ReviewPack reads the list, lets a few threads run one LevelChecker per level, then merges the
 * results in list order and adds the two checks that need other levels: repeated ids and jumps in
 * difficulty. Within a level, the id and frame shapes are checked from the list alone. The
 * pictures are opened only for a usable id, and a score exists only when both load and have the
 * same size.
 */
#include "tools/levelcheck/PackCheck.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>

#include "tools/common/Canvas.h"

namespace Tools::Levelcheck {
namespace {

constexpr long kAspectWidth = 1928;
constexpr long kAspectHeight = 1066;

std::string Describe(const Rect& r) {
    return DescribeRect(r);
}

// The id becomes part of the picture file names, so path separators and dots are refused. Unlike
// isalnum, these ranges do not depend on the locale.
bool IsValidId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Checks only the form of a frame: negative or zero sizes pass here and are caught later as too
// small. A number written 10.0 is a float to the JSON library and is refused.
std::optional<Rect> ParseFrame(const nlohmann::json& frame) {
    if (!frame.is_array() || frame.size() != 4) return std::nullopt;
    int v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!frame[i].is_number_integer()) return std::nullopt;
        // Read wide and compared with the int limits before the cast: 3000000000 fits a long long
        // but not an int, so it is refused instead of changing value.
        auto n = frame[i].get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        v[i] = static_cast<int>(n);
    }
    return Rect{v[0], v[1], v[2], v[3]};
}

// Checks one level. Run fills _faults and, when the pictures can be compared, _score, so Score is
// empty before Run. An object serves for one run, since Run moves its faults out. It keeps
// references to its three arguments, which must outlive it.
class LevelChecker {
public:
    LevelChecker(const LevelEntry& entry, const std::string& imagesDir, const CheckOptions& options)
        : _entry(entry), _imagesDir(imagesDir), _options(options) {}

    std::optional<LevelScore> Score() const { return _score; }

    std::vector<Fault> Run() {
        if (!_entry.hasId) {
            Add(FaultKind::BadId, "level has no string \"id\"");
        } else if (!IsValidId(_entry.id)) {
            Add(FaultKind::BadId,
                "id \"" + _entry.id + "\" may hold only letters, digits, '_' and '-'");
        }
        std::vector<Rect> frames = CheckFrameShapes();
        // Frames are checked even for a bad id, but picture paths are built from the id, so
        // without a usable one the pictures are left alone.
        if (_entry.hasId && IsValidId(_entry.id)) CheckPictures(frames);
        return std::move(_faults);
    }

private:
    void Add(FaultKind kind, std::string message) {
        _faults.push_back({_entry.label, kind, std::move(message)});
    }

    // Returns the frames that parse, whatever else is wrong with them. A frame that is too small
    // or overlaps another is kept, so the picture checks still cover it; a malformed one is left
    // out.
    std::vector<Rect> CheckFrameShapes() {
        std::vector<Rect> frames;
        if (!_entry.frames.is_array()) {
            Add(FaultKind::FrameCount, "\"frames\" is missing or not an array");
            return frames;
        }
        if (_entry.frames.size() != CheckOptions::kFramesPerLevel) {
            Add(FaultKind::FrameCount, "has " + std::to_string(_entry.frames.size()) +
                                           " frames, a level needs exactly " +
                                           std::to_string(CheckOptions::kFramesPerLevel));
        }
        for (std::size_t i = 0; i < _entry.frames.size(); ++i) {
            std::optional<Rect> frame = ParseFrame(_entry.frames[i]);
            if (!frame) {
                Add(FaultKind::MalformedFrame, "frame " + std::to_string(i + 1) + " is " +
                                                   _entry.frames[i].dump() +
                                                   ", not four integers [x, y, width, height]");
                continue;
            }
            if (frame->w < CheckOptions::kMinFrameSide || frame->h < CheckOptions::kMinFrameSide) {
                Add(FaultKind::FrameTooSmall, "frame " + std::to_string(i + 1) + " " +
                                                  Describe(*frame) + " is smaller than 120 x 120");
            }
            frames.push_back(*frame);
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Starting at i + 1 compares each pair once and no frame with itself: five frames give
            // ten comparisons.
            for (std::size_t j = i + 1; j < frames.size(); ++j) {
                if (frames[i].Intersects(frames[j])) {
                    Add(FaultKind::FramesOverlap, "frames " + Describe(frames[i]) + " and " +
                                                      Describe(frames[j]) + " overlap");
                }
            }
        }
        return frames;
    }

    // Records the fault itself, so the caller need not report an empty result. The existence test
    // comes first to tell a missing file from one that does not load.
    std::optional<Canvas> Load(const std::string& side) {
        std::string path =
            (std::filesystem::path(_imagesDir) / (_entry.id + "_" + side + ".png")).string();
        if (!std::filesystem::exists(path)) {
            Add(FaultKind::MissingPicture, "picture " + path + " is missing");
            return std::nullopt;
        }
        Engine::Result<Canvas> loaded = Canvas::LoadPng(path);
        if (!loaded) {
            Add(FaultKind::UnreadablePicture, loaded.ErrorMessage());
            return std::nullopt;
        }
        return std::move(loaded).Value();
    }

    void CheckPictures(const std::vector<Rect>& frames) {
        std::optional<Canvas> top = Load("top");
        std::optional<Canvas> bottom = Load("bottom");
        // Both loads run before this test, so a level lacking both pictures gets two faults.
        if (!top || !bottom) return;
        if (top->Width() != bottom->Width() || top->Height() != bottom->Height()) {
            Add(FaultKind::SizeMismatch, "top is " + std::to_string(top->Width()) + " x " +
                                             std::to_string(top->Height()) + " but bottom is " +
                                             std::to_string(bottom->Width()) + " x " +
                                             std::to_string(bottom->Height()));
            // Pictures of different sizes cannot be matched pixel by pixel, so the level gets no
            // score. The shape and bounds faults below do not stop the judging.
            return;
        }
        // One pixel of height changes the compared difference by 1928, so the height may be off by
        // one pixel. For 482 x 267 it is 513812 - 514776 = -964, which passes; 482 x 269 gives
        // -4820 and fails.
        const long w = top->Width(), h = top->Height();
        // Allow the height to be off by rounding: 964 x 533 and 482 x 267 both have the shape.
        if (std::labs(w * kAspectHeight - h * kAspectWidth) > kAspectWidth) {
            Add(FaultKind::WrongAspect, "pictures are " + std::to_string(w) + " x " +
                                            std::to_string(h) + ", not of the 1928:1066 shape");
        }
        const Rect picture{0, 0, top->Width(), top->Height()};
        for (const Rect& frame : frames) {
            if (!picture.Contains(frame)) {
                Add(FaultKind::FrameOutOfBounds, "frame " + Describe(frame) +
                                                     " reaches outside the " + std::to_string(w) +
                                                     " x " + std::to_string(h) + " picture");
            }
        }

        Judgement judgement = JudgeLevel(*top, *bottom, frames, _options.judge);
        for (const PictureFault& f : judgement.faults) {
            switch (f.kind) {
                case PictureFaultKind::NoDifference:
                    Add(FaultKind::NoDifferenceInFrame, f.message);
                    break;
                case PictureFaultKind::FaintDifference:
                    Add(FaultKind::FaintDifference, f.message);
                    break;
                case PictureFaultKind::ChangeOutside:
                    // With a frame that does not parse, stray changes cannot be told from its
                    // difference.
                    if (frames.size() == _entry.frames.size()) {
                        // If one of five frames is malformed, 4 != 5 and this fault is left out. A
                        // wrong number of well-formed frames does not suppress it.
                        Add(FaultKind::DifferenceOutsideFrames, f.message);
                    }
                    break;
            }
        }
        // Set even when faults were found above, so a faulty level can still take part in the
        // difficulty curve.
        _score = LevelScore{_entry.label, judgement.difficulty, judgement.differences,
                            ThumbnailOf(*top)};
    }

    const LevelEntry& _entry;
    const std::string& _imagesDir;
    const CheckOptions& _options;
    std::vector<Fault> _faults;
    std::optional<LevelScore> _score;
};

}  // namespace

const char* ToString(FaultKind kind) {
    switch (kind) {
        case FaultKind::UnreadableList:
            return "unreadable list";
        case FaultKind::BadId:
            return "bad id";
        case FaultKind::DuplicateId:
            return "duplicate id";
        case FaultKind::MissingPicture:
            return "missing picture";
        case FaultKind::UnreadablePicture:
            return "unreadable picture";
        case FaultKind::SizeMismatch:
            return "size mismatch";
        case FaultKind::WrongAspect:
            return "wrong aspect";
        case FaultKind::FrameCount:
            return "frame count";
        case FaultKind::MalformedFrame:
            return "malformed frame";
        case FaultKind::FrameOutOfBounds:
            return "frame out of bounds";
        case FaultKind::FrameTooSmall:
            return "frame too small";
        case FaultKind::FramesOverlap:
            return "frames overlap";
        case FaultKind::NoDifferenceInFrame:
            return "no difference in frame";
        case FaultKind::FaintDifference:
            return "faint difference";
        case FaultKind::DifferenceOutsideFrames:
            return "difference outside frames";
        case FaultKind::CurveJump:
            return "curve jump";
    }
    return "unknown";
}

// Uses the same parser as the checker, so both agree on what a frame is. Entries that do not parse
// are skipped, so an index here need not match the list's.
std::vector<Rect> ValidFrames(const LevelEntry& entry) {
    std::vector<Rect> frames;
    if (!entry.frames.is_array()) return frames;
    for (const nlohmann::json& f : entry.frames) {
        if (std::optional<Rect> r = ParseFrame(f)) frames.push_back(*r);
    }
    return frames;
}

std::vector<Fault> CheckPack(const std::string& listPath, const std::string& imagesDir,
                             const CheckOptions& options) {
    return ReviewPack(listPath, imagesDir, options).faults;
}

PackReport ReviewPack(const std::string& listPath, const std::string& imagesDir,
                      const CheckOptions& options) {
    PackReport report;
    Engine::Result<std::vector<LevelEntry>> list = ReadLevelList(listPath);
    if (!list) {
        report.faults = {{"", FaultKind::UnreadableList, list.ErrorMessage()}};
        return report;
    }
    if (list->empty()) {
        report.faults = {{"", FaultKind::UnreadableList, listPath + ": the list is empty"}};
        return report;
    }

    // Levels are independent: check them on a few workers, then report in list order.
    std::vector<std::vector<Fault>> perLevel(list->size());
    // Both vectors have their full size before the threads start, so each worker writes only the
    // slots of its own levels and needs no lock.
    std::vector<std::optional<LevelScore>> scores(list->size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic next++ gives each index to one worker; a worker ends when its index is past
        // the last level.
        for (std::size_t i = next++; i < list->size(); i = next++) {
            LevelChecker checker((*list)[i], imagesDir, options);
            perLevel[i] = checker.Run();
            scores[i] = checker.Score();
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // worker.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::jthread> pool;
    for (unsigned i = 0; i < workers; ++i) pool.emplace_back(worker);
    // Destroying a jthread joins it, so the results are complete before they are read below.
    pool.clear();

    std::vector<Fault>& faults = report.faults;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const LevelEntry& entry = (*list)[i];
        // insert reports false for an id already seen, so only the later levels with that id get
        // this fault.
        if (entry.hasId && !seen.insert(entry.id).second) {
            faults.push_back({entry.label, FaultKind::DuplicateId,
                              "id \"" + entry.id + "\" is used by an earlier level"});
        }
        faults.insert(faults.end(), perLevel[i].begin(), perLevel[i].end());
        // The curve: no level much harder than the one just before it.
        if (i > 0 && scores[i] && scores[i - 1] &&
            scores[i]->difficulty > CheckOptions::kMaxStep * scores[i - 1]->difficulty) {
            // After a level at 40.0 the limit is 60.0: 60.0 passes, and 62.0 is reported as 1.55
            // times. A level without a score breaks the chain, so neither it nor the next one is
            // compared.
            char text[160];
            std::snprintf(text, sizeof text,
                          "difficulty %.1f is %.2f times that of level %s before it (at most %.1f)",
                          scores[i]->difficulty, scores[i]->difficulty / scores[i - 1]->difficulty,
                          scores[i - 1]->level.c_str(), CheckOptions::kMaxStep);
            faults.push_back({entry.label, FaultKind::CurveJump, text});
        }
    }
    // Moved out only after the loop, which still reads the previous level's score. Levels without
    // a score are dropped, so an index into report.scores need not match the list.
    for (auto& score : scores) {
        if (score) report.scores.push_back(std::move(*score));
    }
    return report;
}

}  // namespace Tools::Levelcheck
