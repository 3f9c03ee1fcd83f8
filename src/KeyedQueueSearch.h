// The keyed-queue shortest-path search that defines DijkstraSP's result, and
// the Bellman-Ford rounds it gives way to past its bound. Both report what
// they do to an observer at a few event points (as the Boost Graph Library's
// visitors do); NoSearchEvents does nothing, so the plain search pays for
// none of them. planRun decides how a run goes and menuSearch runs it, for
// DijkstraSP and the trace alike.
//
// keyedQueueSearch: vertices leave a keyed min-queue (decrease-key through
// change) in order of distance; a vertex whose distance improves after it
// was taken out is queued again; an edge becomes the tree edge into w only
// when it makes w strictly closer. The queue is Utils::PriorityQueue<int>
// (PriorityQueue.h) or TieOrderQueue (TieOrderQueue.h), which keeps the
// same heap layout at a lower cost per step; both yield equal keys in the
// same order. A vertex is queued only when it is not queued already, so one
// flag per vertex answers what the queue's contains would find by a scan.
// Time up to E * V per pass over the queue with non-negative weights (each
// change rebuilds the queue); with negative weights it may queue vertices
// again and again, so it can give up after a number of successful
// relaxations, and watch for a negative cycle among the tree edges.
//
// bellmanFord: rounds, each relaxing the edges of the vertices improved in
// the round before. Without a reachable negative cycle it ends within V - 1
// rounds; a vertex still improved in round V proves one. Time V * E.
//
// Rounding can make the tree edges close a cycle that is not negative (a
// cycle of weight 0 whose sum rounds below 0), and keep Bellman-Ford's
// distances falling past round V. So a cycle is called negative only when
// its weight, summed exactly (ExactSum.h), is below 0; otherwise the search
// goes on with exactBellmanFord, the same rounds on exact sums, where
// rounding decides nothing. Its distances are given as the nearest doubles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "DistinctKeyQueue.h"
#include "EdgeWeightedDigraph.h"
#include "ExactSum.h"
#include "PriorityQueue.h"
#include "TieOrderQueue.h"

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

// How the menu's shortest-path search runs from s, decided once for the menu
// and the trace.
struct RunPlan {
    bool negativeReachable = false;  // an edge of negative weight can be reached from s
    // Successful relaxations after which the keyed-queue search gives way to
    // Bellman-Ford (checked before each vertex is taken out, so the count
    // may pass it by the rest of one vertex's edges).
    long long bound = std::numeric_limits<long long>::max();
    int stop = -1;  // the search ends once this vertex left the queue; -1: it runs to the end
};

// How far keyedQueueSearch goes.
struct SearchLimits {
    long long maxRelaxations = std::numeric_limits<long long>::max();  // give up after this many successful ones
    bool checkCycles = false;  // look for a cycle of tree edges now and then (only negative weights close one)
    int target = -1;           // stop once this vertex left the queue; -1 for none
};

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

// Whether an edge of negative weight can be reached from s. Time V + E.
inline bool reachesNegativeEdge(const EdgeWeightedDigraph& G, int s) {
    std::vector<bool> seen(G.getV(), false);
    std::vector<int> open{s};
    seen[s] = true;
    while (!open.empty()) {
        const int v = open.back();
        open.pop_back();
        for (const DirectedEdge& e : G.adjacent(v)) {
            if (e.weight() < 0) return true;
            if (!seen[e.to()]) {
                seen[e.to()] = true;
                open.push_back(e.to());
            }
        }
    }
    return false;
}

inline int topValue(const Utils::PriorityQueue<int>& pq) { return pq.top().value; }
inline int topValue(const TieOrderQueue& pq) { return pq.topValue(); }
inline int topValue(const DistinctKeyQueue& pq) { return pq.topValue(); }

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

