#include "DijkstraSP.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "KeyedQueueSearch.h"
#include "TieOrderQueue.h"
#include "VertexRange.h"

namespace {

using ShortestPaths::isEdge;
using ShortestPaths::Search;
using ShortestPaths::unreachable;
const DirectedEdge noEdge = ShortestPaths::noEdge();

// How often the progress is told: rarely enough to cost nothing.
constexpr long long progressEvery = 1 << 12;

// Counts the vertices the searches take out, for the progress display, and
// notes which ones were taken out.
struct ProgressEvents : ShortestPaths::NoSearchEvents {
    const DijkstraSP::Progress& progress;
    std::vector<bool>* taken;  // per vertex; null when nobody asks
    long long count = 0;
    ProgressEvents(const DijkstraSP::Progress& progress, std::vector<bool>* taken) : progress(progress), taken(taken) {}
    void vertexTaken(int v, double /*dist*/) {
        if (taken) (*taken)[v] = true;
        if (++count % progressEvery == 0 && progress) progress(count);
    }
};

struct HeapResult {
    std::vector<double> dist;
    std::vector<int> order;  // order[v]: how many vertices were taken out before v
};

// Distances by a binary heap with lazy deletion, right only without
// negative weights. Time E log V. The relaxation test is the keyed-queue
// search's, so the distances are the same to the last bit.
HeapResult heapDistances(const EdgeWeightedDigraph& G, int s) {
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> pq;
    HeapResult result{std::vector<double>(G.getV(), unreachable), std::vector<int>(G.getV(), -1)};
    std::vector<double>& dist = result.dist;
    int taken = 0;
    dist[s] = 0.0;
    pq.push({0.0, s});
    while (!pq.empty()) {
        const int v = pq.top().second;
        pq.pop();
        if (result.order[v] >= 0) continue;  // an older entry of a vertex taken out already
        result.order[v] = taken++;
        for (const DirectedEdge& e : G.adjacent(v)) {
            const int w = e.to();
            if (dist[w] > dist[v] + e.weight()) {
                dist[w] = dist[v] + e.weight();
                pq.push({dist[w], w});
            }
        }
    }
    return result;
}

}  // namespace

DijkstraSP::DijkstraSP() = default;

DijkstraSP::DijkstraSP(const EdgeWeightedDigraph& G, int s) : DijkstraSP(G, s, -1) {}

DijkstraSP::DijkstraSP(const EdgeWeightedDigraph& G, int s, int target, const Progress& progress)
    : distToVect(G.getV(), unreachable), edgeTo(G.getV(), noEdge) {
    if (!isVertexIn(s, G.getV())) return;

    const bool everyTarget = !isVertexIn(target, G.getV());
    const ShortestPaths::RunPlan plan = ShortestPaths::planRun(G, s, everyTarget ? -1 : target);
    if (plan.negativeReachable) {
        Search search;
        ShortestPaths::menuSearch<Utils::PriorityQueue<int>>(G, s, plan, search, ProgressEvents(progress, nullptr));
        distToVect = std::move(search.dist);
        edgeTo = std::move(search.edgeTo);
        negativeCycle = search.negativeCycle;
        return;
    }

    HeapResult heap = heapDistances(G, s);
    distToVect = std::move(heap.dist);
    const std::vector<int>& order = heap.order;
    // The tree edge into x: of its tight edges, the one from the closest
    // source, and of those the first in that source's list. The source and
    // loop edges never make a vertex strictly closer. A tied x, until the
    // keyed queue settles it, keeps the edge from the tied source the heap
    // took out first: that one was out before x, so the edges form a tree
    // even where zero weights tie a vertex with its own successors.
    std::vector<bool> tied(G.getV(), false);  // two closest tight sources: the queue layout decides edgeTo[x]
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
                if (order[v] < order[edgeTo[x].from()]) edgeTo[x] = e;
            }
        }
    }
    if (!anyTied) return;

    bool tieOnPath = everyTarget;
    for (int x = target; !tieOnPath && isEdge(edgeTo[x]); x = edgeTo[x].from()) tieOnPath = tied[x];
    if (!tieOnPath) return;
    // The keyed-queue search until the target leaves its queue. Without
    // negative weights a vertex taken out is never made closer again, so
    // its tree edge, and those of the path to it, are final; the other
    // vertices keep their tight edge, the keyed queue's unless they are
    // tied. The queue copy with the same heap layout costs less per step.
    Search search;
    std::vector<bool> taken(G.getV(), false);
    ShortestPaths::menuSearch<TieOrderQueue>(G, s, plan, search, ProgressEvents(progress, &taken));
    for (int v = 0; v < G.getV(); ++v) {
        if (taken[v]) edgeTo[v] = search.edgeTo[v];
    }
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
    for (int x = v; isEdge(edgeTo[x]); x = edgeTo[x].from()) path.push_back(edgeTo[x]);
    std::reverse(path.begin(), path.end());
    return path;
}
