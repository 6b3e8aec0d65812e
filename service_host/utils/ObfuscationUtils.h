#pragma once

#include <string>
#include <string_view>

namespace Quorvel::Foundation::Utils {

// A reversible text encoding: the text (UTF-8 here) as UTF-16 little-endian bytes, without a
// byte-order mark, in standard padded Base64. An empty text stays empty either way.
struct ObfuscationUtils {
    // Malformed UTF-8 sequences become U+FFFD.
    static std::string ObfuscateBase64(std::string_view data);
    // Throws Foundation::ArgumentException when the input is not Base64. An odd trailing byte
    // or an unpaired surrogate becomes U+FFFD.
    static std::string DeobfuscateBase64(std::string_view obfuscatedData);
};

}  // namespace Quorvel::Foundation::Utils
