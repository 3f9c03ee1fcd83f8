/*
 * Runs depth-first and breadth-first search through one function pointer type and checks the
 * printed order, the marks, the parent links and the returned verdict. A helper captures standard
 * output during a call and bundles it with the arrays. Small graphs are checked against results
 * written out by hand, random ones against a recursive search and against properties that
 * breadth-first trees must have. The random graphs come from fixed seeds.
 */
#include <algorithm>
#include <catch2/catch.hpp>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "Console.h"
#include "EdgeWeightedGraph.h"
#include "RandomGraphs.h"

namespace {

using Search = bool (*)(const EdgeWeightedGraph&, int, std::vector<bool>&, std::vector<int>&);

struct Result {
    std::string output;
    bool connected;
    std::vector<bool> marked;
    std::vector<int> edgeTo;
};

// Starts from stale arrays, which every search must reset.
Result run(Search search, const EdgeWeightedGraph& G, int s) {
    // The 42 entries fit none of the hand-made graphs, so a search that cleared the arrays without
    // resizing them would fail the comparisons too.
    Result result{"", false, std::vector<bool>(42, true), std::vector<int>(42, 7)};
    CaptureStdout capture;
    result.connected = search(G, s, result.marked, result.edgeTo);
    result.output = capture.text();
    return result;
}

// The textbook recursive depth-first search, to hold the real one against.
void referenceDFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo,
                  std::string& output) {
    // The arrow is written before each descent, not for each tree edge. In "0 -> 1 -> 3 -> 2"
    // vertex 2 hangs from 0, so the text shows the visiting order and only edgeTo shows the tree.
    output += std::to_string(v);
    marked[v] = true;
    for (const Edge& e : G.getAdj(v)) {
        const int w = e.other(v);
        // The mark is read when the loop arrives at the edge, since a deeper call may have set it
        // meanwhile. With edges 0-1, 0-2 and 1-2, vertex 2 is reached through 1 and the edge 0-2
        // is then passed over.
        if (!marked[w]) {
            edgeTo[w] = v;
            output += " -> ";
            referenceDFS(G, w, marked, edgeTo, output);
        }
    }
}

}  // namespace

TEST_CASE("Both searches on small graphs: visiting order, arrays and verdict") {
    struct Row {
        const char* what;
        EdgeWeightedGraph G;
        int start;
        const char* dfsOutput;
        std::vector<int> dfsEdgeTo;
        const char* bfsOutput;
        std::vector<int> bfsEdgeTo;
        std::vector<bool> marked;  // the same for both searches
    };
    const std::vector<bool> all4(4, true);
    // The expected orders rest on each vertex's neighbours being visited in the order in which the
    // edges are listed. Reordering the edges of a row can change its outputs and parent links.
    const Row rows[] = {
        {"connected",
         EdgeWeightedGraph(4, {Edge(0, 1, 1), Edge(0, 2, 1), Edge(1, 3, 1)}),
         0,
         "0 -> 1 -> 3 -> 2\n",
         {-1, 0, 0, 1},
         "0 1 2 3 ",
         {-1, 0, 0, 1},
         all4},
        {"depth first reaches 2 through 1, breadth first from 0",
         EdgeWeightedGraph(4, {Edge(0, 1, 1), Edge(0, 2, 1), Edge(1, 2, 1), Edge(2, 3, 1)}),
         0,
         "0 -> 1 -> 2 -> 3\n",
         {-1, 0, 1, 2},
         "0 1 2 3 ",
         {-1, 0, 0, 2},
         all4},
        {"disconnected, from the first component",
         EdgeWeightedGraph(5, {Edge(0, 1, 1), Edge(1, 2, 1), Edge(3, 4, 1)}),
         0,
         "0 -> 1 -> 2\n",
         {-1, 0, 1, -1, -1},
         "0 1 2 ",
         {-1, 0, 1, -1, -1},
         {true, true, true, false, false}},
        {"disconnected, from the second component",
         EdgeWeightedGraph(5, {Edge(0, 1, 1), Edge(1, 2, 1), Edge(3, 4, 1)}),
         4,
         "4 -> 3\n",
         {-1, -1, -1, 4, -1},
         "4 3 ",
         {-1, -1, -1, 4, -1},
         {false, false, false, true, true}},
        {"loops, parallel edges and edges back to the start are passed over",
         EdgeWeightedGraph(3, {Edge(0, 0, 1), Edge(0, 1, 1), Edge(1, 0, 2), Edge(1, 2, 1), Edge(2, 0, 1)}),
         0,
         "0 -> 1 -> 2\n",
         {-1, 0, 1},
         "0 1 2 ",
         {-1, 0, 0},
         {true, true, true}},
        {"a single vertex", EdgeWeightedGraph(1), 0, "0\n", {-1}, "0 ", {-1}, {true}},
        {"an isolated start",
         EdgeWeightedGraph(3, {Edge(1, 2, 1)}),
         0,
         "0\n",
         {-1, -1, -1},
         "0 ",
         {-1, -1, -1},
         {true, false, false}},
    };
    for (const Row& row : rows) {
        INFO(row.what);
        // The expected verdict is derived from the marks: a search reports true exactly when it
        // has reached every vertex.
        const bool connected = std::find(row.marked.begin(), row.marked.end(), false) == row.marked.end();
        const Result dfs = run(Graphsearch::DFS, row.G, row.start);
        CHECK(dfs.output == row.dfsOutput);
        CHECK(dfs.edgeTo == row.dfsEdgeTo);
        CHECK(dfs.marked == row.marked);
        CHECK(dfs.connected == connected);
        const Result bfs = run(Graphsearch::BFS, row.G, row.start);
        CHECK(bfs.output == row.bfsOutput);
        CHECK(bfs.edgeTo == row.bfsEdgeTo);
        CHECK(bfs.marked == row.marked);
        CHECK(bfs.connected == connected);
    }
}

