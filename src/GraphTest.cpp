// The self-check that runs at every start: the graph model and every
// algorithm against fixed figures of graph1.txt, graph2.txt and graph3.txt
// in the working directory. Sections that index into a graph or search it
// first require its vertex count, so that missing or different files fail
// cleanly and fast instead of reading outside the graph or searching a huge
// one.

#include <algorithm>
#include <catch2/catch.hpp>
#include <vector>

#include "DijkstraSP.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "KruskalMST.h"
#include "PrimMST.h"

// The size assertions compare a vector's size with the int vertex count, as
// written in the report.
#pragma GCC diagnostic ignored "-Wsign-compare"

namespace Graphsearch {
// Declared here because the included headers are not relied on for it. The sections below fix what
// it must do: size both vectors to the vertex count, clear what an earlier search left in them,
// and return whether every vertex was reached from v. That is more than depthFirst in
// GraphSearch.h does, which needs its vectors already sized.
bool DFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
// Held to the same rules as DFS; the two differ in the tree they leave in edgeTo, which depends on
// the order of the adjacency lists as well as on the graph.
bool BFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
}  // namespace Graphsearch

// Catch2 runs the body of a test case afresh for each section, so the three graphs are read again
// every time. With 3 sections in each of the first five cases and 7 in the last, that makes 22
// reads of each file.
TEST_CASE("Graph Test: Adjazenzliste", "") {
    EdgeWeightedGraph G1("graph1.txt");
    EdgeWeightedGraph G2("graph2.txt");
    EdgeWeightedGraph G3("graph3.txt");

    SECTION("Adjazenzliste des ersten Graphen (graph1.txt)") {
        REQUIRE(G1.getV() == 7);
        REQUIRE(G1.getE() == 11);
        std::vector<std::vector<Edge>> adj = G1.getAdj();
        // A failed REQUIRE ends this run of the test case, so a size check placed before an index
        // keeps the following lines from reading past the end of a list.
        REQUIRE_FALSE(adj[0].empty());
        REQUIRE(adj[0][0].either() == 0);
        REQUIRE(adj[0][0].other(0) == 1);
        REQUIRE(adj[0][0].weight() == 7.0);
        REQUIRE(adj[4].size() >= 4);
        // Fixes the position in the list, not just the presence of the edge. The searches look at
        // edges in list order, so a changed order would also change the edgeTo figures expected
        // further down.
        REQUIRE(adj[4][3].either() == 4);
        REQUIRE(adj[4][3].other(4) == 5);
        REQUIRE(adj[4][3].weight() == 8.0);
    }
    SECTION("Adjazenzliste des zweiten Graphen (graph2.txt)") {
        REQUIRE(G2.getV() == 20);
        REQUIRE(G2.getE() == 60);
        std::vector<std::vector<Edge>> adj = G2.getAdj();
        REQUIRE_FALSE(adj[0].empty());
        REQUIRE(adj[0][0].either() == 0);
        REQUIRE(adj[0][0].other(0) == 1);
        REQUIRE(adj[0][0].weight() == 6.0);
        REQUIRE(adj[13].size() >= 6);
        // The edge's first end is the vertex whose list it is in here; the third graph's section
        // has the opposite case.
        REQUIRE(adj[13][5].either() == 13);
        REQUIRE(adj[13][5].other(13) == 19);
        REQUIRE(adj[13][5].weight() == 25.0);
    }
    SECTION("Adjazenzliste des dritten Graphen (graph3.txt)") {
        REQUIRE(G3.getV() == 20);
        REQUIRE(G3.getE() == 34);
        std::vector<std::vector<Edge>> adj = G3.getAdj();
        REQUIRE_FALSE(adj[0].empty());
        REQUIRE(adj[0][0].either() == 0);
        REQUIRE(adj[0][0].other(0) == 4);
        REQUIRE(adj[0][0].weight() == 47.0);
        // Stored as 15-13, so seen from 13 its first end is the other one.
        REQUIRE(adj[13].size() >= 6);
        REQUIRE(adj[13][5].either() == 15);
        REQUIRE(adj[13][5].other(13) == 15);
        REQUIRE(adj[13][5].weight() == 21.0);
    }
}

