// The stream reader of graph files, kept as the oracle for the buffer
// reader: the counts as whitespace-separated tokens, the triples through
// operator>> exactly as the standard library reads an int and a double. The
// counts' rule is told here by a pattern of its own, not by the program's
// helper, so that a fault there cannot hide in both.
//
// The buffer reader takes each number of a triple as one whole token, where
// the stream stops inside a token ("1.5" read as 1 and .5). Both agree on
// the text before the first token the stream cannot take entirely, which
// cutBeforeFirstBadToken gives.
#pragma once

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "GraphFile.h"

// A sign at most, then digits only; its value when it lies in int range.
inline std::optional<long long> referenceWholeNumber(const std::string& token, bool& whole) {
    static const std::regex pattern("[+-]?[0-9]+");
    whole = std::regex_match(token, pattern);
    if (!whole) return std::nullopt;
    const bool negative = token[0] == '-';
    std::string digits = token.substr(token[0] == '+' || token[0] == '-' ? 1 : 0);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 10) return std::nullopt;
    const long long value = negative ? -std::stoll(digits) : std::stoll(digits);
    if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
    return value;
}

inline GraphFile referenceReadGraphFile(const std::string& filename) {
    GraphFile file;
    std::ifstream in(filename);
    if (!in) return file;
    char bom[3] = {};
    in.read(bom, 3);
    if (!(in.gcount() == 3 && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF')) {
        in.clear();
        in.seekg(0);
    }

    std::string token;
    bool whole = false;
    if (!(in >> token)) return file;
    const std::optional<long long> vertexCount = referenceWholeNumber(token, whole);
    if (!whole) throw std::runtime_error("Vertex count is not a whole number!");
    if (vertexCount ? *vertexCount < 0 : token[0] == '-') throw std::runtime_error("Negative vertex count!");
    if (!vertexCount || *vertexCount > 10000000) throw std::runtime_error("Too many vertices!");
    file.vertexCount = static_cast<int>(*vertexCount);

    if (!(in >> token)) return file;
    const std::optional<long long> declaredEdges = referenceWholeNumber(token, whole);
    if (!whole) throw std::runtime_error("Edge count is not a whole number!");
    if (!declaredEdges) throw std::runtime_error("Missing edges!");
    file.declaredEdges = static_cast<int>(*declaredEdges);

    FileEdge edge{};
    while (in >> edge.v >> edge.w >> edge.weight) file.edges.push_back(edge);
    return file;
}

// Whether the stream reads `token` as a Number and takes all of it.
template <typename Number>
bool streamTakesWhole(const std::string& token) {
    std::istringstream in(token);
    Number number{};
    return (in >> number) && in.peek() == std::char_traits<char>::eof();
}

// `content` up to the first token of a triple that the stream would not
// take entirely (the counts are the first two tokens).
inline std::string cutBeforeFirstBadToken(const std::string& content) {
    const char* space = " \t\n\v\f\r";
    std::size_t at = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (long long k = 0;; ++k) {
        const std::size_t first = content.find_first_not_of(space, at, 6);
        if (first == std::string::npos) return content;
        at = std::min(content.find_first_of(space, first, 6), content.size());
        const std::string token = content.substr(first, at - first);
        if (k < 2) continue;
        const bool good = (k - 2) % 3 == 2 ? streamTakesWhole<double>(token) : streamTakesWhole<int>(token);
        if (!good) return content.substr(0, first);
    }
}
