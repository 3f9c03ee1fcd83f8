/*
 * Runs the search with an observer that ignores its steps, then answers from the accepted edges.
 */
#include "KruskalMST.h"

KruskalMST::KruskalMST(const EdgeWeightedGraph& G) {
    KruskalEvents none;
    grow(G, none);
}

int KruskalMST::root(int v) {
    while (parent[v] != v) {
        // Halving on the chain 3, 2, 1, 0 with root 0: 3 is hung under 1, then 1 under 0, so the
        // next walk from 3 is shorter.
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

std::vector<Edge> KruskalMST::edges() const { return mst; }

double KruskalMST::weight() const {
    double gew = 0.0;
    for (const Edge& e : mst) gew += e.weight();
    return gew;
}