TEST_CASE("Graph Test: Tiefensuche (DFS)", "") {
    EdgeWeightedGraph G1("graph1.txt");
    EdgeWeightedGraph G2("graph2.txt");
    EdgeWeightedGraph G3("graph3.txt");
    std::vector<bool> marked;
    std::vector<int> edgeTo;

    SECTION("Tiefensuche mit erstem Graphen (graph1.txt") {
        // 42 is larger than any of the three graphs on purpose of the size checks below: they hold
        // only if the search itself brings both vectors to the vertex count.
        marked.resize(42, false);
        edgeTo.resize(42, -1);
        REQUIRE(G1.getV() == 7);
        // In a connected undirected graph the answer is true from any start. The same two vectors
        // go through all the calls, so each search begins with the marks of the one before.
        for (int i = 0; i < G1.getV(); i++) {
            bool connected = Graphsearch::DFS(G1, i, marked, edgeTo);
            REQUIRE(connected == true);
        }
        // The loop ended with a search from 6, whose tree is still in edgeTo; the figures below
        // belong to a search from 0.
        Graphsearch::DFS(G1, 0, marked, edgeTo);
        REQUIRE(edgeTo.size() == G1.getV());
        REQUIRE(marked.size() == G1.getV());
        // The start vertex has no predecessor and keeps -1. The other entries form one chain,
        // 0-1-2-4-3-5-6: depth first goes on from each new vertex before it returns to 0, so 3 is
        // reached from 4 although 0 has an edge to it too.
        REQUIRE(edgeTo[0] == -1);
        REQUIRE(edgeTo[1] == 0);
        REQUIRE(edgeTo[2] == 1);
        REQUIRE(edgeTo[3] == 4);
        REQUIRE(edgeTo[4] == 2);
        REQUIRE(edgeTo[5] == 3);
        REQUIRE(edgeTo[6] == 5);
    }
    SECTION("Tiefensuche mit zweiten Graphen (graph2.txt)") {
        marked.resize(42, false);
        edgeTo.resize(42, -1);
        REQUIRE(G2.getV() == 20);
        for (int i = 0; i < G2.getV(); i++) {
            bool connected = Graphsearch::DFS(G2, i, marked, edgeTo);
            REQUIRE(connected == true);
        }
        Graphsearch::DFS(G2, 0, marked, edgeTo);
        REQUIRE(edgeTo.size() == G2.getV());
        REQUIRE(marked.size() == G2.getV());
        REQUIRE(edgeTo[0] == -1);
        REQUIRE(edgeTo[1] == 0);
        REQUIRE(edgeTo[7] == 4);
        REQUIRE(edgeTo[8] == 9);
        // 0 has a direct edge to 19, as the breadth-first section shows, but the deeper search
        // gets there through 13 first.
        REQUIRE(edgeTo[19] == 13);
    }
    SECTION("Tiefensuche mit dritten Graphen (graph3.txt)") {
        marked.resize(42, false);
        edgeTo.resize(42, -1);
        REQUIRE(G3.getV() == 20);
        for (int i = 0; i < G3.getV(); i++) {
            bool connected = Graphsearch::DFS(G3, i, marked, edgeTo);
            // No start reaches all 20 vertices, since the graph falls into two parts: 0, 4 and 18
            // on one side, the other 17 on the other.
            REQUIRE(connected == false);
        }
        Graphsearch::DFS(G3, 0, marked, edgeTo);
        REQUIRE(edgeTo.size() == G3.getV());
        REQUIRE(marked.size() == G3.getV());
        REQUIRE(marked[0] == true);
        REQUIRE(marked[4] == true);
        REQUIRE(marked[18] == true);
        // A second search with the same vectors, from the other part. The marks of 0, 4 and 18 set
        // by the search before must be gone afterwards, which shows that marked is reset and not
        // added to.
        Graphsearch::DFS(G3, 1, marked, edgeTo);
        REQUIRE(edgeTo.size() == G3.getV());
        REQUIRE(marked.size() == G3.getV());
        REQUIRE(marked[0] == false);
        REQUIRE(marked[4] == false);
        REQUIRE(marked[18] == false);
    }
}