// Returns false when it gave up: after limits.maxRelaxations successful
// relaxations, or at a cycle of the tree edges that is not negative
// (search.roundingCycle).
template <typename Queue, typename Events = NoSearchEvents>
bool keyedQueueSearch(const EdgeWeightedDigraph& G, int s, const SearchLimits& limits, Search& search,
                      Events&& events = Events()) {
    const int V = G.getV();
    search.dist.assign(V, unreachable);
    search.edgeTo.assign(V, noEdge());
    search.negativeCycle = false;
    search.roundingCycle = false;
    Queue pq;
    std::vector<bool> queued(V, false);  // pq holds an entry of the vertex (never more than one)
    long long relaxations = 0;
    int sinceCycleCheck = 0;
    search.dist[s] = 0.0;
    pq.push(s, 0.0);
    queued[s] = true;
    events.queueChanged(pq);
    while (!pq.empty()) {
        if (relaxations >= limits.maxRelaxations) {
            events.boundReached(relaxations, limits.maxRelaxations);
            return false;
        }
        const int v = topValue(pq);
        pq.pop();
        queued[v] = false;
        events.vertexTaken(v, search.dist[v]);
        events.queueChanged(pq);
        if (v == limits.target) return true;
        const std::vector<DirectedEdge>& edges = G.adjacent(v);
        for (std::size_t position = 0; position < edges.size(); ++position) {
            const DirectedEdge& e = edges[position];
            double before = 0.0;
            if (!relax(e, search, before)) {
                events.edgeNotRelaxed(e, position);
                continue;
            }
            const int w = e.to();
            const bool queuedAnew = !queued[w];
            if (queuedAnew) {
                pq.push(w, search.dist[w]);
                queued[w] = true;
            } else {
                pq.change(w, search.dist[w]);
            }
            events.edgeRelaxed(e, position, before, search.dist[w], queuedAnew);
            events.queueChanged(pq);
            ++relaxations;
            // The check costs time V, so running it once per V relaxations
            // adds a constant per relaxation.
            if (limits.checkCycles && ++sinceCycleCheck == V) {
                sinceCycleCheck = 0;
                if (judgeTreeCycles(search, events)) return true;
                if (search.roundingCycle) return false;
            }
        }
    }
    return true;
}

// Returns false when it went on past round V without a negative cycle among
// the tree edges (search.roundingCycle): rounding kept it going.
template <typename Events = NoSearchEvents>
bool bellmanFord(const EdgeWeightedDigraph& G, int s, Search& search, Events&& events = Events()) {
    const int V = G.getV();
    search.dist.assign(V, unreachable);
    search.edgeTo.assign(V, noEdge());
    search.negativeCycle = false;
    search.roundingCycle = false;
    std::vector<bool> improved(V, false);  // queued for the next round
    std::vector<int> round{s};
    std::vector<int> next;
    search.dist[s] = 0.0;
    for (int rounds = 0; !round.empty(); ++rounds) {
        if (rounds == V) {
            if (judgeTreeCycles(search, events)) return true;
            if (!search.roundingCycle) {
                search.roundingCycle = true;
                events.cycleNotNegative({});
            }
            return false;
        }
        events.roundStarted(rounds + 1, round);
        next.clear();
        for (const int v : round) improved[v] = false;
        for (const int v : round) {
            events.vertexTaken(v, search.dist[v]);
            const std::vector<DirectedEdge>& edges = G.adjacent(v);
            for (std::size_t position = 0; position < edges.size(); ++position) {
                const DirectedEdge& e = edges[position];
                double before = 0.0;
                if (!relax(e, search, before)) {
                    events.edgeNotRelaxed(e, position);
                    continue;
                }
                const int w = e.to();
                const bool queued = !improved[w];
                if (queued) {
                    improved[w] = true;
                    next.push_back(w);
                }
                events.edgeRelaxed(e, position, before, search.dist[w], queued);
            }
        }
        std::swap(round, next);
    }
    return true;
}

