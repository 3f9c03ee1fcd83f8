// The texts of a trace's steps: numbers, edges and the container lines,
// and the names and marks that tell edges apart. The small pieces are inline:
// queue lines are made of millions of them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "DoubleChars.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "NumberText.h"

// Containers show at most this many entries, then how many more there are.
constexpr std::size_t shownEntries = 12;

// The digits of an exact number (see appendExact) from `at` on; returns
// their end. `at` has room for 32 characters.
inline char* exactDigits(char* at, double value) {
    // Below 2^53 every whole number is a double, and is written in full.
    if (std::abs(value) < 9007199254740992.0 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        return std::to_chars(at, at + 32, static_cast<long long>(value)).ptr;
    }
    return DoubleChars::shortest(at, at + 32, value);
}

// Whole numbers below 2^53 read better in full than as 1e+06 (from 2^53 on,
// the shortest text, which may end in zeros or an exponent); -0 keeps its
// sign.
inline void appendExact(std::string& text, double value) {
    char digits[32];
    text.append(digits, exactDigits(digits, value));
}

// A number as the steps write it: the shortest text that reads back to the
// same double.
inline std::string exactNumber(double value) {
    std::string text;
    appendExact(text, value);
    return text;
}

inline std::string number(double value) { return exactNumber(value); }

inline std::string number(int value) {
    std::string text;
    appendNumber(text, static_cast<long long>(value));
    return text;
}

inline std::string edgeText(int v, int w, double weight) {
    std::string text;
    appendNumber(text, static_cast<long long>(v));
    text += '-';
    appendNumber(text, static_cast<long long>(w));
    text += " [";
    appendExact(text, weight);
    text += ']';
    return text;
}

inline std::string edgeText(const Edge& e) { return edgeText(e.either(), e.other(e.either()), e.weight()); }

inline std::string edgeText(const DirectedEdge& e) {
    return number(e.from()) + "->" + number(e.to()) + " [" + number(e.weight()) + "]";
}

// "v-w [weight]", made in one piece: queue lines are millions of these.
inline void appendEdge(std::string& text, const Edge& e) {
    char piece[96];
    char* at = std::to_chars(piece, piece + 12, e.either()).ptr;
    *at++ = '-';
    at = std::to_chars(at, at + 12, e.other(e.either())).ptr;
    *at++ = ' ';
    *at++ = '[';
    at = exactDigits(at, e.weight());
    *at++ = ']';
    text.append(piece, at);
}

// "NAME: a b c ... und K weitere", "NAME: leer", made in `line`, which
// keeps its room from one step to the next: a long trace makes millions of
// these lines. appendEntry(line, k) appends the k-th of the `shown` entries.
template <typename AppendEntry>
void containerLine(std::string& line, const char* name, std::size_t shown, std::size_t total, const char* separator,
                   const AppendEntry& appendEntry) {
    line.assign(name);
    line += ':';
    if (total == 0) {
        line += " leer";
        return;
    }
    for (std::size_t k = 0; k < shown; ++k) {
        line += k == 0 ? " " : separator;
        appendEntry(line, k);
    }
    if (total > shown) {
        line += " ... und ";
        appendNumber(line, static_cast<long long>(total - shown));
        line += " weitere";
    }
}

std::string containerLine(const char* name, const std::vector<std::string>& entries, std::size_t total,
                          const char* separator);

// The queue's first entries in the order it would yield them, and how many
// it holds.
void queueLine(std::string& line, const std::vector<Edge>& first, std::size_t total);

// The ends of each edge by its name.
std::vector<std::pair<int, int>> endsOf(const EdgeWeightedGraph& G);
std::vector<std::pair<int, int>> endsOf(const EdgeWeightedDigraph& G);

// Edge names of an undirected graph: the edge at a position in a vertex's
// list as its position in edges(). The two entries of an edge in the lists
// of its ends, and the two entries of a loop, get the same name.
class EdgeNames {
public:
    explicit EdgeNames(const EdgeWeightedGraph& G);
    int at(int v, std::size_t position) const { return names[v][position]; }

private:
    std::vector<std::vector<int>> names;
};

// What tells parallel edges and the two list entries of a loop apart in a
// step's text: " (zweite Kante 0-1)", " (Schleife)", " (Schleife, zweiter
// Listeneintrag)"; nothing for the first of its ends' edges.
class EdgeMarks {
public:
    EdgeMarks(const std::vector<std::pair<int, int>>& ends, bool directed);
    std::string of(int name, bool secondLoopEntry = false) const;

private:
    std::vector<std::pair<int, int>> ends;
    std::vector<int> rank;  // 1 for the first edge between its ends in the order of names, 2 for the next, ...
    bool directed;
};