TEST_CASE("Graph Test: Breitensuche (BFS)", "") {
    EdgeWeightedGraph G1("graph1.txt");
    EdgeWeightedGraph G2("graph2.txt");
    EdgeWeightedGraph G3("graph3.txt");
    std::vector<bool> marked;
    std::vector<int> edgeTo;

    SECTION("Breitensuche mit erstem Graphen (graph1.txt") {
        marked.resize(42, false);
        edgeTo.resize(42, -1);
        REQUIRE(G1.getV() == 7);
        for (int i = 0; i < G1.getV(); i++) {
            bool connected = Graphsearch::BFS(G1, i, marked, edgeTo);
            REQUIRE(connected == true);
        }
        Graphsearch::BFS(G1, 0, marked, edgeTo);
        REQUIRE(edgeTo.size() == G1.getV());
        REQUIRE(marked.size() == G1.getV());
        // The tree by levels: 1 and 3 from 0, then 2 and 4 from 1 and 5 from 3, then 6 from 4.
        // Vertex 4 has edges to both 1 and 3, and 1 wins because it comes first in the list of 0
        // and so leaves the queue first. In the same way 6 goes to 4 and not to 5.
        REQUIRE(edgeTo[0] == -1);
        REQUIRE(edgeTo[1] == 0);
        REQUIRE(edgeTo[2] == 1);
        REQUIRE(edgeTo[3] == 0);
        REQUIRE(edgeTo[4] == 1);
        REQUIRE(edgeTo[5] == 3);
        REQUIRE(edgeTo[6] == 4);
    }
    SECTION("Breitensuche mit zweiten Graphen (graph2.txt)") {
        marked.resize(42, false);
        edgeTo.resize(42, -1);
        REQUIRE(G2.getV() == 20);
        for (int i = 0; i < G2.getV(); i++) {
            bool connected = Graphsearch::BFS(G2, i, marked, edgeTo);
            REQUIRE(connected == true);
        }
        Graphsearch::BFS(G2, 0, marked, edgeTo);
        REQUIRE(edgeTo.size() == G2.getV());
        REQUIRE(marked.size() == G2.getV());
        REQUIRE(edgeTo[0] == -1);
        REQUIRE(edgeTo[1] == 0);
        REQUIRE(edgeTo[2] == 3);
        REQUIRE(edgeTo[6] == 16);
        REQUIRE(edgeTo[11] == 4);
        REQUIRE(edgeTo[15] == 4);
        // Found over the direct edge from 0, where the depth-first search records 13.
        REQUIRE(edgeTo[19] == 0);
    }
    SECTION("Breitensuche mit dritten Graphen (graph3.txt)") {
        marked.resize(42, false);
        edgeTo.resize(42, -1);
        REQUIRE(G3.getV() == 20);
        for (int i = 0; i < G3.getV(); i++) {
            bool connected = Graphsearch::BFS(G3, i, marked, edgeTo);
            // Checked inside the loop because marked is indexed up to 18 right below, and vector's
            // operator[] does not check its range.
            REQUIRE(edgeTo.size() == G3.getV());
            REQUIRE(marked.size() == G3.getV());
            REQUIRE(connected == false);
            // These three starts see exactly one another. If a further vertex belonged to their
            // part, the search from it would mark 0 and fail the other branch.
            if (i == 0 || i == 4 || i == 18) {
                REQUIRE(marked[0] == true);
                REQUIRE(marked[4] == true);
                REQUIRE(marked[18] == true);
            } else {
                REQUIRE(marked[0] == false);
                REQUIRE(marked[4] == false);
                REQUIRE(marked[18] == false);
            }
        }
    }
}

