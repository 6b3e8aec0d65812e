/*
 * Builds the files that fuzz targets feed to the game's loaders, replacing an earlier file at the
 * same path.
 */
#include "fuzz/FuzzSupport.h"

#include <fstream>

namespace Fuzz {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The explicit length keeps the NUL bytes, at which a plain C string would end.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t value : {width, height}) {
        // Big-endian, high byte first: 200 gives 00 00 00 C8.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

}  // namespace Fuzz
