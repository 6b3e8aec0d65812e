/*
 * Streams a clip into a RIFF container from front to back without seeking, since the sizes in the
 * header follow from the sample count before anything is written. Numeric fields and samples go
 * through two helpers that emit the low byte first, so the file is little-endian on any host.
 */
#include "tools/soundgen/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace SoundGen {
namespace {

void PutU32(std::ofstream& out, std::uint32_t value) {
    const char bytes[] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                          static_cast<char>((value >> 16) & 0xFF),
                          static_cast<char>((value >> 24) & 0xFF)};
    out.write(bytes, 4);
}

void PutU16(std::ofstream& out, std::uint16_t value) {
    const char bytes[] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    out.write(bytes, 2);
}

}  // namespace

std::string WriteWav(const Sound& sound, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return "cannot open " + path + " for writing";
    }
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);

    out.write("RIFF", 4);
    // The size leaves out the 8 bytes before WAVE: 4 + 24 + 8 header bytes remain. 88200 data
    // bytes give 88236.
    PutU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (const float sample : sound.samples) {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        // The unsigned cast keeps the two's complement bits: a rounded -1 is stored as FF FF.
        PutU16(out, static_cast<std::uint16_t>(
                        static_cast<std::int16_t>(std::lround(clipped * 32767.0f))));
    }
    // Flushing first lets a full disk show up in the check below.
    out.flush();
    if (!out) {
        return "cannot write " + path;
    }
    return {};
}

}  // namespace SoundGen
