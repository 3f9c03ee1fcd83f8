/*
 * Checks DijkstraSP in two ways: on small graphs built by hand, where distances and paths are
 * written out, and on random graphs, where the answers are tested by property or against
 * bellmanFord. The hand-built cases cover ties, zero and negative weights, cycles and arguments
 * out of range. The random cases run a search from every vertex of each graph. Paths are compared
 * as lists of edge ends and weights, so a case fixes which of several equally short paths comes
 * back, not just its length.
 */
#include <catch2/catch.hpp>
#include <limits>
#include <vector>

#include "BellmanFord.h"
#include "DijkstraSP.h"
#include "EdgeEnds.h"
#include "EdgeWeightedDigraph.h"
#include "RandomGraphs.h"

namespace {

// What distTo gives for a vertex with no path. It is the largest finite double, not infinity,
// which bellmanFord uses for the same purpose.
constexpr double unreachable = std::numeric_limits<double>::max();

// Edges go in as listed, so a case controls the order in which the graph receives them.
EdgeWeightedDigraph digraphOf(int V, const std::vector<DirectedEdge>& edges) {
    EdgeWeightedDigraph G(V);
    for (const DirectedEdge& e : edges) G.add(e);
    return G;
}

}  // namespace

TEST_CASE("Shortest paths to the source and to an unreachable vertex") {
    // Vertex 2 has an edge into the source but none leads to it, so it stays unreachable from 0.
    const EdgeWeightedDigraph G = digraphOf(3, {DirectedEdge(0, 1, 2), DirectedEdge(2, 0, 1)});
    const DijkstraSP dsp(G, 0);
    CHECK(dsp.distTo(0) == 0.0);
    CHECK(dsp.hasPathTo(0));
    CHECK(dsp.pathTo(0).empty());
    CHECK(dsp.distTo(2) == unreachable);
    CHECK_FALSE(dsp.hasPathTo(2));
    CHECK(dsp.pathTo(2).empty());
    CHECK(dsp.pathTo(2).empty());
    CHECK(ends(dsp.pathTo(1)) == std::vector<Ends>{{0, 1, 2}});
    CHECK_FALSE(dsp.hasNegativeCycle());
}

TEST_CASE("Shortest paths choose among parallel edges and equally short paths") {
    SECTION("the lighter of two parallel edges") {
        // The graph is a temporary that is gone by the next line, so pathTo has to work from what
        // the search object itself holds.
        const DijkstraSP dsp(digraphOf(2, {DirectedEdge(0, 1, 9), DirectedEdge(0, 1, 4)}), 0);
        CHECK(ends(dsp.pathTo(1)) == std::vector<Ends>{{0, 1, 4}});
    }
    SECTION("of two equally short paths, the one found first") {
        // Both paths to 3 have length 2. The edge 2->3 is added before 1->3, yet the path through
        // 1 is expected: an equal distance found later must not replace the first.
        const EdgeWeightedDigraph G =
            digraphOf(4, {DirectedEdge(0, 1, 1), DirectedEdge(0, 2, 1), DirectedEdge(2, 3, 1), DirectedEdge(1, 3, 1)});
        CHECK(ends(DijkstraSP(G, 0).pathTo(3)) == std::vector<Ends>{{0, 1, 1}, {1, 3, 1}});
    }
    SECTION("a vertex whose distance drops while it waits keeps one queue entry") {
        // Vertex 3 is first reached at 10, then at 1 + 1 + 1 = 3 through 1 and 2.
        const EdgeWeightedDigraph G =
            digraphOf(4, {DirectedEdge(0, 3, 10), DirectedEdge(0, 1, 1), DirectedEdge(1, 2, 1), DirectedEdge(2, 3, 1)});
        const DijkstraSP dsp(G, 0);
        CHECK(dsp.distTo(3) == 3.0);
        CHECK(ends(dsp.pathTo(3)) == std::vector<Ends>{{0, 1, 1}, {1, 2, 1}, {2, 3, 1}});
    }
}