// Bellman-Ford's rounds as above on exact sums: a vertex still improved in
// round V proves a negative cycle, and the tree edges then close one (in
// exact arithmetic a vertex below every simple path's weight lies on no
// tree path). search.dist gets the nearest doubles. Time V * E times the
// sums' words.
template <typename Events = NoSearchEvents>
void exactBellmanFord(const EdgeWeightedDigraph& G, int s, Search& search, Events&& events = Events()) {
    const int V = G.getV();
    std::vector<double> weights;
    for (int v = 0; v < V; ++v) {
        for (const DirectedEdge& e : G.adjacent(v)) weights.push_back(e.weight());
    }
    // A round's distances are sums along walks of up to V edges per round.
    const ExactScale scale = ExactScale::of(weights, static_cast<long long>(V) * (V + 1) + 1);
    std::vector<ExactNumber> dist(V, ExactNumber(0.0, scale));
    std::vector<bool> reached(V, false);
    search.dist.assign(V, unreachable);
    search.edgeTo.assign(V, noEdge());
    search.negativeCycle = false;
    search.roundingCycle = false;
    std::vector<bool> improved(V, false);
    std::vector<int> round{s};
    std::vector<int> next;
    search.dist[s] = 0.0;
    reached[s] = true;
    for (int rounds = 0; !round.empty(); ++rounds) {
        if (rounds == V) {
            search.negativeCycle = true;
            const std::vector<std::vector<int>> cycles = treeCycles(search.edgeTo);
            events.negativeCycleFound(cycles.empty() ? std::vector<int>() : cycles.front());
            return;
        }
        events.roundStarted(rounds + 1, round);
        next.clear();
        for (const int v : round) improved[v] = false;
        for (const int v : round) {
            events.vertexTaken(v, search.dist[v]);
            const std::vector<DirectedEdge>& edges = G.adjacent(v);
            for (std::size_t position = 0; position < edges.size(); ++position) {
                const DirectedEdge& e = edges[position];
                const int w = e.to();
                const ExactNumber through = dist[v] + ExactNumber(e.weight(), scale);
                const bool relaxed = !reached[w] || through < dist[w];
                const bool queued = relaxed && !improved[w];
                if (relaxed) {
                    dist[w] = through;
                    reached[w] = true;
                    search.dist[w] = through.nearest();
                    search.edgeTo[w] = e;
                }
                if (queued) {
                    improved[w] = true;
                    next.push_back(w);
                }
                events.exactEdge(e, position, through, relaxed, queued);
            }
        }
        std::swap(round, next);
    }
}

// Decides how the menu's search runs from s to target (-1: every vertex).
// Time V + E.
inline RunPlan planRun(const EdgeWeightedDigraph& G, int s, int target) {
    RunPlan plan;
    plan.negativeReachable = reachesNegativeEdge(G, s);
    if (plan.negativeReachable) {
        plan.bound = static_cast<long long>(G.getV()) * G.getE();
    } else {
        plan.stop = target;
    }
    return plan;
}

// The search that defines the menu's shortest paths, as `plan` says. With a
// negative edge reachable from s: the keyed-queue search, bounded and
// watching for negative cycles, and past the bound Bellman-Ford's rounds
// from scratch; where rounding closed a cycle that is not negative, the
// exact rounds from scratch. Without: the keyed-queue search unbounded,
// until plan.stop leaves the queue; a vertex taken out is then final.
template <typename Queue, typename Events = NoSearchEvents>
void menuSearch(const EdgeWeightedDigraph& G, int s, const RunPlan& plan, Search& search, Events&& events = Events()) {
    SearchLimits limits;
    limits.maxRelaxations = plan.bound;
    limits.checkCycles = plan.negativeReachable;
    limits.target = plan.stop;
    bool finished = keyedQueueSearch<Queue>(G, s, limits, search, events);
    if (!finished && !search.roundingCycle) finished = bellmanFord(G, s, search, events);
    // The cycle check runs now and then only: a finished search may still
    // hold a cycle, and a path must never walk one.
    if (finished && plan.negativeReachable && !search.negativeCycle) judgeTreeCycles(search, events);
    if (search.roundingCycle) exactBellmanFord(G, s, search, events);
}

}  // namespace ShortestPaths
