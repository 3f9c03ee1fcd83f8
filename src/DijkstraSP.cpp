#include "DijkstraSP.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <utility>

#include "KeyedQueueSearch.h"
#include "VertexRange.h"

namespace {

using ShortestPaths::isEdge;
using ShortestPaths::Search;
using ShortestPaths::treeHasCycle;
using ShortestPaths::unreachable;
const DirectedEdge noEdge = ShortestPaths::noEdge();

// Distances by a binary heap with lazy deletion. Time E log V. Every edge
// reachable from s is looked at, so a negative one is found: then nothing
// is returned, since this search is only right without them. The relaxation
// test is the keyed-queue search's, so the distances are the same to the
// last bit.
std::optional<std::vector<double>> heapDistances(const EdgeWeightedDigraph& G, int s) {
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> pq;
    std::vector<double> dist(G.getV(), unreachable);
    std::vector<bool> done(G.getV(), false);
    dist[s] = 0.0;
    pq.push({0.0, s});
    while (!pq.empty()) {
        const int v = pq.top().second;
        pq.pop();
        if (done[v]) continue;  // an older entry of a vertex taken out already
        done[v] = true;
        for (const DirectedEdge& e : G.adjacent(v)) {
            if (e.weight() < 0) return std::nullopt;
            const int w = e.to();
            if (dist[w] > dist[v] + e.weight()) {
                dist[w] = dist[v] + e.weight();
                pq.push({dist[w], w});
            }
        }
    }
    return dist;
}

}  // namespace

DijkstraSP::DijkstraSP() = default;

DijkstraSP::DijkstraSP(const EdgeWeightedDigraph& G, int s)
    : distToVect(G.getV(), unreachable), edgeTo(G.getV(), noEdge), tied(G.getV(), false) {
    if (!isVertexIn(s, G.getV())) return;
    source = s;

    std::optional<std::vector<double>> heap = heapDistances(G, s);
    if (!heap) {
        Search search;
        const long long bound = static_cast<long long>(G.getV()) * G.getE();
        if (!ShortestPaths::keyedQueueSearch(G, s, bound, search)) ShortestPaths::bellmanFord(G, s, search);
        distToVect = std::move(search.dist);
        edgeTo = std::move(search.edgeTo);
        // In exact arithmetic a finished search leaves a tree; rounding could
        // in principle leave a cycle, and pathTo must never walk one.
        negativeCycle = search.negativeCycle || treeHasCycle(edgeTo);
        return;
    }

    distToVect = std::move(*heap);
    // The tree edge into x: of its tight edges, the one from the closest
    // source, and of those the first in that source's list. The source and
    // loop edges never make a vertex strictly closer.
    bool anyTied = false;
    for (int v = 0; v < G.getV(); ++v) {
        if (distToVect[v] == unreachable) continue;
        for (const DirectedEdge& e : G.adjacent(v)) {
            const int x = e.to();
            if (x == v || x == s || distToVect[x] == unreachable) continue;
            if (distToVect[v] + e.weight() != distToVect[x]) continue;
            if (!isEdge(edgeTo[x]) || distToVect[v] < distToVect[edgeTo[x].from()]) {
                edgeTo[x] = e;
                tied[x] = false;
            } else if (distToVect[v] == distToVect[edgeTo[x].from()] && v != edgeTo[x].from()) {
                tied[x] = true;
                anyTied = true;
            }
        }
    }
    if (anyTied) graphForTies = G;
}

const std::vector<DirectedEdge>& DijkstraSP::keyedQueueTree() const {
    if (!tieTree) {
        Search search;
        ShortestPaths::keyedQueueSearch(*graphForTies, source, std::numeric_limits<long long>::max(), search);
        tieTree = std::move(search.edgeTo);
    }
    return *tieTree;
}

double DijkstraSP::distTo(int v) const {
    if (!isVertexIn(v, static_cast<int>(distToVect.size()))) return unreachable;
    return distToVect[v];
}

bool DijkstraSP::hasPathTo(int v) const { return distTo(v) != unreachable; }

bool DijkstraSP::hasNegativeCycle() const { return negativeCycle; }

std::vector<DirectedEdge> DijkstraSP::pathTo(int v) const {
    std::vector<DirectedEdge> path;
    if (negativeCycle || !isVertexIn(v, static_cast<int>(edgeTo.size()))) return path;
    // A tie on the way back hands the whole path to the keyed-queue tree.
    const std::vector<DirectedEdge>* tree = &edgeTo;
    for (int x = v; isEdge(edgeTo[x]); x = edgeTo[x].from()) {
        if (tied[x]) {
            tree = &keyedQueueTree();
            break;
        }
    }
    for (int x = v; isEdge((*tree)[x]); x = (*tree)[x].from()) path.push_back((*tree)[x]);
    std::reverse(path.begin(), path.end());
    return path;
}
