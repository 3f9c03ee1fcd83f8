/*
 * Runs the search with an observer that ignores its steps; the results are read from the accepted
 * edges.
 */
#include "PrimMST.h"

PrimMST::PrimMST(const EdgeWeightedGraph& G, int s) {
    PrimEvents none;
    grow(G, s, none);
}

// v must be a vertex of the constructor's graph, as `marked` is sized to that. Accepted edges stay
// unchanged.
void PrimMST::visit(const EdgeWeightedGraph& G, int v) {
    PrimEvents none;
    visit(G, v, none);
}

std::vector<Edge> PrimMST::edges() const { return mst; }

double PrimMST::weight() const {
    double gew = 0.0;
    for (const Edge& e : mst) gew += e.weight();
    return gew;
}