TEST_CASE("A start outside the graph only resets the arrays") {
    const EdgeWeightedGraph empty(0);
    const EdgeWeightedGraph G(3, {Edge(0, 1, 1)});
    for (const Search search : {Search(Graphsearch::DFS), Search(Graphsearch::BFS)}) {
        // One below the first vertex, one past the last, and far outside.
        for (const int s : {-1, 3, 1000}) {
            const Result result = run(search, G, s);
            CHECK(result.output.empty());
            CHECK_FALSE(result.connected);
            CHECK(result.marked == std::vector<bool>(3, false));
            CHECK(result.edgeTo == std::vector<int>(3, -1));
        }
        // Without vertices even 0 is outside, and both arrays must shrink to nothing.
        const Result none = run(search, empty, 0);
        CHECK(none.output.empty());
        CHECK_FALSE(none.connected);
        CHECK(none.marked.empty());
        CHECK(none.edgeTo.empty());
    }
}

TEST_CASE("Depth-first search visits exactly as the recursive definition does") {
    for (const EdgeWeightedGraph& G : randomGraphs(300, 12, 20261221)) {
        for (int s = 0; s < G.getV(); ++s) {
            std::vector<bool> marked(G.getV(), false);
            std::vector<int> edgeTo(G.getV(), -1);
            std::string output;
            referenceDFS(G, s, marked, edgeTo, output);
            const Result dfs = run(Graphsearch::DFS, G, s);
            // The real search ends its line with a line break, which the recursive one leaves out.
            REQUIRE(dfs.output == output + "\n");
            REQUIRE(dfs.marked == marked);
            REQUIRE(dfs.edgeTo == edgeTo);
        }
    }
}

// Three facts together prove the trees shortest: both searches reach the same vertices, each
// parent link is a real edge, and no edge spans more than one level. The last means that a path of
// k edges leads at most k levels down, so no path is shorter than the tree's.
TEST_CASE("Breadth-first trees are shortest in edges and agree with depth first on reachability") {
    for (const EdgeWeightedGraph& G : randomGraphs(300, 12, 7)) {
        for (int s = 0; s < G.getV(); ++s) {
            const Result bfs = run(Graphsearch::BFS, G, s);
            const Result dfs = run(Graphsearch::DFS, G, s);
            REQUIRE(bfs.marked == dfs.marked);
            // Every tree link is an edge of the graph; only reached vertices but the start have one.
            for (int v = 0; v < G.getV(); ++v) {
                if (v == s || !bfs.marked[v]) {
                    REQUIRE(bfs.edgeTo[v] == -1);
                    continue;
                }
                const std::vector<Edge> list = G.getAdj(v);
                REQUIRE(
                    std::any_of(list.begin(), list.end(), [&](const Edge& e) { return e.other(v) == bfs.edgeTo[v]; }));
            }
            // Depth of each vertex in the tree; no edge may skip a level.
            std::vector<int> depth(G.getV(), -1);
            const std::function<int(int)> depthOf = [&](int v) {
                // Each depth is computed once and kept, with -1 for not yet known. The recursion
                // climbs the parent links and relies on their ending at s.
                if (depth[v] < 0) depth[v] = v == s ? 0 : depthOf(bfs.edgeTo[v]) + 1;
                return depth[v];
            };
            for (const Edge& e : G.edges()) {
                const int v = e.either();
                const int w = e.other(v);
                // If v is reached, so is its neighbour w, and both have a depth. With edges 0-1,
                // 1-2 and 0-2, a tree that hung 2 below 1 would give 0-2 a difference of 2 and
                // fail. Edges in unreached components are left out, as their vertices have no
                // parent links to climb.
                if (bfs.marked[v]) REQUIRE(std::abs(depthOf(v) - depthOf(w)) <= 1);
            }
        }
    }
}

// Valid vertices run from 0 to V - 1, so both ends are tried from either side, and a graph without
// vertices accepts not even 0.
TEST_CASE("isInGrapf accepts exactly the vertices of the graph") {
    const EdgeWeightedGraph G(3);
    CHECK(isInGrapf(G, 0));
    CHECK(isInGrapf(G, 2));
    CHECK_FALSE(isInGrapf(G, 3));
    CHECK_FALSE(isInGrapf(G, -1));
    CHECK_FALSE(isInGrapf(EdgeWeightedGraph(0), 0));
}
