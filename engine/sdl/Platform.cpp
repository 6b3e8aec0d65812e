#include "engine/sdl/Platform.h"

#include <dlfcn.h>

namespace Engine::Sdl {

std::optional<int> DriveFrames(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

void OfferFile(const std::filesystem::path&) {}

bool FetchIfMissing(const std::filesystem::path&, std::string&) {
    return true;
}

void FetchInBackground(const std::filesystem::path& path, std::function<void(bool)> done) {
    std::error_code error;
    done(std::filesystem::exists(path, error));
}

void SetQueryHandler(std::function<std::string(std::string_view)>) {}

void* PreloadedFunction(const char* name) {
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
