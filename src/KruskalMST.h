// Minimum spanning forest by Kruskal's algorithm: take the edges by
// ascending weight and accept each one that joins two different trees. Tree
// membership is one label per vertex; joining two trees relabels the
// smaller one. Every edge is examined. Time proportional to E log E for the
// queue plus V log V for the relabelling; gives V - k edges for k
// components.
#pragma once

#include <vector>

#include "EdgeWeightedGraph.h"

class KruskalMST {
public:
    explicit KruskalMST(EdgeWeightedGraph G);

    std::vector<Edge> edges() const;  // in order of acceptance, ascending weight
    double weight() const;

private:
    std::vector<Edge> mst;    // accepted forest edges
    std::vector<int> treeID;  // equal labels exactly for vertices of one tree
};
