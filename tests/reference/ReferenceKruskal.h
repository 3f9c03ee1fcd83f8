// The former Kruskal, kept as the oracle for the union-find one: one tree
// label per vertex, joining two trees relabels the smaller one.
#pragma once

#include <utility>
#include <vector>

#include "EdgeWeightedGraph.h"

inline std::vector<Edge> referenceKruskal(const EdgeWeightedGraph& G) {
    const int V = G.getV();
    std::vector<int> treeID(V);
    std::vector<Edge> mst;
    EdgePriorityQueue pq;
    for (const Edge& edge : G.edges()) pq.push(edge);
    std::vector<std::vector<int>> members(V);
    for (int i = 0; i < V; ++i) {
        treeID[i] = i;
        members[i] = {i};
    }
    while (!pq.empty()) {
        const Edge edge = pq.top();
        pq.pop();
        const int v = edge.either();
        const int w = edge.other(v);
        if (treeID[v] == treeID[w]) continue;
        mst.push_back(edge);
        int kept = treeID[v];
        int merged = treeID[w];
        if (members[kept].size() < members[merged].size()) std::swap(kept, merged);
        for (const int x : members[merged]) treeID[x] = kept;
        members[kept].insert(members[kept].end(), members[merged].begin(), members[merged].end());
        std::vector<int>().swap(members[merged]);
    }
    return mst;
}
