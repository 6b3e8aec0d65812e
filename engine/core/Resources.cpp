/*
 * Turns resource names into files below one root folder and loads them. Each load goes through
 * Resolve, which vets the name, tries the extensions in order and checks where links lead. Text is
 * read afresh on each call, while pictures and audio clips are cached by the name asked for and
 * shared between callers. The PNG helpers take a picture's size from its header, and ReadWholeFile
 * is a separate reader that takes a plain path and skips the name checks.
 */
#include "engine/core/Resources.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Each byte is widened before the shift, so a high first byte cannot run into the sign bit of an
// int. For example, 00 00 01 00 gives 256.
std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

Resources::Resources(std::filesystem::path root) : _root(std::move(root)) {}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty()) return false;
    // Joining an absolute path to _root with operator/ would drop _root altogether.
    if (name.front() == '/') return false;
    // This matches anywhere in the name, so a harmless "a..b" is refused as well.
    if (name.find("..") != std::string_view::npos) return false;
    if (name.find('\\') != std::string_view::npos) return false;
    // The system takes paths as C strings, so a name would be cut short at a NUL.
    if (name.find('\0') != std::string_view::npos) return false;
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view name, std::initializer_list<std::string_view> extensions) const {
    if (!IsSafeName(name)) {
        Log::Warning(
            "Refused the resource name \"{}\": names are relative to the assets folder "
            "and hold no \"..\", backslash or NUL",
            name);
        return std::nullopt;
    }
    // The first regular file wins: "menu" with ".json", ".txt" and "" tries menu.json, menu.txt,
    // then menu. The empty extension lets a name carry its own.
    for (std::string_view extension : extensions) {
        std::string file(name);
        file += extension;
        std::filesystem::path candidate = _root / file;
        std::error_code ec;
        // With the error code overload a missing or unreachable candidate does not throw; it just
        // moves the search on.
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        if (!LeadsInside(candidate)) {
            Log::Warning(
                "Refused the resource \"{}\": a symbolic link leads it outside the assets "
                "folder",
                name);
            // A link leading outside ends the search; later extensions are not tried.
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

bool Resources::LeadsInside(const std::filesystem::path& file) const {
    // The name itself holds no "..", but a link on the way may: compare the real paths.
    std::error_code ec;
    // The root is resolved too, so an assets folder that is itself reached through a link still
    // matches its files.
    const std::filesystem::path root = std::filesystem::canonical(_root, ec);
    if (ec) return false;
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    // Compares whole path components, not characters: for the root /data/assets, the file
    // /data/assets2/x differs at the second name, though a string prefix test would accept it. The
    // file must also have at least one component beyond the root.
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() && realAt != real.end();
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    std::optional<std::filesystem::path> path = Resolve(name, {".json", ".txt", ""});
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Log::Warning("Cannot read the resource {}", path->string());
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it loads as an empty string.
    text << in.rdbuf();
    if (in.bad()) {
        Log::Warning("Cannot read the resource {}", path->string());
        return std::nullopt;
    }
    return std::move(text).str();
}

std::shared_ptr<Picture> Resources::LoadPicture(std::string_view name) {
    const std::string key(name);
    // The key is the name as asked for, so "a" and "a.png" make two entries even for one file.
    // Failures are not stored, so a later call looks at the disk again.
    if (auto cached = _pictures.find(key); cached != _pictures.end()) return cached->second;

    std::optional<std::filesystem::path> path = Resolve(name, {".png", ""});
    if (!path) return nullptr;
    std::optional<std::pair<int, int>> size = ReadPngSize(*path);
    if (!size) {
        Log::Warning("The picture {} is not a readable PNG", path->string());
        return nullptr;
    }
    // Each side is checked by itself, before a Picture is made or cached.
    if (size->first > MaxPictureSide || size->second > MaxPictureSide) {
        Log::Warning(
            "The picture {} is {} x {} pixels, more than the {} a side the game "
            "decodes; it is left out",
            path->string(), size->first, size->second, MaxPictureSide);
        return nullptr;
    }
    auto picture = std::make_shared<Picture>(key, *path, size->first, size->second);
    _pictures.emplace(key, picture);
    return picture;
}

// The list is a snapshot that shares ownership of the pictures; later loads do not appear in it.
std::vector<std::shared_ptr<Picture>> Resources::LoadedPictures() const {
    std::vector<std::shared_ptr<Picture>> pictures;
    pictures.reserve(_pictures.size());
    for (const auto& [name, picture] : _pictures) pictures.push_back(picture);
    return pictures;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view name) {
    const std::string key(name);
    if (auto cached = _clips.find(key); cached != _clips.end()) return cached->second;

    std::optional<std::filesystem::path> path = Resolve(name, {".wav", ".ogg", ""});
    if (!path) return nullptr;
    // Unlike for a picture, the file's contents are not checked here before the clip is made.
    auto clip = std::make_shared<AudioClip>(key, *path);
    _clips.emplace(key, clip);
    return clip;
}

std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& path) {
    std::array<unsigned char, PngHeaderBytes> header{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // A file shorter than the header counts as no picture.
    if (in.gcount() != static_cast<std::streamsize>(header.size())) return std::nullopt;
    return PngSize(header);
}

std::optional<std::pair<int, int>> PngSize(std::span<const unsigned char> file) {
    // The signature, then the first chunk, which must be IHDR: length, type, width, height.
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P',  'N',  'G',
                                                            '\r', '\n', 0x1a, '\n'};
    if (file.size() < PngHeaderBytes) return std::nullopt;
    const unsigned char* header = file.data();
    if (!std::equal(signature.begin(), signature.end(), header)) return std::nullopt;
    // The IHDR data is 13 bytes long. With 8 bytes of signature, 4 of length and 4 of type before
    // it, the width starts at offset 16 and the height at 20.
    if (BigEndian32(&header[8]) != 13) return std::nullopt;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') {
        return std::nullopt;
    }
    const std::uint32_t width = BigEndian32(&header[16]);
    const std::uint32_t height = BigEndian32(&header[20]);
    // PNG limits both to 2^31 - 1; zero is not a picture.
    constexpr std::uint32_t limit = 0x7fffffffU;
    // The upper limit also guarantees that both casts to int below keep their value.
    if (width == 0 || height == 0 || width > limit || height > limit) return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// `bytes` is left empty on every failure, and `error` is written only then.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                   std::string& error) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot open {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    struct stat info {};
    // Asking the open descriptor rather than the path ties the type and size to the very file that
    // is read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fmt::format("{} is not a file", path.string());
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // One read may return less than asked: 100 bytes may come as 60 and then 40. An interrupted
    // call is retried, while an error or an early end leaves the loop with `done` short, which the
    // size check below reports.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done != bytes.size()) {
        error = fmt::format("cannot read {}: {} of {} bytes", path.string(), done, bytes.size());
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace Engine
