// Bellman-Ford, the plain reference for shortest distances and negative
// cycles that the tests and the fuzzer hold the shortest-path search against.
#pragma once

#include <limits>
#include <vector>

#include "EdgeWeightedDigraph.h"

// Fills dist with the distances from s (infinity where unreachable) and
// returns true, or returns false when a negative cycle can be reached from s.
inline bool bellmanFord(const EdgeWeightedDigraph& G, int s, std::vector<double>& dist) {
    const double infinity = std::numeric_limits<double>::infinity();
    dist.assign(G.getV(), infinity);
    dist[s] = 0;
    const std::vector<DirectedEdge> edges = G.edges();
    for (int round = 0; round <= G.getV(); ++round) {
        bool changed = false;
        for (const DirectedEdge& e : edges) {
            if (dist[e.from()] != infinity && dist[e.from()] + e.weight() < dist[e.to()]) {
                dist[e.to()] = dist[e.from()] + e.weight();
                changed = true;
            }
        }
        if (!changed) return true;
    }
    return false;
}
