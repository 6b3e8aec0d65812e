/*
 * Runs the frame loop, file access and symbol lookup synchronously in the caller; the remaining
 * platform calls return constants or do nothing.
 */
#include "engine/sdl/Platform.h"

#include <dlfcn.h>

#include "engine/core/Resources.h"

namespace Engine::Sdl {

std::optional<int> DriveFrames(std::function<bool()> frame, std::function<int()> finish) {
    // The work happens in the condition, so `finish` still runs when the very first frame returns
    // false.
    while (frame()) {
    }
    return finish();
}

void OfferFile(const std::filesystem::path&) {}

bool ReadPictureFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                     std::string& error) {
    return ReadWholeFile(path, bytes, error);
}

std::optional<std::vector<unsigned char>> PictureBytesAtHand(const std::filesystem::path&) {
    return std::nullopt;
}

void FetchInBackground(const std::filesystem::path& path, std::function<void(bool)> done) {
    // Given an error_code, `exists` reports a failed check as false instead of throwing, so `done`
    // still runs.
    std::error_code error;
    done(std::filesystem::exists(path, error));
}

void SetQueryHandler(std::function<std::string(std::string_view)>) {}

void* PreloadedFunction(const char* name) {
    // RTLD_DEFAULT searches the libraries already loaded, in load order, so no handle is needed.
    return dlsym(RTLD_DEFAULT, name);
}

void SetLifecyclePump(std::function<void()>) {}

bool EndRunOnPlayersRequest() {
    return true;
}

std::unique_ptr<IHaptics> PlatformHaptics() {
    return nullptr;
}

bool ConsoleShowsEveryLine() {
    return false;
}

std::optional<SafeAreaPoints> PlatformSafeArea() {
    return std::nullopt;
}

}  // namespace Engine::Sdl
