// The one rule for a whole number typed at the console or written as a count
// in a graph file: an optional + or -, then one or more decimal digits, and
// nothing else.
#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

inline bool isWholeNumber(std::string_view token) {
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) token.remove_prefix(1);
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return '0' <= c && c <= '9'; });
}

// The value of a whole number that fits an int; nothing for any other token.
inline std::optional<int> wholeNumberAsInt(std::string_view token) {
    if (!isWholeNumber(token)) return std::nullopt;
    if (token.front() == '+') token.remove_prefix(1);  // from_chars takes a minus sign only
    int number = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), number);
    if (result.ec != std::errc()) return std::nullopt;
    return number;
}
