#pragma once

// std::from_chars for numbers of every kind. Where the standard library has no floating-point
// from_chars (clang 14's libc++, as the web build uses), the same text is taken by the same
// rules (an optional '-', decimal digits with an optional point and exponent, or inf/nan;
// no '+', no spaces, no hexadecimal) and converted by strtod, which in such a build runs in
// the "C" locale only.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace Engine::Compat {

namespace Detail {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool StartsWithWord(const char* first, const char* last, const char* word) {
    for (; *word; ++word, ++first) {
        if (first == last) return false;
        const char c = *first >= 'A' && *first <= 'Z' ? static_cast<char>(*first + 32) : *first;
        if (c != *word) return false;
    }
    return true;
}

// The end of the longest number from_chars would take at `first`, or `first` if none.
inline const char* ScanFloat(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsWithWord(p, last, "infinity")) return p + 8;
    if (StartsWithWord(p, last, "inf")) return p + 3;
    if (StartsWithWord(p, last, "nan")) {
        const char* q = p + 3;
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last && (IsDigit(*r) || *r == '_' || (*r >= 'a' && *r <= 'z') ||
                                 (*r >= 'A' && *r <= 'Z'))) {
                ++r;
            }
            if (r != last && *r == ')') return r + 1;
        }
        return q;
    }
    int digits = 0;
    while (p != last && IsDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    return p;
}

template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    const char* end = ScanFloat(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    char* parsedEnd = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text.c_str(), &parsedEnd);
    } else if constexpr (std::is_same_v<T, double>) {
        parsed = std::strtod(text.c_str(), &parsedEnd);
    } else {
        parsed = std::strtold(text.c_str(), &parsedEnd);
    }
    if (parsedEnd != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
}

}  // namespace Detail

template <class T>
requires std::is_integral_v<T> std::from_chars_result FromChars(const char* first, const char* last,
                                                                T& value) {
    return std::from_chars(first, last, value);
}

template <class T>
requires std::is_floating_point_v<T> std::from_chars_result FromChars(const char* first,
                                                                      const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    return Detail::FloatFromChars(first, last, value);
#endif
}

}  // namespace Engine::Compat
