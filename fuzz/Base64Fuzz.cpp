// The Base64 of UTF-16 utilities: any bytes. Encoding gives padded Base64 that decodes to the
// text (malformed UTF-8 as U+FFFD, so decoding gives valid UTF-8 and encoding that again is
// stable); decoding any text either refuses it as not Base64 or gives valid UTF-8.

#include "fuzz/FuzzSupport.h"
#include "service_host/ArgumentException.h"
#include "service_host/utils/ObfuscationUtils.h"

using Quorvel::Foundation::Utils::ObfuscationUtils;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);

    const std::string encoded = ObfuscationUtils::ObfuscateBase64(text);
    FUZZ_CHECK(encoded.size() % 4 == 0, "unpadded Base64 of {} bytes", encoded.size());
    for (char c : encoded) {
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        FUZZ_CHECK(base64, "'{}' in Base64", c);
    }
    const std::string decoded = ObfuscationUtils::DeobfuscateBase64(encoded);
    FUZZ_CHECK(Fuzz::IsValidUtf8(decoded), "decoding gave bytes that are not UTF-8");
    if (Fuzz::IsValidUtf8(text)) {
        FUZZ_CHECK(decoded == text, "UTF-8 text does not read back as written");
    }
    FUZZ_CHECK(ObfuscationUtils::ObfuscateBase64(decoded) == encoded,
               "the repaired text does not encode the same");

    try {
        const std::string any = ObfuscationUtils::DeobfuscateBase64(text);
        FUZZ_CHECK(Fuzz::IsValidUtf8(any), "decoding any Base64 gave bytes that are not UTF-8");
    } catch (const Quorvel::Foundation::ArgumentException&) {
        // Not Base64: refused by name, as documented.
    }
    return 0;
}
