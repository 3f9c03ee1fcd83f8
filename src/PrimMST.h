// Minimum spanning tree by the lazy variant of Prim's algorithm: grow a tree
// from s, keep every edge leaving the tree in a min-queue and drop queued
// edges whose both ends have joined the tree meanwhile. On a disconnected
// graph the tree spans only the component of s. Time proportional to
// E log E, extra space E. A start vertex outside the graph gives an empty
// tree. The search reports its steps to an observer at the event points of
// PrimEvents; the plain constructor passes one that does nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "EdgeWeightedGraph.h"
#include "VertexRange.h"

// Event points of the lazy Prim search; every default does nothing.
struct PrimEvents {
    // v joined the tree; the edges it queues follow, each with its
    // position in the list of v.
    void vertexJoined(int /*v*/) {}
    void edgeQueued(const Edge& /*e*/, std::size_t /*position*/) {}
    // e left the queue: kept for the tree, or dropped with both ends in it.
    void edgeTaken(const Edge& /*e*/, bool /*kept*/) {}
    // The queue after a join or a take, for observers that show it.
    void queueChanged(const EdgePriorityQueue& /*pq*/) {}
};

class PrimMST {
public:
    PrimMST(const EdgeWeightedGraph& G, int s);
    template <typename Events>
    PrimMST(const EdgeWeightedGraph& G, int s, Events&& events);

    // Adds v to the tree and queues its edges to vertices outside it.
    void visit(const EdgeWeightedGraph& G, int v);

    std::vector<Edge> edges() const;  // in the order they were accepted
    double weight() const;

private:
    template <typename Events>
    void grow(const EdgeWeightedGraph& G, int s, Events& events);
    template <typename Events>
    void visit(const EdgeWeightedGraph& G, int v, Events& events);

    std::vector<bool> marked;  // true once the vertex is in the tree
    std::vector<Edge> mst;     // accepted tree edges
    EdgePriorityQueue pq;      // edges with at least one end in the tree
};

template <typename Events>
PrimMST::PrimMST(const EdgeWeightedGraph& G, int s, Events&& events) {
    grow(G, s, events);
}

template <typename Events>
void PrimMST::grow(const EdgeWeightedGraph& G, int s, Events& events) {
    marked.resize(G.getV(), false);
    if (!isVertexIn(s, G.getV())) return;

    visit(G, s, events);
    while (!pq.empty()) {
        const Edge e = pq.top();
        pq.pop();
        const int v = e.either();
        const int w = e.other(v);
        const bool kept = !(marked[v] && marked[w]);  // else stale: both ends joined since it was queued
        events.edgeTaken(e, kept);
        events.queueChanged(pq);
        if (!kept) continue;
        mst.push_back(e);
        if (!marked[v]) visit(G, v, events);
        if (!marked[w]) visit(G, w, events);
    }
}

template <typename Events>
void PrimMST::visit(const EdgeWeightedGraph& G, int v, Events& events) {
    marked[v] = true;
    events.vertexJoined(v);
    const std::vector<Edge>& edges = G.adjacent(v);
    for (const Edge& e : edges) {
        if (marked[e.other(v)]) continue;
        pq.push(e);
        events.edgeQueued(e, static_cast<std::size_t>(&e - edges.data()));
    }
    events.queueChanged(pq);
}
