// Doubles to text and back: the standard library's floating-point
// std::to_chars and std::from_chars where it has them (libstdc++), else
// the same texts and verdicts from PortableDoubleChars.h. <charconv> tells
// which library this is.
#pragma once

#include <charconv>
#include <system_error>

#if defined(__GLIBCXX__)

namespace DoubleChars {

// The shortest text that reads back as value (to_chars' plain form).
inline char* shortest(char* first, char* last, double value) { return std::to_chars(first, last, value).ptr; }
// printf's "%.6g".
inline char* general6(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::general, 6).ptr;
}
// printf's "%.6f".
inline char* fixed6(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::fixed, 6).ptr;
}
inline std::from_chars_result parse(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

}  // namespace DoubleChars

#else

#include "PortableDoubleChars.h"

namespace DoubleChars {
using PortableDoubleChars::fixed6;
using PortableDoubleChars::general6;
using PortableDoubleChars::parse;
using PortableDoubleChars::shortest;
}  // namespace DoubleChars

#endif
