/*
 * Builds a text that stays the same as long as a pack's levels do. The list is read first, then
 * both pictures of each level are loaded and hashed in list order, and the raw frames close the
 * line. The first file that cannot be read ends the work with a failure, so no partial text is
 * returned.
 */
#include "tools/levelcheck/Fingerprint.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "tools/common/Canvas.h"
#include "tools/levelcheck/LevelList.h"

namespace Tools::Levelcheck {
namespace {

// FNV-1a over the picture's size and its pixels' colours, row by row.
std::uint64_t PixelHash(const Canvas& c) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 0x100000001b3ull;
        }
    };
    // The size goes in first, so 2 x 3 and 3 x 2 pictures with the same run of pixels feed the
    // hash differently.
    mix(static_cast<std::uint32_t>(c.Width()));
    mix(static_cast<std::uint32_t>(c.Height()));
    for (int y = 0; y < c.Height(); ++y) {
        const std::uint32_t* row = c.Row(y);
        for (int x = 0; x < c.Width(); ++x) mix(row[x] & 0xffffff);
    }
    return h;
}

}  // namespace

Engine::Result<std::string> PackFingerprints(const std::string& listPath,
                                             const std::string& imagesDir) {
    auto list = ReadLevelList(listPath);
    if (!list) return Engine::Result<std::string>::Failure(list.ErrorMessage());
    std::string out;
    for (const LevelEntry& entry : *list) {
        out += entry.label;
        for (const char* side : {"_top.png", "_bottom.png"}) {
            const std::string path =
                (std::filesystem::path(imagesDir) / (entry.id + side)).string();
            auto picture = Canvas::LoadPng(path);
            if (!picture) return Engine::Result<std::string>::Failure(picture.ErrorMessage());
            char hash[24];
            std::snprintf(hash, sizeof hash, " %016" PRIx64, PixelHash(*picture));
            out += hash;
        }
        // dump() without an indent writes no line breaks, so the frames stay on the level's line.
        out += " " + entry.frames.dump() + "\n";
    }
    return out;
}

}  // namespace Tools::Levelcheck
