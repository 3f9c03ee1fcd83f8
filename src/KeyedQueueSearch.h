// The keyed-queue shortest-path search that defines DijkstraSP's result, and
// how it gives way to the Bellman-Ford rounds past its bound
// (BellmanFordRounds.h). Both report what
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
// Rounding can make the tree edges close a cycle that is not negative (a
// cycle of weight 0 whose sum rounds below 0), and keep Bellman-Ford's
// distances falling past round V. So a cycle is called negative only when
// its weight, summed exactly (ExactSum.h), is below 0; otherwise the search
// goes on with exactBellmanFord, the same rounds on exact sums, where
// rounding decides nothing. Its distances are given as the nearest doubles.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "BellmanFordRounds.h"
#include "DistinctKeyQueue.h"
#include "EdgeWeightedDigraph.h"
#include "PriorityQueue.h"
#include "SearchEvents.h"
#include "TieOrderQueue.h"

namespace ShortestPaths {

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

// Returns false when it gave up: after limits.maxRelaxations successful
// relaxations, or at a cycle of the tree edges that is not negative
// (search.roundingCycle).
template <typename Queue, typename Events = NoSearchEvents>
bool keyedQueueSearch(const EdgeWeightedDigraph& G, int s, const SearchLimits& limits, Search& search,
                      Events&& events = Events()) {
    const int V = G.getV();
    startSearch(search, V, s);
    Queue pq;
    std::vector<bool> queued(V, false);  // pq holds an entry of the vertex (never more than one)
    long long relaxations = 0;
    int sinceCycleCheck = 0;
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