TEST_CASE("Zero and negative weights") {
    SECTION("a cycle of zero weight ends the search") {
        // Going round 0->1->0 gives 0 + 0 = 0, no better than before. Only a strictly smaller
        // distance may count as an improvement, or the search would circle forever.
        const EdgeWeightedDigraph G =
            digraphOf(3, {DirectedEdge(0, 1, 0), DirectedEdge(1, 0, 0), DirectedEdge(1, 2, 3)});
        const DijkstraSP dsp(G, 0);
        CHECK(dsp.distTo(2) == 3.0);
        CHECK(ends(dsp.pathTo(2)) == std::vector<Ends>{{0, 1, 0}, {1, 2, 3}});
        CHECK_FALSE(dsp.hasNegativeCycle());
    }
    SECTION("a vertex improved after it was taken out is searched again") {
        // Vertex 1 first gets distance 1 and passes 2 on to vertex 3. Vertex 2, at 5, then lowers
        // 1 to 5 - 10 = -5, and 3 reaches -4 only if 1 is searched again.
        const EdgeWeightedDigraph G = digraphOf(
            4, {DirectedEdge(0, 1, 1), DirectedEdge(0, 2, 5), DirectedEdge(2, 1, -10), DirectedEdge(1, 3, 1)});
        const DijkstraSP dsp(G, 0);
        CHECK(dsp.distTo(1) == -5.0);
        CHECK(dsp.distTo(3) == -4.0);
        CHECK(ends(dsp.pathTo(3)) == std::vector<Ends>{{0, 2, 5}, {2, 1, -10}, {1, 3, 1}});
        CHECK_FALSE(dsp.hasNegativeCycle());
    }
    SECTION("a reachable negative cycle stops the search") {
        // The cycle 1->2->1 weighs -2 + 1 = -1. Paths are empty both for vertex 1 on the cycle and
        // for vertex 3 behind it.
        const EdgeWeightedDigraph G =
            digraphOf(4, {DirectedEdge(0, 1, 1), DirectedEdge(1, 2, -2), DirectedEdge(2, 1, 1), DirectedEdge(2, 3, 1)});
        const DijkstraSP dsp(G, 0);
        CHECK(dsp.hasNegativeCycle());
        CHECK(dsp.pathTo(3).empty());
        CHECK(dsp.pathTo(1).empty());
    }
    SECTION("a negative loop edge is a negative cycle") {
        const DijkstraSP dsp(digraphOf(2, {DirectedEdge(0, 1, 1), DirectedEdge(1, 1, -1)}), 0);
        CHECK(dsp.hasNegativeCycle());
    }
    SECTION("a negative cycle that cannot be reached does not count") {
        // Vertex 2 could lower vertex 1, but nothing leads from 0 to 2, so the distance stays 1.
        const EdgeWeightedDigraph G =
            digraphOf(3, {DirectedEdge(0, 1, 1), DirectedEdge(2, 2, -5), DirectedEdge(2, 1, -1)});
        const DijkstraSP dsp(G, 0);
        CHECK_FALSE(dsp.hasNegativeCycle());
        CHECK(dsp.distTo(1) == 1.0);
    }
}

TEST_CASE("Shortest paths from a source outside the graph, or from no search at all") {
    const EdgeWeightedDigraph G = digraphOf(2, {DirectedEdge(0, 1, 1)});
    // The nearest values on either side of the valid vertices 0 and 1.
    for (const int s : {-1, 2}) {
        const DijkstraSP dsp(G, s);
        CHECK(dsp.distTo(1) == unreachable);
        CHECK_FALSE(dsp.hasPathTo(0));
        CHECK(dsp.pathTo(1).empty());
    }
    const DijkstraSP unbuilt;
    CHECK_FALSE(unbuilt.hasPathTo(0));
    CHECK(unbuilt.pathTo(0).empty());
    // With no vertices, even source 0 is out of range.
    const DijkstraSP none(EdgeWeightedDigraph(0), 0);
    CHECK(none.distTo(0) == unreachable);
    CHECK_FALSE(none.hasPathTo(0));
    CHECK(none.pathTo(0).empty());
    const DijkstraSP dsp(G, 0);
    CHECK(dsp.distTo(-1) == unreachable);
    CHECK(dsp.distTo(2) == unreachable);
    CHECK(dsp.pathTo(5).empty());
}

TEST_CASE("Shortest paths on random digraphs leave no edge to relax") {
    for (const EdgeWeightedDigraph& G : randomDigraphs(300, 10, 0, 99)) {
        for (int s = 0; s < G.getV(); ++s) {
            const DijkstraSP dsp(G, s);
            REQUIRE_FALSE(dsp.hasNegativeCycle());
            for (const DirectedEdge& e : G.edges()) {
                // With the source at 0, this bounds each distance from above, and the walk checked
                // below shows that it is attained; together they make it the shortest.
                if (dsp.hasPathTo(e.from())) REQUIRE(dsp.distTo(e.to()) <= dsp.distTo(e.from()) + e.weight());
            }
            for (int t = 0; t < G.getV(); ++t) {
                const std::vector<DirectedEdge> path = dsp.pathTo(t);
                // Both cases give an empty path, and front() and back() below need at least one
                // edge.
                if (t == s || !dsp.hasPathTo(t)) {
                    REQUIRE(path.empty());
                    continue;
                }
                // A walk from s to t whose length is the distance.
                REQUIRE(path.front().from() == s);
                REQUIRE(path.back().to() == t);
                double length = 0;
                for (std::size_t k = 0; k < path.size(); ++k) {
                    if (k > 0) REQUIRE(path[k].from() == path[k - 1].to());
                    length += path[k].weight();
                }
                REQUIRE(length == dsp.distTo(t));
            }
        }
    }
}

TEST_CASE("Negative weights: true distances, and cycles flagged exactly when reachable") {
    int flagged = 0;
    for (const EdgeWeightedDigraph& G : randomDigraphs(400, 8, -4, 5)) {
        for (int s = 0; s < G.getV(); ++s) {
            std::vector<double> expected;
            // True means that no negative cycle is reachable from s, hence the negation below.
            const bool noCycle = bellmanFord(G, s, expected);
            const DijkstraSP dsp(G, s);
            REQUIRE(dsp.hasNegativeCycle() == !noCycle);
            if (!noCycle) {
                // Counts pairs of graph and source, so one graph can add several.
                ++flagged;
                continue;
            }
            for (int t = 0; t < G.getV(); ++t) {
                // The two searches mark unreachable vertices with different values, so the
                // distances can be compared directly only for reached ones.
                if (expected[t] == std::numeric_limits<double>::infinity()) {
                    REQUIRE_FALSE(dsp.hasPathTo(t));
                } else {
                    REQUIRE(dsp.distTo(t) == expected[t]);
                }
            }
        }
    }
    CHECK(flagged > 0);  // the sample does hold negative cycles
}
