#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// The largest picture side the game decodes. A phone has no use for more, and a header that
// claims more would otherwise have the decoder ask for gigabytes before it gives up.
inline constexpr int MaxPictureSide = 4096;

// A picture by path. Its pixel size comes from the file header at creation; the pixels are
// decoded by the renderer on first draw (and may be dropped again by its cache).
class Picture {
public:
    Picture(std::string name, std::filesystem::path path, int width, int height)
        : _name(std::move(name)), _path(std::move(path)), _width(width), _height(height) {}

    const std::string& Name() const { return _name; }
    const std::filesystem::path& Path() const { return _path; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    std::string _name;
    std::filesystem::path _path;
    int _width;
    int _height;
};

// A sound by path; the audio backend loads the samples when it first plays it.
class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path path)
        : _name(std::move(name)), _path(std::move(path)) {}

    const std::string& Name() const { return _name; }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::string _name;
    std::filesystem::path _path;
};

// The shipped resources, by relative name under the assets folder, with the usual extensions
// tried in turn ("Images/12_top" finds "Images/12_top.png"). A name that is absolute, holds
// "..", a backslash or a NUL is refused with a log line and treated as missing, and so is a
// file that a symbolic link inside the folder would lead outside it.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }

    // The text of "name" (tries .json, .txt, then the bare name). Nothing when missing.
    std::optional<std::string> LoadText(std::string_view name) const;
    // A picture handle (tries .png); its size is read from the header. Nothing when missing,
    // unreadable, or larger than MaxPictureSide a side (logged). The same name gives the same
    // handle.
    std::shared_ptr<Picture> LoadPicture(std::string_view name);
    // Every picture handle made so far, in no particular order.
    std::vector<std::shared_ptr<Picture>> LoadedPictures() const;
    // A sound handle (tries .wav, .ogg). Nothing when missing.
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view name);

    // The file that `name` resolves to with one of `extensions` (each with its dot; an empty
    // string is the bare name), or nothing.
    std::optional<std::filesystem::path> Resolve(
        std::string_view name, std::initializer_list<std::string_view> extensions) const;

    // False for a name that could reach outside the assets folder: empty, absolute, holding
    // "..", a backslash or a NUL.
    static bool IsSafeName(std::string_view name);

private:
    // Whether the real path of `file`, links resolved, lies inside the real assets folder.
    bool LeadsInside(const std::filesystem::path& file) const;

    std::filesystem::path _root;
    std::unordered_map<std::string, std::shared_ptr<Picture>> _pictures;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> _clips;
};

// Reads a PNG's width and height from its header; nothing when it is not a PNG.
std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& path);
// The same from a file's first bytes (at least PngHeaderBytes of them).
inline constexpr std::size_t PngHeaderBytes = 24;
std::optional<std::pair<int, int>> PngSize(std::span<const unsigned char> file);

// The whole file at `path` in `bytes`, read with one read call where the system allows (a
// page's worker thread pays a round trip to the main thread for each). False, with the
// reason in `error`, when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                   std::string& error);

}  // namespace Engine
