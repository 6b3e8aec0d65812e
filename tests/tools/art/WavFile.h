/*
 * Reads a whole WAV file into memory and turns its sample data into floats, checking the sizes the
 * file states on the way. ReadWav walks the chunks after the 12-byte header, takes the sound's
 * properties from the fmt chunk and stops at the first data chunk. Failures come back as text in
 * WavFile::error, so a caller has to look at that before using the samples.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A strict reader of the 16-bit PCM WAV files the game ships, written apart from the tool so
// the tests check the files against the format, not against the tool's own writer.
namespace ArtTests {

struct WavFile {
    std::string error;  // empty when the file is well formed
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<float> samples;  // interleaved, scaled to [-1, 1)

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
    // The first channel of frame `i`.
    float Mono(std::size_t i) const { return samples[i * channels]; }
};

// Builds a little-endian number byte by byte, so the result does not depend on the machine's byte
// order: hex 44 AC 00 00 gives 172 * 256 + 68 = 44100. The top byte is made unsigned first because
// shifting it as an int could reach the sign bit.
inline std::uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

inline std::uint16_t ReadU16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

inline WavFile ReadWav(const std::string& path) {
    WavFile wav;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        wav.error = "cannot open " + path;
        return wav;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        wav.error = "not a RIFF/WAVE file";
        return wav;
    }
    // The stated size leaves out the 8 bytes before "WAVE", so a 48-byte file must say 40.
    if (ReadU32(bytes.data() + 4) != bytes.size() - 8) {
        wav.error = "RIFF size does not match the file size";
        return wav;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t size = ReadU32(chunk + 4);
        if (at + 8 + size > bytes.size()) {
            wav.error = "a chunk runs past the end of the file";
            return wav;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            wav.format = ReadU16(chunk + 8);
            wav.channels = ReadU16(chunk + 10);
            wav.sampleRate = int(ReadU32(chunk + 12));
            const std::uint32_t byteRate = ReadU32(chunk + 16);
            const int blockAlign = ReadU16(chunk + 20);
            wav.bitsPerSample = ReadU16(chunk + 22);
            // For 16-bit stereo at 44100 Hz a block is 2 * 16 / 8 = 4 bytes and the byte rate
            // 176400.
            if (blockAlign != wav.channels * wav.bitsPerSample / 8 ||
                byteRate != std::uint32_t(wav.sampleRate * blockAlign)) {
                wav.error = "inconsistent block align or byte rate";
                return wav;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || wav.bitsPerSample != 16) {
                wav.error = "data before a 16-bit fmt chunk";
                return wav;
            }
            if (size % (2 * wav.channels) != 0) {
                wav.error = "data is not a whole number of frames";
                return wav;
            }
            for (std::uint32_t i = 0; i < size; i += 2) {
                // -32768 becomes exactly -1, while 32767 stays just under 1.
                wav.samples.push_back(std::int16_t(ReadU16(chunk + 8 + i)) / 32768.0f);
            }
            return wav;
        }
        // Chunks are padded to an even length and the stated size omits the pad byte: a 3-byte
        // chunk advances 8 + 3 + 1 = 12.
        at += 8 + size + (size & 1);
    }
    wav.error = "no data chunk";
    return wav;
}

}  // namespace ArtTests
