#include "KruskalMST.h"

#include <numeric>
#include <utility>

KruskalMST::KruskalMST(const EdgeWeightedGraph& G) : parent(G.getV()), treeSize(G.getV(), 1) {
    std::iota(parent.begin(), parent.end(), 0);

    // One push at a time: building the heap in one step would order equal
    // weights differently and so accept other edges among equally light ones.
    EdgePriorityQueue pq;
    for (const Edge& edge : G.edges()) pq.push(edge);

    while (!pq.empty()) {
        const Edge edge = pq.top();
        pq.pop();
        const int v = edge.either();
        int a = root(v);
        int b = root(edge.other(v));
        if (a == b) continue;  // would close a cycle
        mst.push_back(edge);
        if (treeSize[a] < treeSize[b]) std::swap(a, b);
        parent[b] = a;
        treeSize[a] += treeSize[b];
    }
}

int KruskalMST::root(int v) {
    while (parent[v] != v) {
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