TEST_CASE("Graph Test: Prim", "") {
    EdgeWeightedGraph G1("graph1.txt");
    EdgeWeightedGraph G2("graph2.txt");
    EdgeWeightedGraph G3("graph3.txt");

    SECTION("Prim mit erstem Graph (graph1.txt)") {
        REQUIRE(G1.getV() == 7);
        // The weight of a minimum spanning tree does not depend on where Prim starts, so every
        // start has to give the same total.
        for (int i = 0; i < G1.getV(); i++) {
            PrimMST prim(G1, i);
            // 5 + 5 + 6 + 7 + 7 + 9 = 39. Sums of small whole numbers are exact in a double, so
            // the comparison needs no tolerance.
            REQUIRE(prim.weight() == 39.0);
            std::vector<Edge> edges = prim.edges();
            REQUIRE(edges.size() == 6);
            std::vector<Edge> mst = {Edge(0, 3, 5.0), Edge(2, 4, 5.0), Edge(3, 5, 6.0),
                                     Edge(1, 4, 7.0), Edge(0, 1, 7.0), Edge(4, 6, 9.0)};
            // The order in which Prim finds edges can change with the start, so they are looked up
            // in the list instead of being compared by position.
            for (Edge e : edges) {
                REQUIRE(std::find(mst.begin(), mst.end(), e) != mst.end());
            }
        }
    }
    SECTION("Prim mit zweitem Graph (graph2.txt)") {
        REQUIRE(G2.getV() == 20);
        for (int i = 0; i < G2.getV(); i++) {
            PrimMST prim(G2, i);
            REQUIRE(prim.weight() == 150.0);
            std::vector<Edge> edges = prim.edges();
            // A spanning tree of 20 vertices has 20 - 1 edges.
            REQUIRE(edges.size() == 19);
        }
    }
    SECTION("Prim mit drittem Graphen (graph3.txt)") {
        REQUIRE(G3.getV() == 20);
        // Prim grows one tree from its start and cannot leave that part of the graph: from 0 it
        // spans 0, 4 and 18 for 16, from 16 the other 17 vertices for 168.
        PrimMST prim_0(G3, 0);
        REQUIRE(prim_0.weight() == 16.0);
        PrimMST prim_16(G3, 16);
        REQUIRE(prim_16.weight() == 168.0);
    }
}

TEST_CASE("Graph Test: Kruskal", "") {
    EdgeWeightedGraph G1("graph1.txt");
    EdgeWeightedGraph G2("graph2.txt");
    EdgeWeightedGraph G3("graph3.txt");

    SECTION("Kruskal mit erstem Graph (graph1.txt)") {
        REQUIRE(G1.getV() == 7);
        // Kruskal takes no start vertex, so one run stands for the whole graph, and it must arrive
        // at the same six edges as Prim.
        KruskalMST kruskal(G1);
        REQUIRE(kruskal.weight() == 39.0);
        std::vector<Edge> edges = kruskal.edges();
        REQUIRE(edges.size() == 6);
        std::vector<Edge> mst = {Edge(0, 3, 5.0), Edge(2, 4, 5.0), Edge(3, 5, 6.0),
                                 Edge(1, 4, 7.0), Edge(0, 1, 7.0), Edge(4, 6, 9.0)};
        for (Edge e : edges) {
            REQUIRE(std::find(mst.begin(), mst.end(), e) != mst.end());
        }
    }
    SECTION("Kruskal mit zweitem Graph (graph2.txt)") {
        REQUIRE(G2.getV() == 20);
        KruskalMST kruskal(G2);
        REQUIRE(kruskal.weight() == 150.0);
        REQUIRE(kruskal.edges().size() == 19);
    }
    SECTION("Kruskal mit drittem Graph (graph3.txt)") {
        REQUIRE(G3.getV() == 20);
        KruskalMST kruskal(G3);
        // Kruskal covers both parts at once, so its weight is the sum of Prim's two trees: 16 +
        // 168 = 184.
        REQUIRE(kruskal.weight() == 184.0);
        // A forest has one edge fewer than vertices in each part: 2 for the part of three and 16
        // for the part of 17, together 18.
        REQUIRE(kruskal.edges().size() == 18);
    }
}

