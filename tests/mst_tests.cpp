/*
 * Checks the edges and weights that PrimMST and KruskalMST report, on random graphs and on small
 * graphs with known answers. Random results have no stored answer: requireMinimumSpanningForest
 * rebuilds the tree as a graph of its own and tests it against the input graph. Kruskal's result
 * is held to all vertices, Prim's to the component of its start, which componentOf finds by a
 * plain search. The small graphs pin the exact edges, their order and the direction in which each
 * was given.
 */
#include <algorithm>
#include <catch2/catch.hpp>
#include <functional>
#include <vector>

#include "EdgeEnds.h"
#include "EdgeWeightedGraph.h"
#include "KruskalMST.h"
#include "PrimMST.h"
#include "RandomGraphs.h"

namespace {

// Vertices reachable from s.
std::vector<bool> componentOf(const EdgeWeightedGraph& G, int s) {
    std::vector<bool> reached(G.getV(), false);
    std::vector<int> stack{s};
    // Marked when pushed, not when popped, so a vertex enters the stack at most once and loops or
    // parallel edges add nothing.
    reached[s] = true;
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        for (const Edge& e : G.getAdj(v)) {
            if (!reached[e.other(v)]) {
                reached[e.other(v)] = true;
                stack.push_back(e.other(v));
            }
        }
    }
    return reached;
}

// Certificate of a minimum spanning forest of the vertices in `span`: the
// tree edges form a forest inside it that connects what the graph connects,
// and no other edge is lighter than the heaviest tree edge on the cycle it
// would close.
void requireMinimumSpanningForest(const EdgeWeightedGraph& G, const std::vector<Edge>& tree,
                                  const std::vector<bool>& span) {
    // Holding the tree edges alone, this graph lets the path search below walk the tree without
    // straying onto other edges.
    const EdgeWeightedGraph forest(G.getV(), tree);
    // The tree's edges are edges of the graph, each used at most once.
    std::vector<Ends> unused = ends(G.edges());
    for (const Edge& e : tree) {
        // One end is enough: the edge must also be found in the graph, and both callers pass a
        // span made of whole components.
        REQUIRE(span[e.either()]);
        REQUIRE(e.either() != e.other(e.either()));
        const Ends tried = ends({e}).front();
        const auto found = std::find(unused.begin(), unused.end(), tried);
        REQUIRE(found != unused.end());
        // Erasing the match makes the list count copies: a tree may use two equal parallel edges
        // if the graph has two, but not one edge twice.
        unused.erase(found);
    }
    // Heaviest tree edge on the forest path from `from` to `to`, if any.
    const std::function<bool(int, int, int, double&)> heaviestOnPath = [&](int v, int parent, int to,
                                                                           double& heaviest) {
        if (v == to) return true;
        for (const Edge& e : forest.getAdj(v)) {
            const int w = e.other(v);
            if (w == parent) continue;
            // The weight is written only on the way back from a path that reached the target, so
            // dead ends leave the caller's value alone. For a path 0-3-5 with weights 5 and 6,
            // vertex 3 reports 6 and vertex 0 then keeps max(6, 5) = 6.
            double below = 0;
            if (heaviestOnPath(w, v, to, below)) {
                heaviest = std::max(below, e.weight());
                return true;
            }
        }
        return false;
    };
    // Each component is counted at its first unseen vertex. Six vertices in the components {0, 1,
    // 2}, {3, 4} and {5} call for 6 - 3 = 3 tree edges.
    int components = 0;
    std::vector<bool> seen(G.getV(), false);
    for (int v = 0; v < G.getV(); ++v) {
        if (!span[v] || seen[v]) continue;
        ++components;
        const std::vector<bool> reached = componentOf(G, v);
        for (int w = 0; w < G.getV(); ++w) seen[w] = seen[w] || reached[w];
    }
    int spanned = 0;
    for (int v = 0; v < G.getV(); ++v) spanned += span[v] ? 1 : 0;
    // A forest of `spanned` vertices with one tree per component.
    REQUIRE(static_cast<int>(tree.size()) == spanned - components);
    // Once the edge count is right, finding a forest path for each edge shows that the forest
    // connects what the graph does, and so has no edge to spare for a cycle. Loops are skipped, as
    // they connect nothing.
    for (const Edge& e : G.edges()) {
        const int v = e.either();
        const int w = e.other(v);
        if (!span[v] || v == w) continue;
        double heaviest = 0;
        REQUIRE(heaviestOnPath(v, -1, w, heaviest));  // connected in the forest, no cycle
        REQUIRE(e.weight() >= heaviest);
    }
}

// Adds in list order. The callers compare with ==, so rounding from another order could show.
double sum(const std::vector<Edge>& edges) {
    double total = 0;
    for (const Edge& e : edges) total += e.weight();
    return total;
}

}  // namespace

