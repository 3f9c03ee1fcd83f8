#include "StepTexts.h"

#include <algorithm>
#include <utility>

std::string containerLine(const char* name, const std::vector<std::string>& entries, std::size_t total,
                          const char* separator) {
    std::string line;
    containerLine(line, name, entries.size(), total, separator,
                  [&entries](std::string& text, std::size_t k) { text += entries[k]; });
    return line;
}

// The queue's first entries in the order it would yield them, and how many
// it holds.
void queueLine(std::string& line, const std::vector<Edge>& first, std::size_t total) {
    containerLine(line, "Warteschlange", first.size(), total, ", ",
                  [&first](std::string& text, std::size_t k) { appendEdge(text, first[k]); });
}

std::vector<std::pair<int, int>> endsOf(const EdgeWeightedGraph& G) {
    std::vector<std::pair<int, int>> ends;
    for (const Edge& e : G.edges()) ends.emplace_back(e.either(), e.other(e.either()));
    return ends;
}

std::vector<std::pair<int, int>> endsOf(const EdgeWeightedDigraph& G) {
    std::vector<std::pair<int, int>> ends;
    for (const DirectedEdge& e : G.edges()) ends.emplace_back(e.from(), e.to());
    return ends;
}

EdgeNames::EdgeNames(const EdgeWeightedGraph& G) : names(G.getV()) {
    // edges() takes each edge from the list of its smaller end, and a loop
    // from the first of its two entries, which sit in a row. Both ends of an
    // edge get their entries in the same order, and a deletion takes the
    // first of each, so the j-th entry of w's list that leads to a smaller v
    // is the edge of the j-th entry of v's list that leads to w.
    std::vector<std::vector<std::pair<int, int>>> fromSmaller(G.getV());  // (v, name) by v, then v's list order
    int next = 0;
    for (int v = 0; v < G.getV(); ++v) {
        const std::vector<Edge>& list = G.adjacent(v);
        names[v].assign(list.size(), -1);
        bool secondLoopEntry = false;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int w = list[k].other(v);
            if (w == v) {
                names[v][k] = secondLoopEntry ? next - 1 : next++;
                secondLoopEntry = !secondLoopEntry;
            } else if (w > v) {
                names[v][k] = next;
                fromSmaller[w].emplace_back(v, next++);
            }
        }
    }
    for (int w = 0; w < G.getV(); ++w) {
        const std::vector<std::pair<int, int>>& pending = fromSmaller[w];
        std::vector<std::size_t> used(pending.size(), 0);  // at the first entry of each v: how many were paired
        const std::vector<Edge>& list = G.adjacent(w);
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int v = list[k].other(w);
            if (v >= w) continue;
            const auto group = std::lower_bound(pending.begin(), pending.end(), std::make_pair(v, -1));
            const auto first = static_cast<std::size_t>(group - pending.begin());
            names[w][k] = pending[first + used[first]++].second;
        }
    }
}

EdgeMarks::EdgeMarks(const std::vector<std::pair<int, int>>& ends, bool directed)
    : ends(ends), rank(ends.size(), 1), directed(directed) {
    std::vector<std::pair<std::pair<int, int>, int>> keyed;  // (ends as the key, name)
    for (std::size_t name = 0; name < ends.size(); ++name) {
        auto key = ends[name];
        if (!directed && key.first > key.second) std::swap(key.first, key.second);
        keyed.push_back({key, static_cast<int>(name)});
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t k = 1; k < keyed.size(); ++k) {
        if (keyed[k].first == keyed[k - 1].first) rank[keyed[k].second] = rank[keyed[k - 1].second] + 1;
    }
}

std::string EdgeMarks::of(int name, bool secondLoopEntry) const {
    static const char* const ordinals[] = {"",        "erste",  "zweite", "dritte", "vierte", "fünfte",
                                           "sechste", "siebte", "achte",  "neunte", "zehnte"};
    const int v = std::min(ends[name].first, directed ? ends[name].first : ends[name].second);
    const int w = v == ends[name].first ? ends[name].second : ends[name].first;
    const bool loop = v == w;
    std::string text;
    if (rank[name] > 1) {
        text = rank[name] <= 10 ? ordinals[rank[name]] : std::to_string(rank[name]) + ".";
        text += loop ? " Schleife an " + number(v) : " Kante " + number(v) + (directed ? "->" : "-") + number(w);
    } else if (loop) {
        text = "Schleife";
    }
    if (secondLoopEntry) text += ", zweiter Listeneintrag";
    return text.empty() ? "" : " (" + text + ")";
}
