#include "PrimMST.h"

#include "VertexRange.h"

PrimMST::PrimMST(const EdgeWeightedGraph& G, int s) {
    marked.resize(G.getV(), false);
    if (!isVertexIn(s, G.getV())) return;

    visit(G, s);
    while (!pq.empty()) {
        const Edge e = pq.top();
        pq.pop();
        const int v = e.either();
        const int w = e.other(v);
        if (marked[v] && marked[w]) continue;  // stale: both ends joined since it was queued
        mst.push_back(e);
        if (!marked[v]) visit(G, v);
        if (!marked[w]) visit(G, w);
    }
}

void PrimMST::visit(const EdgeWeightedGraph& G, int v) {
    marked[v] = true;
    for (const Edge& e : G.adjacent(v)) {
        if (!marked[e.other(v)]) pq.push(e);
    }
}

std::vector<Edge> PrimMST::edges() const { return mst; }

double PrimMST::weight() const {
    double gew = 0.0;
    for (const Edge& e : mst) gew += e.weight();
    return gew;
}
