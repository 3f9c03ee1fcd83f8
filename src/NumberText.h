// Numbers appended to a text exactly as the standard streams write them with
// their default settings (decimal integers; doubles with six significant
// digits as printf's "%g"), without the streams' per-call machinery. The
// long listings of a big graph spend most of their time here.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "DoubleChars.h"

inline void appendNumber(std::string& text, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

inline void appendNumber(std::string& text, double value) {
    // Whole numbers below a million, the usual weights, print as integers;
    // "%g" shows negative zero as "-0".
    if (value > -1e6 && value < 1e6 && value == static_cast<double>(static_cast<long long>(value)) &&
        !(value == 0 && std::signbit(value))) {
        appendNumber(text, static_cast<long long>(value));
        return;
    }
    char digits[32];
    char* end = DoubleChars::general6(digits, digits + sizeof digits, value);
    text.append(digits, end);
}
