#include "KruskalMST.h"

#include <utility>

KruskalMST::KruskalMST(EdgeWeightedGraph G) {
    const int V = G.getV();
    treeID.resize(V);

    EdgePriorityQueue pq;
    const std::vector<Edge> e = G.edges();
    for (const Edge& edge : e) pq.push(edge);

    // members[label]: the vertices that carry it. Relabelling the smaller of
    // two joined trees moves each vertex at most log V times.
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
        if (treeID[v] == treeID[w]) continue;  // would close a cycle
        mst.push_back(edge);
        int kept = treeID[v];
        int merged = treeID[w];
        if (members[kept].size() < members[merged].size()) std::swap(kept, merged);
        for (const int x : members[merged]) treeID[x] = kept;
        members[kept].insert(members[kept].end(), members[merged].begin(), members[merged].end());
        std::vector<int>().swap(members[merged]);
    }
}

std::vector<Edge> KruskalMST::edges() const { return mst; }

double KruskalMST::weight() const {
    double gew = 0.0;
    for (const Edge& e : mst) gew += e.weight();
    return gew;
}
