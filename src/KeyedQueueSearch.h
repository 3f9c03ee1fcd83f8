// The keyed-queue shortest-path search that defines DijkstraSP's result, and
// the Bellman-Ford rounds it gives way to past its bound. Both report what
// they do to an observer at a few event points (as the Boost Graph Library's
// visitors do); NoSearchEvents does nothing, so the plain search pays for
// none of them.
//
// keyedQueueSearch: vertices leave a keyed min-queue (PriorityQueue.h,
// decrease-key through change) in order of distance; a vertex whose distance
// improves after it was taken out is queued again; an edge becomes the tree
// edge into w only when it makes w strictly closer. A vertex is queued only
// when it is not queued already, so one flag per vertex answers what the
// queue's contains would find by a scan. Time up to E * V per pass over the
// queue with non-negative weights (each change rebuilds the queue);
// with negative weights it may queue vertices again and again, so it gives
// up after maxRelaxations successful relaxations. A negative cycle among the
// tree edges stops it.
//
// bellmanFord: rounds, each relaxing the edges of the vertices improved in
// the round before. Without a reachable negative cycle it ends within V - 1
// rounds; a vertex still improved in round V proves one. Time V * E.
#pragma once

#include <limits>
#include <utility>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "PriorityQueue.h"

namespace ShortestPaths {

constexpr double unreachable = std::numeric_limits<double>::max();

inline const DirectedEdge noEdge() { return DirectedEdge(-1, -1, 0.0); }
inline bool isEdge(const DirectedEdge& e) { return e.from() >= 0; }

// Event points of both searches; every default does nothing.
struct NoSearchEvents {
    // v left the queue (or a Bellman-Ford round) at distance dist.
    void vertexTaken(int /*v*/, double /*dist*/) {}
    // e made e.to() strictly closer: from `before` to `after`. `queued`
    // tells whether e.to() was queued anew (else its entry was re-keyed).
    void edgeRelaxed(const DirectedEdge& /*e*/, double /*before*/, double /*after*/, bool /*queued*/) {}
    // e did not make e.to() closer.
    void edgeNotRelaxed(const DirectedEdge& /*e*/) {}
    // The keyed queue after a change, for observers that show it.
    void queueChanged(const Utils::PriorityQueue<int>& /*pq*/) {}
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

// Returns false when it gave up after maxRelaxations successful relaxations.
template <typename Events = NoSearchEvents>
bool keyedQueueSearch(const EdgeWeightedDigraph& G, int s, long long maxRelaxations, Search& search,
                      Events&& events = Events()) {
    const int V = G.getV();
    search.dist.assign(V, unreachable);
    search.edgeTo.assign(V, noEdge());
    search.negativeCycle = false;
    Utils::PriorityQueue<int> pq;
    std::vector<bool> queued(V, false);  // pq holds an entry of the vertex (never more than one)
    long long relaxations = 0;
    int sinceCycleCheck = 0;
    search.dist[s] = 0.0;
    pq.push(s, 0.0);
    queued[s] = true;
    events.queueChanged(pq);
    while (!pq.empty()) {
        if (relaxations >= maxRelaxations) {
            events.boundReached(relaxations);
            return false;
        }
        const int v = pq.top().value;
        pq.pop();
        queued[v] = false;
        events.vertexTaken(v, search.dist[v]);
        events.queueChanged(pq);
        for (const DirectedEdge& e : G.adjacent(v)) {
            const int w = e.to();
            if (!(search.dist[w] > search.dist[v] + e.weight())) {
                events.edgeNotRelaxed(e);
                continue;
            }
            const double before = search.dist[w];
            search.dist[w] = search.dist[v] + e.weight();
            search.edgeTo[w] = e;
            const bool queuedAnew = !queued[w];
            if (queuedAnew) {
                pq.push(w, search.dist[w]);
                queued[w] = true;
            } else {
                pq.change(w, search.dist[w]);
            }
            events.edgeRelaxed(e, before, search.dist[w], queuedAnew);
            events.queueChanged(pq);
            ++relaxations;
            // The check costs time V, so running it once per V relaxations
            // adds a constant per relaxation.
            if (++sinceCycleCheck == V) {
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
            for (const DirectedEdge& e : G.adjacent(v)) {
                const int w = e.to();
                if (!(search.dist[w] > search.dist[v] + e.weight())) {
                    events.edgeNotRelaxed(e);
                    continue;
                }
                const double before = search.dist[w];
                search.dist[w] = search.dist[v] + e.weight();
                search.edgeTo[w] = e;
                const bool queued = !improved[w];
                if (queued) {
                    improved[w] = true;
                    next.push_back(w);
                }
                events.edgeRelaxed(e, before, search.dist[w], queued);
            }
        }
        std::swap(round, next);
    }
}

}  // namespace ShortestPaths