// The same files read as directed graphs, where an edge can be followed from its source to its
// target only.
TEST_CASE("Graph Test: Dijkstra", "") {
    EdgeWeightedDigraph G1_directed("graph1.txt");
    EdgeWeightedDigraph G2_directed("graph2.txt");
    EdgeWeightedDigraph G3_directed("graph3.txt");
    int start = 0;
    int target = 0;

    SECTION("Dijkstra beim ersten Graph - 0 nach 6 (graph1.txt)") {
        start = 0;
        target = 6;
        REQUIRE(G1_directed.getV() == 7);
        DijkstraSP dsp(G1_directed, start);
        std::vector<DirectedEdge> path = dsp.pathTo(target);
        // 5 + 6 + 11 = 22. The way from 0 to 6 inside the minimum spanning tree, 0-1-4-6, would
        // cost 7 + 7 + 9 = 23: a shortest path need not follow that tree.
        REQUIRE(dsp.distTo(target) == 22.0);
        REQUIRE(path.size() == 3);
        // pathTo lists the edges from the start to the target, each beginning where the one before
        // ended.
        REQUIRE(path[0] == DirectedEdge(0, 3, 5.0));
        REQUIRE(path[1] == DirectedEdge(3, 5, 6.0));
        REQUIRE(path[2] == DirectedEdge(5, 6, 11.0));
    }
    SECTION("Dijkstra beim ersten Graph - 2 nach 6 (graph1.txt)") {
        start = 2;
        target = 6;
        REQUIRE(G1_directed.getV() == 7);
        DijkstraSP dsp(G1_directed, start);
        std::vector<DirectedEdge> path = dsp.pathTo(target);
        REQUIRE(dsp.distTo(target) == 14.0);
        REQUIRE(path.size() == 2);
        REQUIRE(path[0] == DirectedEdge(2, 4, 5.0));
        REQUIRE(path[1] == DirectedEdge(4, 6, 9.0));
    }
    SECTION("Dijkstra beim zweiten Graph - 0 nach 6 (graph2.txt)") {
        start = 0;
        target = 6;
        REQUIRE(G2_directed.getV() == 20);
        DijkstraSP dsp(G2_directed, start);
        std::vector<DirectedEdge> path = dsp.pathTo(target);
        // 47 + 36 + 8 = 91.
        REQUIRE(dsp.distTo(target) == 91.0);
        REQUIRE(path.size() == 3);
        REQUIRE(path[0] == DirectedEdge(0, 4, 47.0));
        REQUIRE(path[1] == DirectedEdge(4, 5, 36.0));
        REQUIRE(path[2] == DirectedEdge(5, 6, 8.0));
    }
    SECTION("Dijkstra beim zweiten Graph - 3 nach 9 (graph2.txt)") {
        start = 3;
        target = 9;
        REQUIRE(G2_directed.getV() == 20);
        DijkstraSP dsp(G2_directed, start);
        std::vector<DirectedEdge> path = dsp.pathTo(target);
        // 46 + 36 + 8 + 32 = 122; the middle two edges are the ones that end the path from 0 to 6
        // above.
        REQUIRE(dsp.distTo(target) == 122.0);
        REQUIRE(path.size() == 4);
        REQUIRE(path[0] == DirectedEdge(3, 4, 46.0));
        REQUIRE(path[1] == DirectedEdge(4, 5, 36.0));
        REQUIRE(path[2] == DirectedEdge(5, 6, 8.0));
        REQUIRE(path[3] == DirectedEdge(6, 9, 32.0));
    }
    SECTION("Dijkstra beim dritten Graph - 0 nach 4 (graph3.txt)") {
        start = 0;
        target = 4;
        REQUIRE(G3_directed.getV() == 20);
        DijkstraSP dsp(G3_directed, start);
        std::vector<DirectedEdge> path = dsp.pathTo(target);
        // Prim joins 0, 4 and 18 for only 16, so with edges usable both ways 4 would be nearer.
        // The direct edge of 47 is the answer because directions count here.
        REQUIRE(dsp.distTo(target) == 47.0);
        REQUIRE(path.size() == 1);
        REQUIRE(path[0] == DirectedEdge(0, 4, 47.0));
    }
    SECTION("Dijkstra beim dritten Graph - 1 nach 16 (graph3.txt)") {
        start = 1;
        target = 16;
        REQUIRE(G3_directed.getV() == 20);
        DijkstraSP dsp(G3_directed, start);
        std::vector<DirectedEdge> path = dsp.pathTo(target);
        // 9 + 26 = 35, within the larger part of the graph.
        REQUIRE(dsp.distTo(target) == 35.0);
        REQUIRE(path.size() == 2);
        REQUIRE(path[0] == DirectedEdge(1, 7, 9.0));
        REQUIRE(path[1] == DirectedEdge(7, 16, 26.0));
    }
    SECTION("Dijkstra beim dritten Graph - 3 nach 7 (graph3.txt)") {
        start = 3;
        target = 7;
        REQUIRE(G3_directed.getV() == 20);
        DijkstraSP dsp(G3_directed, start);
        std::vector<DirectedEdge> path = dsp.pathTo(target);
        // 27 + 8 + 7 = 42.
        REQUIRE(dsp.distTo(target) == 42.0);
        REQUIRE(path.size() == 3);
        REQUIRE(path[0] == DirectedEdge(3, 5, 27.0));
        REQUIRE(path[1] == DirectedEdge(5, 6, 8.0));
        REQUIRE(path[2] == DirectedEdge(6, 7, 7.0));
    }
}
