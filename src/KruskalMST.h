// Minimum spanning forest by Kruskal's algorithm: take the edges by
// ascending weight and accept each one that joins two different trees. Tree
// membership is a union-find forest (union by size, path halving). Every
// edge is examined. Time proportional to E log E for the queue, extra space
// V + E; gives V - k edges for k components.
#pragma once

#include <vector>

#include "EdgeWeightedGraph.h"

class KruskalMST {
public:
    explicit KruskalMST(const EdgeWeightedGraph& G);

    std::vector<Edge> edges() const;  // in order of acceptance, ascending weight
    double weight() const;

private:
    int root(int v);

    std::vector<Edge> mst;      // accepted forest edges
    std::vector<int> parent;    // parent[v]: next vertex towards the root of v's tree; a root is its own
    std::vector<int> treeSize;  // vertices in the tree of a root
};
