// Minimum spanning forest by Kruskal's algorithm: take the edges by
// ascending weight and accept each one that joins two different trees. Tree
// membership is a union-find forest (union by size, path halving). Every
// edge is examined. Time proportional to E log E for the queue, extra space
// V + E; gives V - k edges for k components. The search reports its steps
// to an observer at the event points of KruskalEvents; the plain
// constructor passes one that does nothing.
#pragma once

#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

#include "EdgeWeightedGraph.h"

// Event points of Kruskal's search; every default does nothing.
struct KruskalEvents {
    // e went into the queue; `position` is its place in G.edges().
    void edgeQueued(const Edge& /*e*/, std::size_t /*position*/) {}
    // e left the queue: kept (it joins two trees) or dropped (it would
    // close a cycle).
    void edgeTaken(const Edge& /*e*/, bool /*kept*/) {}
    // The queue once every edge is in it, and after each take.
    void queueChanged(const EdgePriorityQueue& /*pq*/) {}
};

class KruskalMST {
public:
    explicit KruskalMST(const EdgeWeightedGraph& G);
    template <typename Events>
    KruskalMST(const EdgeWeightedGraph& G, Events&& events);

    std::vector<Edge> edges() const;  // in order of acceptance, ascending weight
    double weight() const;

private:
    template <typename Events>
    void grow(const EdgeWeightedGraph& G, Events& events);
    int root(int v);

    std::vector<Edge> mst;      // accepted forest edges
    std::vector<int> parent;    // parent[v]: next vertex towards the root of v's tree; a root is its own
    std::vector<int> treeSize;  // vertices in the tree of a root
};

template <typename Events>
KruskalMST::KruskalMST(const EdgeWeightedGraph& G, Events&& events) {
    grow(G, events);
}

template <typename Events>
void KruskalMST::grow(const EdgeWeightedGraph& G, Events& events) {
    parent.resize(G.getV());
    treeSize.assign(G.getV(), 1);
    std::iota(parent.begin(), parent.end(), 0);

    // One push at a time: building the heap in one step would order equal
    // weights differently and so accept other edges among equally light ones.
    EdgePriorityQueue pq;
    const std::vector<Edge> all = G.edges();
    for (const Edge& edge : all) {
        pq.push(edge);
        events.edgeQueued(edge, static_cast<std::size_t>(&edge - all.data()));
    }
    events.queueChanged(pq);

    while (!pq.empty()) {
        const Edge edge = pq.top();
        pq.pop();
        const int v = edge.either();
        int a = root(v);
        int b = root(edge.other(v));
        events.edgeTaken(edge, a != b);
        events.queueChanged(pq);
        if (a == b) continue;  // would close a cycle
        mst.push_back(edge);
        if (treeSize[a] < treeSize[b]) std::swap(a, b);
        parent[b] = a;
        treeSize[a] += treeSize[b];
    }
}
