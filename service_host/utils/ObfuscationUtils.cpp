/*
 * Turns UTF-8 text into padded Base64 over its UTF-16 bytes, and back. Encoding takes two passes:
 * code points are decoded and split into UTF-16 units, then the units' bytes are grouped by three
 * into four characters. Decoding mirrors this, checking the characters as it goes and joining
 * surrogate pairs before it writes UTF-8. Broken text is replaced in both directions, while broken
 * Base64 throws. Nothing is kept between calls.
 */
#include "service_host/utils/ObfuscationUtils.h"

#include <array>
#include <cstdint>
#include <vector>

#include "service_host/ArgumentException.h"

namespace Quorvel::Foundation::Utils {

namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point from UTF-8 at `i`, advancing it; malformed input gives U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest value that needs this length, so the check after the loop
        // can reject overlong forms: C0 80 decodes to 0, which is below 0x80.
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return Replacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call starts on it: E2 41
        // gives U+FFFD and then "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return Replacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Encoded surrogates are refused too, so a single unit written by the encoder is never half of
    // a pair.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
    return cp;
}

// Chooses the length by range and checks nothing, so callers must replace lone surrogates first.
// U+20AC takes three bytes: E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Low byte first: U+0041 becomes 41 00.
void AppendUnit(std::vector<std::uint8_t>& bytes, std::uint16_t unit) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// Gives -1 for a character outside the alphabet, "=" included, so valid padding has to be handled
// before this call.
int SextetOf(char c) {
    const std::size_t at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

[[noreturn]] void NotBase64() {
    throw ArgumentException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
        "than two padding characters, or an illegal character among the padding characters.");
}

}  // namespace

std::string ObfuscationUtils::ObfuscateBase64(std::string_view data) {
    if (data.empty()) return std::string();
    std::vector<std::uint8_t> bytes;
    // No input byte yields more than one unit (four bytes make at most two), so this bound avoids
    // regrowth.
    bytes.reserve(data.size() * 2);
    for (std::size_t i = 0; i < data.size();) {
        const char32_t cp = NextCodePoint(data, i);
        if (cp >= 0x10000) {
            // The pair carries the 20 bits left after the subtraction: U+1F600 leaves 0xF600,
            // which gives the units D83D and DE00.
            const char32_t v = cp - 0x10000;
            AppendUnit(bytes, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            AppendUnit(bytes, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnit(bytes, static_cast<std::uint16_t>(cp));
        }
    }
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The last block may hold one or two bytes; absent ones count as zero bits and show as
        // "=". The text "A" is 41 00 and becomes "QQA=".
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t block = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (n > 1) block |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (n > 2) block |= bytes[i + 2];
        out += Alphabet[(block >> 18) & 0x3F];
        out += Alphabet[(block >> 12) & 0x3F];
        out += n > 1 ? Alphabet[(block >> 6) & 0x3F] : '=';
        out += n > 2 ? Alphabet[block & 0x3F] : '=';
    }
    return out;
}

std::string ObfuscationUtils::DeobfuscateBase64(std::string_view obfuscatedData) {
    if (obfuscatedData.empty()) return std::string();
    if (obfuscatedData.size() % 4 != 0) NotBase64();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(obfuscatedData.size() / 4 * 3);
    for (std::size_t i = 0; i < obfuscatedData.size(); i += 4) {
        const bool last = i + 4 == obfuscatedData.size();
        std::array<int, 4> s{};
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = obfuscatedData[i + static_cast<std::size_t>(k)];
            // Padding counts only in the last two places of the final group; an "=" anywhere else
            // falls through and is rejected.
            if (c == '=' && last && k >= 2) {
                s[static_cast<std::size_t>(k)] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) NotBase64();  // data after padding
            s[static_cast<std::size_t>(k)] = SextetOf(c);
            if (s[static_cast<std::size_t>(k)] < 0) NotBase64();
        }
        const std::uint32_t block =
            (static_cast<std::uint32_t>(s[0]) << 18) | (static_cast<std::uint32_t>(s[1]) << 12) |
            (static_cast<std::uint32_t>(s[2]) << 6) | static_cast<std::uint32_t>(s[3]);
        bytes.push_back(static_cast<std::uint8_t>(block >> 16));
        // Each padding character drops one byte, so "QQA=" gives back just 41 00.
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>((block >> 8) & 0xFF));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(block & 0xFF));
    }
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // A lone last byte cannot form a unit; stopping here also keeps the read of bytes[i + 1]
        // in range.
        if (i + 1 >= bytes.size()) {
            AppendUtf8(out, Replacement);
            break;
        }
        const auto unit = static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8));
        // The i + 3 test makes sure a whole second unit exists; a high surrogate at the very end
        // falls through to the replacement.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const auto next = static_cast<std::uint16_t>(bytes[i + 2] | (bytes[i + 3] << 8));
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<char32_t>(next) - 0xDC00));
                // Skips the low surrogate, while the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? Replacement : unit);
    }
    return out;
}

}  // namespace Quorvel::Foundation::Utils
