// Doubles to text and back as std::to_chars and std::from_chars do, for a
// standard library that lacks their floating-point forms (libc++ 14,
// emscripten's): the digits come from {fmt} (shortest round trip and
// printf's "%.6g" and "%.6f"), the parsing from fast_float, both exact.
// What is the library's choice stays here: which of the fixed and the
// exponent form the shortest text takes, and the range errors, which
// fast_float 3.9 does not report. Time linear in the text.
#pragma once

#ifndef FMT_HEADER_ONLY
#define FMT_HEADER_ONLY  // no library to link, whatever the standard library
#endif
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace PortableDoubleChars {

// The not-finite texts of to_chars; first..last has room for 4.
inline char* notFinite(char* first, double value) {
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    const std::size_t length = std::strlen(text);
    std::memcpy(first, text, length);
    return first + length;
}

// std::to_chars(first, last, value): the fewest characters that read back
// as value, fixed (as "%f") when that is not longer than the exponent form
// (as "%e"). first..last must have room for 32 characters; the longest
// such text has 24.
inline char* shortest(char* first, char* last, double value) {
    if (!std::isfinite(value)) return notFinite(first, value);
    // {fmt}'s shortest text gives the digits and the exponent: value is
    // 0.digits x 10^(point) once leading zeros and the sign are gone.
    char text[40];
    const char* end = fmt::format_to_n(text, sizeof text, "{}", value).out;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    char digits[24];
    int count = 0;
    int point = 0;   // digits before the decimal point, counted among the kept ones
    bool seenPoint = false;
    for (; at != end && *at != 'e'; ++at) {
        if (*at == '.') {
            seenPoint = true;
        } else if (count == 0 && *at == '0') {
            if (seenPoint) --point;  // a leading zero after the point moves it
        } else {
            digits[count++] = *at;
            if (!seenPoint) ++point;
        }
    }
    if (at != end) {
        std::from_chars(at + (at[1] == '+' ? 2 : 1), end, point);  // "e-07", "e+16"
        point += 1;  // the exponent form has one digit before its point
    }
    // "1000000000000000": its zeros count for the point, not as digits.
    while (count > 1 && digits[count - 1] == '0') --count;
    char* out = first;
    if (negative) *out++ = '-';
    if (count == 0) {  // zero
        *out++ = '0';
        return out;
    }
    const int exponent = point - 1;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = point <= 0 ? 2 - point + count : (point >= count ? point : count + 1);
    if (fixedLength > exponentLength) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
            out += count - 1;
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
        return out;
    }
    if (point >= count) {
        // A whole number: "%f" writes its exact value, every digit of it,
        // not the shortest digits padded with zeros.
        return fmt::format_to_n(out, static_cast<std::size_t>(last - out), "{:.0f}", std::abs(value)).out;
    }
    if (point <= 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(-point));
        out += -point;
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    std::memcpy(out, digits, static_cast<std::size_t>(point));
    out += point;
    *out++ = '.';
    std::memcpy(out, digits + point, static_cast<std::size_t>(count - point));
    return out + (count - point);
}

// std::to_chars(first, last, value, std::chars_format::general, 6), which
// is printf's "%.6g".
inline char* general6(char* first, char* last, double value) {
    if (!std::isfinite(value)) return notFinite(first, value);
    return fmt::format_to_n(first, static_cast<std::size_t>(last - first), "{:.6g}", value).out;
}

// std::to_chars(first, last, value, std::chars_format::fixed, 6), which is
// printf's "%.6f" (up to 316 characters).
inline char* fixed6(char* first, char* last, double value) {
    if (!std::isfinite(value)) return notFinite(first, value);
    return fmt::format_to_n(first, static_cast<std::size_t>(last - first), "{:.6f}", value).out;
}

// std::from_chars(first, last, value): a decimal number as the general
// format reads it (no leading +, no hex), "inf", "infinity" and "nan" in any
// case; result_out_of_range, value untouched, where a number of nonzero
// digits rounds to infinity or to zero.
inline std::from_chars_result parse(const char* first, const char* last, double& value) {
    double read = 0;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, read);
    if (result.ec != std::errc()) return {result.ptr, result.ec};
    const char* at = first;
    if (at != result.ptr && *at == '-') ++at;
    const bool word = at != result.ptr && (*at == 'i' || *at == 'I' || *at == 'n' || *at == 'N');
    if (!word) {
        bool nonzero = false;
        for (; at != result.ptr && *at != 'e' && *at != 'E'; ++at) nonzero = nonzero || ('1' <= *at && *at <= '9');
        if (std::isinf(read) || (read == 0 && nonzero)) return {result.ptr, std::errc::result_out_of_range};
    }
    value = read;
    return {result.ptr, std::errc()};
}

}  // namespace PortableDoubleChars
