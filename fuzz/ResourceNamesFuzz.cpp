// Resource names: any text as the name of a text, a picture and a sound. A name is refused
// unless it is safe as text, and whatever loads is a file whose real path lies inside the
// assets folder, although the folder holds links that lead out of it.

#include <filesystem>

#include "engine/core/Resources.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The tree the names are tried against, with bait beside it: the outside files and elsewhere lie
// next to root, not in it. dir must stay declared before root, since members are initialised in
// that order and root is built from dir's path.
struct World {
    Fuzz::ScratchDir dir{"resource-names"};
    fs::path root = dir.Path() / "assets";
    fs::path realRoot;

    World() {
        Fuzz::WriteFile(dir.Path() / "outside.txt", "secret");
        Fuzz::WriteFile(dir.Path() / "outside.png", Fuzz::PngHeader(10, 10));
        Fuzz::WriteFile(dir.Path() / "elsewhere" / "a.json", "{}");
        Fuzz::WriteFile(root / "RemoteConfig.json", "{}");
        Fuzz::WriteFile(root / "Images" / "1_top.png", Fuzz::PngHeader(20, 10));
        Fuzz::WriteFile(root / "Audio" / "tap.wav", "RIFF");
        // leak.txt, leak.png and linked lead out of root, while pictures leads back into it. These
        // calls throw if the link already exists.
        fs::create_symlink(dir.Path() / "outside.txt", root / "leak.txt");
        fs::create_symlink(dir.Path() / "outside.png", root / "Images" / "leak.png");
        fs::create_directory_symlink(dir.Path() / "elsewhere", root / "linked");
        fs::create_directory_symlink(root / "Images", root / "pictures");  // stays inside
        // canonical needs an existing path, so this follows the writes. It also resolves links in
        // the path above root, which keeps it comparable with the real paths in Inside.
        realRoot = fs::canonical(root);
    }

    bool Inside(const fs::path& file) const {
        std::error_code ec;
        const fs::path real = fs::canonical(file, ec);
        if (ec) return false;
        // Compares whole path components, not characters: with the real root /t/assets, the file
        // /t/assets2/a.txt differs at assets2 and counts as outside.
        auto [rootEnd, at] =
            std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
        // All of the root must match and something must follow it, so the root folder itself is
        // not inside.
        return rootEnd == realRoot.end() && at != real.end();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and shared by the later ones.
    static World world;
    const std::string_view name = Fuzz::AsText(data, size);
    Fuzz::EscapedLogCheck log;
    Engine::Resources resources(world.root);
    const bool safe = Engine::Resources::IsSafeName(name);
    // Tested in one direction only: refusing a harmless name does not fail here.
    FUZZ_CHECK(!safe || (!name.empty() && name.front() != '/' &&
                         name.find("..") == std::string_view::npos &&
                         name.find('\\') == std::string_view::npos &&
                         name.find('\0') == std::string_view::npos),
               "\"{}\" passed as safe", Engine::Log::Escape(name));

    const auto resolved = resources.Resolve(name, {".json", ".txt", ".png", ".wav", ""});
    if (resolved) {
        FUZZ_CHECK(safe, "an unsafe name resolved: {}", Engine::Log::Escape(name));
        FUZZ_CHECK(world.Inside(*resolved), "\"{}\" resolved outside the assets folder to {}",
                   Engine::Log::Escape(name), resolved->string());
    }
    // A text comes back without its path, so a read through leak.txt is recognised by the contents
    // of outside.txt.
    if (const auto text = resources.LoadText(name)) {
        FUZZ_CHECK(*text != "secret", "\"{}\" read a file outside the assets folder",
                   Engine::Log::Escape(name));
    }
    if (const auto picture = resources.LoadPicture(name)) {
        FUZZ_CHECK(world.Inside(picture->Path()) && picture->Width() <= Engine::MaxPictureSide,
                   "picture \"{}\" at {}", Engine::Log::Escape(name), picture->Path().string());
    }
    if (const auto clip = resources.LoadAudioClip(name)) {
        FUZZ_CHECK(world.Inside(clip->Path()), "clip \"{}\" at {}", Engine::Log::Escape(name),
                   clip->Path().string());
    }
    // The calls above all used the same name and share this log, so one warning from any of them
    // is enough.
    if (!safe) {
        FUZZ_CHECK(log.Capture().Contains(Engine::Log::Level::Warning, "Refused the resource"),
                   "an unsafe name was not refused in the log");
    }
    return 0;
}
