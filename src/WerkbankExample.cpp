#include "WerkbankExample.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// A number in [0, bound) from the generator, the same on every platform
// (std's distributions are not).
std::uint32_t below(std::mt19937& random, std::uint32_t bound) {
    const std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;  // 2^32 mod bound
    while (true) {
        const std::uint32_t drawn = random();
        if (drawn >= limit) return drawn % bound;
    }
}

}  // namespace

WerkbankGraph exampleGraph(std::uint32_t seed, int V, int E, int low, int high, bool equalWeights) {
    std::mt19937 random(seed);
    std::vector<int> label(V);
    std::iota(label.begin(), label.end(), 0);
    for (int k = V - 1; k > 0; --k) std::swap(label[k], label[below(random, k + 1)]);
    std::vector<std::vector<bool>> joined(V, std::vector<bool>(V, false));
    std::vector<std::pair<int, int>> pairs;
    for (int k = 1; k < V; ++k) {
        const int v = label[below(random, k)];
        const int w = label[k];
        joined[v][w] = joined[w][v] = true;
        pairs.emplace_back(v, w);
    }
    while (static_cast<int>(pairs.size()) < E) {
        const int v = static_cast<int>(below(random, V));
        const int w = static_cast<int>(below(random, V));
        if (v == w || joined[v][w]) continue;
        joined[v][w] = joined[w][v] = true;
        pairs.emplace_back(std::min(v, w), std::max(v, w));
    }
    for (std::size_t k = pairs.size(); k > 1; --k) std::swap(pairs[k - 1], pairs[below(random, k)]);
    const auto range = static_cast<std::uint32_t>(high - low + 1);
    std::vector<int> weights;
    // Distinct weights are drawn again until new: the range holds at least
    // E of them, so about 7,500 draws in the mean even when it holds just
    // 1,000, and no table the size of the range is needed.
    std::set<int> taken;
    while (static_cast<int>(weights.size()) < E) {
        const int weight = low + static_cast<int>(below(random, range));
        if (equalWeights || taken.insert(weight).second) weights.push_back(weight);
    }
    WerkbankGraph graph;
    graph.V = V;
    for (int k = 0; k < E; ++k)
        graph.undirected.push_back(FileEdge{pairs[k].first, pairs[k].second, double(weights[k])});
    graph.directed = graph.undirected;
    return graph;
}
