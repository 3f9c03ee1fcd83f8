/*
 * Runs the chosen algorithm afresh and passes the edges it found, a title and the vertices to
 * highlight to writeDot. The entries of vertices are read without a size check: dfs, bfs and prim
 * need one, dijkstra needs two, kruskal and the bare graph none. A name that matches no other
 * branch is treated as dijkstra.
 */
#include "ResultDot.h"

#include "DijkstraSP.h"
#include "GraphDot.h"
#include "GraphSearch.h"
#include "KruskalMST.h"
#include "PrimMST.h"

namespace {

// The search tree's edges, each taken as the search reaches a vertex through it.
struct TreeEdges : Graphsearch::NoVisitEvents {
    const EdgeWeightedGraph& G;
    std::vector<Edge> edges;
    explicit TreeEdges(const EdgeWeightedGraph& G) : G(G) {}
    void vertexReached(int /*v*/, int from, std::size_t position) {
        // The start vertex is reported with a negative from and has no edge leading to it. The
        // position picks the exact list entry, so parallel edges between the same two vertices are
        // told apart.
        if (from >= 0) edges.push_back(G.adjacent(from)[position]);
    }
};

}  // namespace

void writeResultDot(std::ostream& out, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D,
                    const std::string& algorithm, const std::vector<int>& vertices) {
    DotResult result;
    if (algorithm.empty()) {
        writeDot(out, G);
    } else if (algorithm == "dfs" || algorithm == "bfs") {
        std::vector<bool> marked(G.getV(), false);
        std::vector<int> edgeTo(G.getV(), -1);
        TreeEdges tree(G);
        if (algorithm == "dfs") {
            Graphsearch::depthFirst(G, vertices[0], marked, edgeTo, tree);
        } else {
            Graphsearch::breadthFirst(G, vertices[0], marked, edgeTo, tree);
        }
        result.title = (algorithm == "dfs" ? "Tiefensuche ab " : "Breitensuche ab ") + std::to_string(vertices[0]);
        result.start = vertices[0];
        writeDot(out, G, tree.edges, result);
    } else if (algorithm == "prim") {
        const PrimMST prim(G, vertices[0]);
        result.title = "Prim ab " + std::to_string(vertices[0]) + ": Gewicht " + dotNumber(prim.weight());
        result.start = vertices[0];
        writeDot(out, G, prim.edges(), result);
    } else if (algorithm == "kruskal") {
        const KruskalMST kruskal(G);
        result.title = "Kruskal: Gewicht " + dotNumber(kruskal.weight());
        writeDot(out, G, kruskal.edges(), result);
    } else {
        const int s = vertices[0];
        const int t = vertices[1];
        const DijkstraSP dsp(D, s, t);  // settles ties only on the path drawn
        const std::vector<DirectedEdge> path = dsp.pathTo(t);
        result.title = "Dijkstra von " + std::to_string(s) + " nach " + std::to_string(t) + ": ";
        // Tested before hasPathTo, so a negative cycle is what the title reports, whatever the
        // answer about a path would be.
        if (dsp.hasNegativeCycle()) {
            result.title += "Negativer Zyklus gefunden";
        } else if (!dsp.hasPathTo(t)) {
            result.title += "Kein Weg gefunden";
        } else {
            // The cost is added up from the edges drawn, so title and picture agree: weights 0.5
            // and 0.25 give 0.75, and an empty path gives 0.
            double cost = 0;
            for (const DirectedEdge& e : path) cost += e.weight();
            result.title += "Kosten " + dotNumber(cost);
        }
        result.start = s;
        result.target = t;
        writeDot(out, D, path, result);
    }
}
