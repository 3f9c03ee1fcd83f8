// The linear-time Kruskal and spanning-tree printing against their former
// versions, kept as references, on tie-heavy graphs: the same edges in the
// same order, the same bytes.

#include <catch2/catch.hpp>
#include <vector>

#include "CaptureStdout.h"
#include "ConsoleFunctions.h"
#include "EdgeEnds.h"
#include "EdgeWeightedGraph.h"
#include "KruskalMST.h"
#include "PrimMST.h"
#include "RandomGraphs.h"
#include "reference/ReferenceKruskal.h"
#include "reference/ReferencePrintMst.h"

namespace {

std::string printed(const std::vector<Edge>& edges) {
    CaptureStdout capture;
    print_mst(edges);
    return capture.text();
}

}  // namespace

TEST_CASE("Kruskal accepts the reference's edges in the reference's order") {
    // Weights 0 to 9 on up to 30 vertices: many equal weights, loops and parallel edges.
    for (const EdgeWeightedGraph& G : randomGraphs(2000, 30, 314)) {
        REQUIRE(ends(KruskalMST(G).edges()) == ends(referenceKruskal(G)));
    }
}

TEST_CASE("Spanning trees print exactly as the reference prints them") {
    for (const EdgeWeightedGraph& G : randomGraphs(500, 30, 271)) {
        const std::vector<Edge> kruskal = KruskalMST(G).edges();
        REQUIRE(printed(kruskal) == referencePrintMst(kruskal));
        const std::vector<Edge> prim = PrimMST(G, 0).edges();
        REQUIRE(printed(prim) == referencePrintMst(prim));
        // Any edge list, groups interleaved: every edge of the graph.
        const std::vector<Edge> all = G.edges();
        REQUIRE(printed(all) == referencePrintMst(all));
    }
    CHECK(printed({}) == "\n");
    CHECK(printed({Edge(3, 1, 0.5), Edge(0, 2, 1e20), Edge(3, 0, -2)}) ==
          "\n3 -> 1 [0.5]  -> 0 [-2] \n0 -> 2 [1e+20] \n");
}
