// Bellman-Ford's rounds, each relaxing the edges of the vertices improved in
// the round before: without a reachable negative cycle they end within V - 1
// rounds; a vertex still improved in round V proves one. Time V * E.
// bellmanFord sums in doubles, so that rounding can close a cycle that is
// not negative and keep the distances falling past round V; exactBellmanFord
// runs the same rounds on exact sums, where rounding decides nothing.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "SearchEvents.h"

namespace ShortestPaths {

// The rounds both run: the first holds s, each next one the vertices
// improved in the round before, in the order they were first improved.
// `step(e, position, queue)` handles one edge of a round's vertex and calls
// queue(w) when e improved w, which queues w for the next round unless it
// is queued already and tells which. Returns false when round V would
// begin: only a cycle of negative weight, or rounding, goes on so long.
template <typename Events, typename Step>
bool runRounds(const EdgeWeightedDigraph& G, int s, const Search& search, Events& events, Step&& step) {
    const int V = G.getV();
    std::vector<bool> improved(V, false);  // queued for the next round
    std::vector<int> round{s};
    std::vector<int> next;
    const auto queue = [&improved, &next](int w) {
        if (improved[w]) return false;
        improved[w] = true;
        next.push_back(w);
        return true;
    };
    for (int count = 0; !round.empty(); ++count) {
        if (count == V) return false;
        events.roundStarted(count + 1, round);
        next.clear();
        for (const int v : round) improved[v] = false;
        for (const int v : round) {
            events.vertexTaken(v, search.dist[v]);
            const std::vector<DirectedEdge>& edges = G.adjacent(v);
            for (std::size_t position = 0; position < edges.size(); ++position) step(edges[position], position, queue);
        }
        std::swap(round, next);
    }
    return true;
}

// Returns false when it went on past round V without a negative cycle among
// the tree edges (search.roundingCycle): rounding kept it going.
template <typename Events = NoSearchEvents>
bool bellmanFord(const EdgeWeightedDigraph& G, int s, Search& search, Events&& events = Events()) {
    startSearch(search, G.getV(), s);
    const bool ended = runRounds(G, s, search, events, [&](const DirectedEdge& e, std::size_t position, auto&& queue) {
        double before = 0.0;
        if (!relax(e, search, before)) {
            events.edgeNotRelaxed(e, position);
            return;
        }
        const bool queued = queue(e.to());
        events.edgeRelaxed(e, position, before, search.dist[e.to()], queued);
    });
    if (ended) return true;
    if (judgeTreeCycles(search, events)) return true;
    if (!search.roundingCycle) {
        search.roundingCycle = true;
        events.cycleNotNegative({});
    }
    return false;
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
    startSearch(search, V, s);
    reached[s] = true;
    const bool ended = runRounds(G, s, search, events, [&](const DirectedEdge& e, std::size_t position, auto&& queue) {
        const int w = e.to();
        const ExactNumber through = dist[e.from()] + ExactNumber(e.weight(), scale);
        const bool relaxed = !reached[w] || through < dist[w];
        if (relaxed) {
            dist[w] = through;
            reached[w] = true;
            search.dist[w] = through.nearest();
            search.edgeTo[w] = e;
        }
        const bool queued = relaxed && queue(w);
        events.exactEdge(e, position, through, relaxed, queued);
    });
    if (ended) return;
    search.negativeCycle = true;
    const std::vector<std::vector<int>> cycles = treeCycles(search.edgeTo);
    events.negativeCycleFound(cycles.empty() ? std::vector<int>() : cycles.front());
}

}  // namespace ShortestPaths
