#pragma once

// What differs between running as a desktop process and as a page in a browser, behind one
// set of calls: the desktop's implementations are in Platform.cpp, the browser's in
// engine/web. The game calls these and never asks which it runs on.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IHaptics.h"

namespace Engine::Sdl {

// Calls `frame` once per displayed frame until it returns false, then `finish` once, whose
// value is the run's exit code. On the desktop this loops here and returns that code; in a
// browser the page's animation frames drive `frame`, this returns nothing at once, and the
// code goes to the page when the run ends.
std::optional<int> DriveFrames(std::function<bool()> frame, std::function<int()> finish);

// A file the game wrote for the player (a screenshot): the page offers it for download and
// keeps it for a test to read back. Nothing to do on the desktop, where it is on the disk.
void OfferFile(const std::filesystem::path& path);

// The bytes of the picture file at `path`, for the decoder, read in one go. In a browser, a
// file the page did not load up front (a level's pictures, which stand in the file system as
// stubs with the picture's size until then) is fetched from beside the page now and handed
// over as it comes, without a detour through the file system. Call from a worker thread
// when the file may be missing: the main thread of a page must not wait on the network. False,
// with the reason, when it cannot be had.
bool ReadPictureFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                     std::string& error);

// The bytes of a picture file, when the calling thread has them at hand at no cost worth
// handing to the worker: a page's packaged files, which its main thread holds in memory (a
// worker waits for the main thread's next turn to read one). Nothing when the worker had
// better read it (the desktop's files, on a disk; a page's files not loaded yet).
std::optional<std::vector<unsigned char>> PictureBytesAtHand(const std::filesystem::path& path);

// Fetches `path` in the background when the platform left it out of the start-up download (a
// page's music, which is large and plays only after the first touch anyway), then calls `done`
// on the main thread with whether the file is there now. On the desktop `done` runs at once:
// a file that is not there stays missing.
void FetchInBackground(const std::filesystem::path& path, std::function<void(bool)> done);

// Answers a test's questions about the running game (JSON); the page exposes it as
// window.spotdiffQuery. Nothing on the desktop, whose tests drive the game by script.
void SetQueryHandler(std::function<std::string(std::string_view)> handler);

// A page hidden (a tab switched away, the phone locked) draws no frames until it shows again,
// so the pause that hiding means cannot wait for the next frame: the platform queues SDL's own
// events for it (focus lost and the app in the background; then back in the foreground and
// focused) and calls `pump` at once, between frames, to take them in. On the desktop those
// events come with the frames and `pump` is never called. Null stops it.
void SetLifecyclePump(std::function<void()> pump);

// The player asked to leave the game (back on the lobby). True: the run ends, as on the
// desktop. A page cannot close itself: it is told (it leaves on a second back press soon
// after, and says so meanwhile), the game runs on, and the answer is false.
bool EndRunOnPlayersRequest();

// The device's vibrator where the platform has one that SDL does not reach (a browser's
// navigator.vibrate), or null: on the desktop SDL's haptic device (SdlHaptics) is the one.
std::unique_ptr<IHaptics> PlatformHaptics();

// The device's safe area in window points (top, right, bottom, left), when the platform says
// (a page reads its env(safe-area-inset-*)); nothing on the desktop, where --safe-area
// stands in for it.
// A function that a library preloaded into the process provides by that name (a test's
// allocation counter), or null; a browser has no such thing.
void* PreloadedFunction(const char* name);

// Whether the console takes every log line: a browser's console sorts lines by level itself,
// so it gets them all; a desktop terminal shows only warnings and errors unless asked.
bool ConsoleShowsEveryLine();

struct SafeAreaPoints {
    float top = 0, right = 0, bottom = 0, left = 0;
};
std::optional<SafeAreaPoints> PlatformSafeArea();

}  // namespace Engine::Sdl
