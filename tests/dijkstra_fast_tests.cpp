// The shortest-path search against the former keyed-queue search, kept as
// the reference, and against Bellman-Ford where weights are negative.

#include <catch2/catch.hpp>
#include <limits>
#include <random>
#include <vector>

#include "BellmanFord.h"
#include "DijkstraSP.h"
#include "EdgeEnds.h"
#include "EdgeWeightedDigraph.h"
#include "RandomGraphs.h"
#include "reference/ReferenceDijkstra.h"

namespace {

// The left-to-right sum of a path, as the search adds it up.
double lengthOf(const std::vector<DirectedEdge>& path) {
    double length = 0;
    for (const DirectedEdge& e : path) length += e.weight();
    return length;
}

void requireSameAsReference(const EdgeWeightedDigraph& G, int s) {
    const DijkstraSP fast(G, s);
    const ReferenceDijkstra slow(G, s);
    REQUIRE(fast.hasNegativeCycle() == slow.hasNegativeCycle());
    if (slow.hasNegativeCycle()) return;  // the distances mean nothing then
    for (int t = 0; t < G.getV(); ++t) {
        INFO("source " << s << ", target " << t);
        REQUIRE(fast.distTo(t) == slow.distTo(t));
        REQUIRE(fast.hasPathTo(t) == slow.hasPathTo(t));
        REQUIRE(ends(fast.pathTo(t)) == ends(slow.pathTo(t)));
    }
}

}  // namespace

TEST_CASE("Fast shortest paths equal the reference queue on tie-heavy graphs") {
    const std::vector<std::vector<double>> weightSets{
        {0.0, 1.0, 1.0, 2.0}, {1.0}, {0.0, 0.0, 1.0}, {1.0, 2.0, 3.0}, {0.5, 0.25, 0.75, 1.0}, {0.1, 0.2, 0.3}};
    std::mt19937 random(20261221);
    for (unsigned n = 0; n < 4000; ++n) {
        const std::vector<double>& weights = weightSets[n % weightSets.size()];
        const int V = std::uniform_int_distribution<int>(1, 14)(random);
        const int E = std::uniform_int_distribution<int>(0, 4 * V)(random);
        const EdgeWeightedDigraph G = randomDigraph(random, V, E, weights);
        INFO("graph " << n);
        requireSameAsReference(G, std::uniform_int_distribution<int>(0, V - 1)(random));
    }
}

TEST_CASE("Fast shortest paths equal the reference queue on larger graphs with deep heaps") {
    std::mt19937 random(7);
    for (unsigned n = 0; n < 40; ++n) {
        const int V = 300;
        const EdgeWeightedDigraph G = randomDigraph(random, V, 3 * V, {1.0, 2.0, 2.0, 3.0, 0.0});
        INFO("graph " << n);
        requireSameAsReference(G, 0);
        requireSameAsReference(G, V - 1);
    }
}

TEST_CASE("With negative weights below the bound the result is the keyed-queue search's, cycles included") {
    // Bellman-Ford's distances and the cycle verdict are checked in dijkstra_tests.cpp.
    std::mt19937 random(5);
    for (unsigned n = 0; n < 1500; ++n) {
        const int V = std::uniform_int_distribution<int>(1, 9)(random);
        const int E = std::uniform_int_distribution<int>(0, 3 * V)(random);
        const EdgeWeightedDigraph G = randomDigraph(random, V, E, {-2.0, -1.0, 0.0, 1.0, 2.0, 3.0, 4.0});
        INFO("graph " << n);
        requireSameAsReference(G, std::uniform_int_distribution<int>(0, V - 1)(random));
    }
}

TEST_CASE("With negative tenths the result is the keyed-queue search's, except where rounding closed a zero cycle") {
    // Tenths are no doubles, so sums round: now and then the tree edges
    // close a cycle of weight 0 that the former search called negative.
    // There the exact rounds give a path to every reachable vertex instead.
    std::mt19937 random(2027);
    int roundingCycles = 0;
    for (unsigned n = 0; n < 3000; ++n) {
        const int V = std::uniform_int_distribution<int>(2, 8)(random);
        const int E = std::uniform_int_distribution<int>(1, 3 * V)(random);
        const EdgeWeightedDigraph G = randomDigraph(random, V, E, {-0.3, -0.2, -0.1, 0.1, 0.2, 0.3, 0.7});
        const int s = std::uniform_int_distribution<int>(0, V - 1)(random);
        INFO("graph " << n << ", source " << s);
        const DijkstraSP fast(G, s);
        const ReferenceDijkstra slow(G, s);
        if (fast.hasNegativeCycle() || !slow.hasNegativeCycle()) {
            requireSameAsReference(G, s);
            continue;
        }
        ++roundingCycles;
        for (int t = 0; t < G.getV(); ++t) {
            const std::vector<DirectedEdge> path = fast.pathTo(t);
            int at = s;
            for (const DirectedEdge& e : path) {
                REQUIRE(e.from() == at);
                at = e.to();
            }
            REQUIRE(path.size() < static_cast<std::size_t>(G.getV()));
            if (fast.hasPathTo(t)) REQUIRE(at == t);
        }
    }
    CHECK(roundingCycles > 0);
}

TEST_CASE("A graph that makes the keyed-queue search exponential ends within the bound") {
    // Vertex j is reached from the source 0 directly and down every descending
    // chain of higher vertices; each chain through a higher set S of vertices
    // is shorter by the binary value of S, so the search improves vertex j
    // once for each of the 2^(n-j) sets, in order.
    const int n = 16;
    const double M = 1 << (n + 2);
    EdgeWeightedDigraph G(n + 1);
    for (int i = 1; i <= n; ++i) G.add(DirectedEdge(0, i, M * i));
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) G.add(DirectedEdge(i, j, -M * (i - j) - (1 << i)));
    }
    const long long bound = static_cast<long long>(G.getV()) * G.getE();
    REQUIRE(ReferenceDijkstra(G, 0).relaxationCount() > 10 * bound);

    std::vector<double> expected;
    REQUIRE(bellmanFord(G, 0, expected));
    const DijkstraSP dsp(G, 0);
    REQUIRE_FALSE(dsp.hasNegativeCycle());
    for (int t = 1; t <= n; ++t) {
        INFO("target " << t);
        REQUIRE(dsp.distTo(t) == expected[t]);
        const std::vector<DirectedEdge> path = dsp.pathTo(t);
        REQUIRE(path.front().from() == 0);
        REQUIRE(path.back().to() == t);
        for (std::size_t k = 1; k < path.size(); ++k) REQUIRE(path[k].from() == path[k - 1].to());
        REQUIRE(lengthOf(path) == expected[t]);
    }
}
