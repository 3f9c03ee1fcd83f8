#include "DijkstraSP.h"

#include <algorithm>
#include <limits>

#include "VertexRange.h"

namespace {

constexpr double unreachable = std::numeric_limits<double>::max();

}  // namespace

DijkstraSP::DijkstraSP() = default;

DijkstraSP::DijkstraSP(EdgeWeightedDigraph G, int s) : distToVect(G.getV(), unreachable) {
    if (!isVertexIn(s, G.getV())) return;

    distToVect[s] = 0.0;
    pq.push(s, 0.0);
    while (!pq.empty() && !negativeCycle) {
        const int v = pq.top().value;
        pq.pop();
        relax(G, v);
    }
    // In exact arithmetic a finished search leaves a tree; rounding could in
    // principle leave a cycle, and pathTo must never walk one.
    if (!negativeCycle) negativeCycle = treeHasCycle();
}

void DijkstraSP::relax(const EdgeWeightedDigraph& G, int v) {
    for (const DirectedEdge& e : G[v]) {
        const int w = e.to();
        if (distToVect[w] > distToVect[v] + e.weight()) {
            distToVect[w] = distToVect[v] + e.weight();
            edgeTo[w] = e;
            if (pq.contains(w)) {
                pq.change(w, distToVect[w]);
            } else {
                pq.push(w, distToVect[w]);
            }
            // The check costs V log V, so running it once per V relaxations
            // adds log V per relaxation.
            if (++relaxations == G.getV()) {
                relaxations = 0;
                if (treeHasCycle()) {
                    negativeCycle = true;
                    return;
                }
            }
        }
    }
}

bool DijkstraSP::treeHasCycle() const {
    // Each vertex has at most one tree edge entering it, so walking back along
    // from() ends at a vertex without one, at a walk checked before, or in a
    // cycle of this walk.
    enum class State { unseen, onWalk, done };
    std::vector<State> state(distToVect.size(), State::unseen);
    for (const auto& entry : edgeTo) {
        std::vector<int> walk;
        for (int x = entry.first; state[x] != State::done;) {
            if (state[x] == State::onWalk) return true;
            state[x] = State::onWalk;
            walk.push_back(x);
            const auto parent = edgeTo.find(x);
            if (parent == edgeTo.end()) break;
            x = parent->second.from();
        }
        for (int x : walk) state[x] = State::done;
    }
    return false;
}

double DijkstraSP::distTo(int v) const {
    if (!isVertexIn(v, static_cast<int>(distToVect.size()))) return unreachable;
    return distToVect[v];
}

bool DijkstraSP::hasPathTo(int v) const { return distTo(v) != unreachable; }

bool DijkstraSP::hasNegativeCycle() const { return negativeCycle; }

std::vector<DirectedEdge> DijkstraSP::pathTo(int v) const {
    std::vector<DirectedEdge> path;
    if (negativeCycle) return path;
    for (auto entry = edgeTo.find(v); entry != edgeTo.end(); entry = edgeTo.find(entry->second.from())) {
        path.push_back(entry->second);
    }
    std::reverse(path.begin(), path.end());
    return path;
}
