// What the shortest-path searches share: their event points, their result,
// the relaxation step, and the check of the tree edges for cycles, whose
// weight is summed exactly (ExactSum.h). KeyedQueueSearch.h runs the keyed
// queue's search, BellmanFordRounds.h the rounds it gives way to.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "ExactSum.h"

namespace ShortestPaths {

constexpr double unreachable = std::numeric_limits<double>::max();

inline const DirectedEdge noEdge() { return DirectedEdge(-1, -1, 0.0); }
inline bool isEdge(const DirectedEdge& e) { return e.from() >= 0; }

// Event points of both searches; every default does nothing. Edges come
// with their position in the list of e.from().
struct NoSearchEvents {
    // v left the queue (or a Bellman-Ford round) at distance dist.
    void vertexTaken(int /*v*/, double /*dist*/) {}
    // e made e.to() strictly closer: from `before` to `after`. `queued`
    // tells whether e.to() was queued anew (else its entry was re-keyed, or
    // it was queued for the next round already).
    void edgeRelaxed(const DirectedEdge& /*e*/, std::size_t /*position*/, double /*before*/, double /*after*/,
                     bool /*queued*/) {}
    // e did not make e.to() closer.
    void edgeNotRelaxed(const DirectedEdge& /*e*/, std::size_t /*position*/) {}
    // The keyed queue after a change, for observers that show it.
    template <typename Queue>
    void queueChanged(const Queue& /*pq*/) {}
    // The tree edges closed a negative cycle: the edges into `cycle`'s
    // vertices, given against the edges' direction (x, the tail of x's edge, ...).
    void negativeCycleFound(const std::vector<int>& /*cycle*/) {}
    // The tree edges closed `cycle` (as above), whose weight is not below 0,
    // or Bellman-Ford went on past round V without a negative cycle among them
    // (`cycle` empty): rounding did it; exactBellmanFord follows.
    void cycleNotNegative(const std::vector<int>& /*cycle*/) {}
    // In exactBellmanFord's rounds: e compared d[e.from()] + e's weight,
    // `through`, with d[e.to()], and `relaxed` tells whether it was less (then
    // `queued` as in edgeRelaxed). Distances then are exact, so no double
    // comes with the event.
    void exactEdge(const DirectedEdge& /*e*/, std::size_t /*position*/, const ExactNumber& /*through*/,
                   bool /*relaxed*/, bool /*queued*/) {}
    // The keyed-queue search gave up after `relaxations` successful ones, at
    // least `bound`; Bellman-Ford follows.
    void boundReached(long long /*relaxations*/, long long /*bound*/) {}
    // A Bellman-Ford round begins with these vertices.
    void roundStarted(int /*round*/, const std::vector<int>& /*vertices*/) {}
};

struct Search {
    std::vector<double> dist;
    std::vector<DirectedEdge> edgeTo;
    bool negativeCycle = false;  // the tree edges close a cycle of exact weight below 0
    bool roundingCycle = false;  // they closed one that is not negative: only exact rounds go on
};

// Every vertex unreached but s, no tree edge, no cycle found.
inline void startSearch(Search& search, int V, int s) {
    search.dist.assign(V, unreachable);
    search.edgeTo.assign(V, noEdge());
    search.negativeCycle = false;
    search.roundingCycle = false;
    search.dist[s] = 0.0;
}

// The relaxation step of both searches: when e makes e.to() strictly
// closer, e becomes its tree edge and `before` its former distance.
inline bool relax(const DirectedEdge& e, Search& search, double& before) {
    const int w = e.to();
    const double through = search.dist[e.from()] + e.weight();
    if (!(search.dist[w] > through)) return false;
    before = search.dist[w];
    search.dist[w] = through;
    search.edgeTo[w] = e;
    return true;
}

// The cycles the tree edges close, each as its vertices against the edges'
// direction, in the order a walk back from vertex 0, 1, ... meets them. Each
// vertex has at most one tree edge entering it, so walking back along
// from() ends at a vertex without one, at a walk seen before, or in a cycle
// of this walk. Time V.
inline std::vector<std::vector<int>> treeCycles(const std::vector<DirectedEdge>& edgeTo) {
    enum class State { unseen, onWalk, done };
    std::vector<State> state(edgeTo.size(), State::unseen);
    std::vector<std::vector<int>> cycles;
    std::vector<int> walk;
    for (int start = 0; start < static_cast<int>(edgeTo.size()); ++start) {
        walk.clear();
        int x = start;
        while (state[x] == State::unseen) {
            state[x] = State::onWalk;
            walk.push_back(x);
            if (!isEdge(edgeTo[x])) break;
            x = edgeTo[x].from();
        }
        if (state[x] == State::onWalk && isEdge(edgeTo[x])) {
            cycles.emplace_back(std::find(walk.begin(), walk.end(), x), walk.end());
        }
        for (const int y : walk) state[y] = State::done;
    }
    return cycles;
}

inline bool treeHasCycle(const std::vector<DirectedEdge>& edgeTo) { return !treeCycles(edgeTo).empty(); }

// Whether the tree edges into `cycle`'s vertices weigh less than 0, summed exactly.
inline bool isNegativeCycle(const std::vector<DirectedEdge>& edgeTo, const std::vector<int>& cycle) {
    std::vector<double> weights;
    for (const int x : cycle) weights.push_back(edgeTo[x].weight());
    return ExactNumber::sumOf(weights).isNegative();
}

// The verdict on the tree's cycles: true for a negative one, told to
// `events` and noted in `search`; false for none. A cycle that is not
// negative is told too and noted as a rounding cycle.
template <typename Events>
bool judgeTreeCycles(Search& search, Events& events) {
    const std::vector<std::vector<int>> cycles = treeCycles(search.edgeTo);
    for (const std::vector<int>& cycle : cycles) {
        if (!isNegativeCycle(search.edgeTo, cycle)) continue;
        search.negativeCycle = true;
        events.negativeCycleFound(cycle);
        return true;
    }
    if (!cycles.empty()) {
        search.roundingCycle = true;
        events.cycleNotNegative(cycles.front());
    }
    return false;
}

}  // namespace ShortestPaths