TEST_CASE("Prim and Kruskal give minimum spanning trees of random graphs") {
    for (const EdgeWeightedGraph& G : randomGraphs(300, 10, 42)) {
        const KruskalMST kruskal(G);
        requireMinimumSpanningForest(G, kruskal.edges(), std::vector<bool>(G.getV(), true));
        REQUIRE(kruskal.weight() == sum(kruskal.edges()));
        for (int i = 1; i < static_cast<int>(kruskal.edges().size()); ++i) {
            REQUIRE(kruskal.edges()[i - 1].weight() <= kruskal.edges()[i].weight());
        }
        for (int s = 0; s < G.getV(); ++s) {
            const PrimMST prim(G, s);
            // Prim is checked from every start, each time against that start's own component,
            // since the graph may be disconnected.
            requireMinimumSpanningForest(G, prim.edges(), componentOf(G, s));
            REQUIRE(prim.weight() == sum(prim.edges()));
            if (!prim.edges().empty()) {
                const Edge first = prim.edges().front();
                // Either end may be the start, because an edge keeps the direction it was given
                // in.
                REQUIRE((first.either() == s || first.other(first.either()) == s));
            }
        }
    }
}

TEST_CASE("Lazy Prim accepts edges in the order they leave the queue") {
    // The classic seven-vertex example; from 0 the tree grows 0-3, 3-5, 0-1, 1-4, 2-4, 4-6.
    const EdgeWeightedGraph G(
        7, {Edge(0, 1, 7), Edge(0, 3, 5), Edge(1, 2, 8), Edge(1, 3, 9), Edge(1, 4, 7), Edge(2, 4, 5), Edge(3, 4, 15),
            Edge(3, 5, 6), Edge(4, 5, 8), Edge(4, 6, 9), Edge(5, 6, 11)});
    const PrimMST prim(G, 0);
    // Edge 2-4 weighs only 5 but comes fifth, because it is out of reach until 4 has joined. The
    // order is thus not sorted by weight, unlike Kruskal's.
    CHECK(ends(prim.edges()) == std::vector<Ends>{{0, 3, 5}, {3, 5, 6}, {0, 1, 7}, {1, 4, 7}, {2, 4, 5}, {4, 6, 9}});
    CHECK(prim.weight() == 39.0);
    // Another start may change the order of the edges, but the minimum total stays 5 + 6 + 7 + 7 +
    // 5 + 9 = 39.
    for (int s = 1; s < G.getV(); ++s) CHECK(PrimMST(G, s).weight() == 39.0);
}

TEST_CASE("Prim spans only the component of its start") {
    const EdgeWeightedGraph G(6, {Edge(0, 1, 1), Edge(1, 2, 2), Edge(0, 2, 3), Edge(3, 4, 5)});
    // Edge 0-2 would close the triangle and is the heaviest in it, so 1 and 2 remain.
    CHECK(ends(PrimMST(G, 0).edges()) == std::vector<Ends>{{0, 1, 1}, {1, 2, 2}});
    CHECK(PrimMST(G, 2).weight() == 3.0);
    CHECK(ends(PrimMST(G, 4).edges()) == std::vector<Ends>{{3, 4, 5}});
    CHECK(PrimMST(G, 5).edges().empty());
    CHECK(PrimMST(G, 5).weight() == 0.0);
}

TEST_CASE("Loops and heavier parallel edges never join a tree") {
    // The loop at 1 weighs 0, less than any other edge, so sorting by weight alone would take it
    // first. Of the parallel pair, 4 beats 9.
    const EdgeWeightedGraph G(2, {Edge(0, 0, 0.5), Edge(0, 1, 9), Edge(1, 0, 4), Edge(1, 1, 0)});
    for (int s = 0; s < 2; ++s) CHECK(ends(PrimMST(G, s).edges()) == std::vector<Ends>{{1, 0, 4}});
    CHECK(ends(KruskalMST(G).edges()) == std::vector<Ends>{{1, 0, 4}});
}

TEST_CASE("Kruskal builds one tree per component, in ascending weight") {
    const EdgeWeightedGraph G(6, {Edge(0, 1, 3), Edge(1, 2, 1), Edge(3, 4, 2), Edge(2, 0, 0.5)});
    const KruskalMST kruskal(G);
    // Edge 0-1 with weight 3 is left out: 0 and 1 are already joined through 2. The edge 3-4 forms
    // a second tree, and vertex 5 stays alone.
    CHECK(ends(kruskal.edges()) == std::vector<Ends>{{2, 0, 0.5}, {1, 2, 1}, {3, 4, 2}});
    CHECK(kruskal.weight() == 3.5);
}

TEST_CASE("Spanning trees of graphs without vertices or edges, and of a start outside the graph") {
    CHECK(KruskalMST(EdgeWeightedGraph(0)).edges().empty());
    CHECK(KruskalMST(EdgeWeightedGraph(0)).weight() == 0.0);
    CHECK(KruskalMST(EdgeWeightedGraph(4)).edges().empty());
    CHECK(PrimMST(EdgeWeightedGraph(1), 0).weight() == 0.0);
    const EdgeWeightedGraph G(3, {Edge(0, 1, 1)});
    // The nearest indices outside 0 to 2 on either side; both give an empty tree, not an error.
    for (const int s : {-1, 3}) {
        CHECK(PrimMST(G, s).edges().empty());
        CHECK(PrimMST(G, s).weight() == 0.0);
    }
    CHECK(PrimMST(EdgeWeightedGraph(0), 0).edges().empty());
}
