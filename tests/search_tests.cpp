#include <catch2/catch.hpp>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "EdgeWeightedGraph.h"
#include "RandomGraphs.h"

namespace Graphsearch {
bool DFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
bool BFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
}  // namespace Graphsearch

bool isInGrapf(EdgeWeightedGraph G, int v);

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
    Result result{"", false, std::vector<bool>(42, true), std::vector<int>(42, 7)};
    CaptureStdout capture;
    result.connected = search(G, s, result.marked, result.edgeTo);
    result.output = capture.text();
    return result;
}

// The textbook recursive depth-first search, to hold the real one against.
void referenceDFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo,
                  std::string& output) {
    output += std::to_string(v);
    marked[v] = true;
    for (const Edge& e : G.getAdj(v)) {
        const int w = e.other(v);
        if (!marked[w]) {
            edgeTo[w] = v;
            output += " -> ";
            referenceDFS(G, w, marked, edgeTo, output);
        }
    }
}

}  // namespace

TEST_CASE("Both searches on a small connected graph") {
    const EdgeWeightedGraph G(4, {Edge(0, 1, 1), Edge(0, 2, 1), Edge(1, 3, 1)});

    const Result dfs = run(Graphsearch::DFS, G, 0);
    CHECK(dfs.output == "0 -> 1 -> 3 -> 2\n");
    CHECK(dfs.edgeTo == std::vector<int>{-1, 0, 0, 1});
    CHECK(dfs.marked == std::vector<bool>(4, true));
    CHECK(dfs.connected);

    const Result bfs = run(Graphsearch::BFS, G, 0);
    CHECK(bfs.output == "0 1 2 3 ");
    CHECK(bfs.edgeTo == std::vector<int>{-1, 0, 0, 1});
    CHECK(bfs.marked == std::vector<bool>(4, true));
    CHECK(bfs.connected);
}

TEST_CASE("Searches where breadth and depth first differ") {
    // 0-1, 0-2, 1-2, 2-3: depth first reaches 2 through 1, breadth first from 0.
    const EdgeWeightedGraph G(4, {Edge(0, 1, 1), Edge(0, 2, 1), Edge(1, 2, 1), Edge(2, 3, 1)});
    const Result dfs = run(Graphsearch::DFS, G, 0);
    CHECK(dfs.output == "0 -> 1 -> 2 -> 3\n");
    CHECK(dfs.edgeTo == std::vector<int>{-1, 0, 1, 2});
    const Result bfs = run(Graphsearch::BFS, G, 0);
    CHECK(bfs.output == "0 1 2 3 ");
    CHECK(bfs.edgeTo == std::vector<int>{-1, 0, 0, 2});
}

TEST_CASE("Searches on a disconnected graph mark only the start's component") {
    const EdgeWeightedGraph G(5, {Edge(0, 1, 1), Edge(1, 2, 1), Edge(3, 4, 1)});
    for (const Search search : {Search(Graphsearch::DFS), Search(Graphsearch::BFS)}) {
        const Result from0 = run(search, G, 0);
        CHECK_FALSE(from0.connected);
        CHECK(from0.marked == std::vector<bool>{true, true, true, false, false});
        CHECK(from0.edgeTo == std::vector<int>{-1, 0, 1, -1, -1});
        const Result from4 = run(search, G, 4);
        CHECK(from4.marked == std::vector<bool>{false, false, false, true, true});
        CHECK(from4.edgeTo == std::vector<int>{-1, -1, -1, 4, -1});
    }
    CHECK(run(Graphsearch::DFS, G, 3).output == "3 -> 4\n");
    CHECK(run(Graphsearch::BFS, G, 3).output == "3 4 ");
}

TEST_CASE("Loops, parallel edges and edges back to the start are passed over") {
    const EdgeWeightedGraph G(3, {Edge(0, 0, 1), Edge(0, 1, 1), Edge(1, 0, 2), Edge(1, 2, 1), Edge(2, 0, 1)});
    const Result dfs = run(Graphsearch::DFS, G, 0);
    CHECK(dfs.output == "0 -> 1 -> 2\n");
    CHECK(dfs.edgeTo == std::vector<int>{-1, 0, 1});
    const Result bfs = run(Graphsearch::BFS, G, 0);
    CHECK(bfs.output == "0 1 2 ");
    CHECK(bfs.edgeTo == std::vector<int>{-1, 0, 0});
}

TEST_CASE("Searches on a single vertex and on an isolated start") {
    const EdgeWeightedGraph one(1);
    CHECK(run(Graphsearch::DFS, one, 0).output == "0\n");
    CHECK(run(Graphsearch::BFS, one, 0).output == "0 ");
    CHECK(run(Graphsearch::DFS, one, 0).connected);
    CHECK(run(Graphsearch::BFS, one, 0).edgeTo == std::vector<int>{-1});

    const EdgeWeightedGraph G(3, {Edge(1, 2, 1)});
    const Result dfs = run(Graphsearch::DFS, G, 0);
    CHECK(dfs.output == "0\n");
    CHECK_FALSE(dfs.connected);
    CHECK(dfs.marked == std::vector<bool>{true, false, false});
    CHECK(dfs.edgeTo == std::vector<int>{-1, -1, -1});
    CHECK_FALSE(run(Graphsearch::BFS, G, 0).connected);
}

TEST_CASE("A start outside the graph only resets the arrays") {
    const EdgeWeightedGraph empty(0);
    const EdgeWeightedGraph G(3, {Edge(0, 1, 1)});
    for (const Search search : {Search(Graphsearch::DFS), Search(Graphsearch::BFS)}) {
        for (const int s : {-1, 3, 1000}) {
            const Result result = run(search, G, s);
            CHECK(result.output.empty());
            CHECK_FALSE(result.connected);
            CHECK(result.marked == std::vector<bool>(3, false));
            CHECK(result.edgeTo == std::vector<int>(3, -1));
        }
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
            REQUIRE(dfs.output == output + "\n");
            REQUIRE(dfs.marked == marked);
            REQUIRE(dfs.edgeTo == edgeTo);
        }
    }
}

TEST_CASE("Breadth-first trees are shortest in edges and agree with depth first on reachability") {
    for (const EdgeWeightedGraph& G : randomGraphs(300, 12, 7)) {
        for (int s = 0; s < G.getV(); ++s) {
            const Result bfs = run(Graphsearch::BFS, G, s);
            const Result dfs = run(Graphsearch::DFS, G, s);
            REQUIRE(bfs.marked == dfs.marked);
            // Depth of each vertex in the tree; no edge may skip a level.
            std::vector<int> depth(G.getV(), -1);
            const std::function<int(int)> depthOf = [&](int v) {
                if (depth[v] < 0) depth[v] = v == s ? 0 : depthOf(bfs.edgeTo[v]) + 1;
                return depth[v];
            };
            for (const Edge& e : G.edges()) {
                const int v = e.either();
                const int w = e.other(v);
                if (bfs.marked[v]) REQUIRE(std::abs(depthOf(v) - depthOf(w)) <= 1);
            }
        }
    }
}

TEST_CASE("isInGrapf accepts exactly the vertices of the graph") {
    const EdgeWeightedGraph G(3);
    CHECK(isInGrapf(G, 0));
    CHECK(isInGrapf(G, 2));
    CHECK_FALSE(isInGrapf(G, 3));
    CHECK_FALSE(isInGrapf(G, -1));
    CHECK_FALSE(isInGrapf(EdgeWeightedGraph(0), 0));
}
