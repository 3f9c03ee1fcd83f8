#include "KruskalMST.h"

KruskalMST::KruskalMST(EdgeWeightedGraph G) {
    const int V = G.getV();
    treeID.resize(V);

    EdgePriorityQueue pq;
    const std::vector<Edge> e = G.edges();
    for (const Edge& edge : e) pq.push(edge);

    for (int i = 0; i < V; ++i) treeID[i] = i;

    while (!pq.empty()) {
        const Edge edge = pq.top();
        pq.pop();
        const int v = edge.either();
        const int w = edge.other(v);
        if (treeID[v] == treeID[w]) continue;  // would close a cycle
        mst.push_back(edge);
        const int treeID_w = treeID[w];
        for (int i = 0; i < V; ++i) {
            if (treeID[i] == treeID_w) treeID[i] = treeID[v];
        }
    }
}

std::vector<Edge> KruskalMST::edges() const { return mst; }

double KruskalMST::weight() const {
    double gew = 0.0;
    for (const Edge& e : mst) gew += e.weight();
    return gew;
}
