// The keyed-queue shortest-path search that defines DijkstraSP's result, and
// the Bellman-Ford rounds it gives way to past its bound. Both report what
// they do to an observer at a few event points (as the Boost Graph Library's
// visitors do); NoSearchEvents does nothing, so the plain search pays for
// none of them. menuSearch decides which of them runs, for DijkstraSP and
// the trace alike.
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
#pragma once

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "DistinctKeyQueue.h"
#include "EdgeWeightedDigraph.h"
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
    // The tree edges closed a cycle: a negative one.
    void negativeCycleFound() {}
    // The keyed-queue search gave up after its bound; Bellman-Ford follows.
    void boundReached(long long /*relaxations*/) {}
    // A Bellman-Ford round begins with these vertices.
    void roundStarted(int /*round*/, const std::vector<int>& /*vertices*/) {}
};

struct Search {
    std::vector<double> dist;
    std::vector<DirectedEdge> edgeTo;
    bool negativeCycle = false;
};

// How far keyedQueueSearch goes.
struct SearchLimits {
    long long maxRelaxations = std::numeric_limits<long long>::max();  // give up after this many successful ones
    bool checkCycles = false;  // look for a cycle of tree edges now and then (only negative weights close one)
    int target = -1;           // stop once this vertex left the queue; -1 for none
};

// Whether the tree edges close a cycle. Each vertex has at most one tree
// edge entering it, so walking back along from() ends at a vertex without
// one, at a walk checked before, or in a cycle of this walk. Time V.
inline bool treeHasCycle(const std::vector<DirectedEdge>& edgeTo) {
    enum class State { unseen, onWalk, done };
    std::vector<State> state(edgeTo.size(), State::unseen);
    std::vector<int> walk;
    for (int start = 0; start < static_cast<int>(edgeTo.size()); ++start) {
        walk.clear();
        for (int x = start; state[x] != State::done;) {
            if (state[x] == State::onWalk) return true;
            state[x] = State::onWalk;
            walk.push_back(x);
            if (!isEdge(edgeTo[x])) break;
            x = edgeTo[x].from();
        }
        for (const int x : walk) state[x] = State::done;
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

// Returns false when it gave up after limits.maxRelaxations successful
// relaxations.
template <typename Queue, typename Events = NoSearchEvents>
bool keyedQueueSearch(const EdgeWeightedDigraph& G, int s, const SearchLimits& limits, Search& search,
                      Events&& events = Events()) {
    const int V = G.getV();
    search.dist.assign(V, unreachable);
    search.edgeTo.assign(V, noEdge());
    search.negativeCycle = false;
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
            events.boundReached(relaxations);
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
                if (treeHasCycle(search.edgeTo)) {
                    search.negativeCycle = true;
                    events.negativeCycleFound();
                    return true;
                }
            }
        }
    }
    return true;
}

template <typename Events = NoSearchEvents>
void bellmanFord(const EdgeWeightedDigraph& G, int s, Search& search, Events&& events = Events()) {
    const int V = G.getV();
    search.dist.assign(V, unreachable);
    search.edgeTo.assign(V, noEdge());
    search.negativeCycle = false;
    std::vector<bool> improved(V, false);  // queued for the next round
    std::vector<int> round{s};
    std::vector<int> next;
    search.dist[s] = 0.0;
    for (int rounds = 0; !round.empty(); ++rounds) {
        if (rounds == V) {
            search.negativeCycle = true;
            events.negativeCycleFound();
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
}

// The search that defines the menu's shortest paths. With a negative edge
// reachable from s: the keyed-queue search, bounded at V * E successful
// relaxations and watching for negative cycles, and past the bound
// Bellman-Ford's rounds from scratch. Without: the keyed-queue search
// unbounded, until `target` leaves the queue (-1: to the end); a vertex
// taken out is then final.
template <typename Queue, typename Events = NoSearchEvents>
void menuSearch(const EdgeWeightedDigraph& G, int s, int target, bool negativeReachable, Search& search,
                Events&& events = Events()) {
    SearchLimits limits;
    if (negativeReachable) {
        limits.maxRelaxations = static_cast<long long>(G.getV()) * G.getE();
        limits.checkCycles = true;
    } else {
        limits.target = target;
    }
    if (!keyedQueueSearch<Queue>(G, s, limits, search, events)) bellmanFord(G, s, search, events);
    // In exact arithmetic a finished search leaves a tree; with negative
    // weights rounding could in principle leave a cycle, and a path must
    // never walk one.
    if (negativeReachable && !search.negativeCycle) search.negativeCycle = treeHasCycle(search.edgeTo);
}

}  // namespace ShortestPaths
