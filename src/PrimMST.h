// Minimum spanning tree by the lazy variant of Prim's algorithm: grow a tree
// from s, keep every edge leaving the tree in a min-queue and drop queued
// edges whose both ends have joined the tree meanwhile. On a disconnected
// graph the tree spans only the component of s. Time proportional to
// E log E, extra space E. A start vertex outside the graph gives an empty
// tree.
#pragma once

#include <vector>

#include "EdgeWeightedGraph.h"

class PrimMST {
public:
    PrimMST(const EdgeWeightedGraph& G, int s);

    // Adds v to the tree and queues its edges to vertices outside it.
    void visit(const EdgeWeightedGraph& G, int v);

    std::vector<Edge> edges() const;  // in the order they were accepted
    double weight() const;

private:
    std::vector<bool> marked;  // true once the vertex is in the tree
    std::vector<Edge> mst;     // accepted tree edges
    EdgePriorityQueue pq;      // edges with at least one end in the tree
};
