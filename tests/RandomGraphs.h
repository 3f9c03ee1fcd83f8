// Small random graphs for property checks; a fixed seed keeps runs repeatable.
#pragma once

#include <random>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

// Up to `maxV` vertices; weights are small whole numbers so that ties, loops
// and parallel edges are common.
inline std::vector<EdgeWeightedGraph> randomGraphs(int count, int maxV, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<EdgeWeightedGraph> graphs;
    for (int n = 0; n < count; ++n) {
        const int V = std::uniform_int_distribution<int>(1, maxV)(random);
        const int E = std::uniform_int_distribution<int>(0, 2 * V)(random);
        std::uniform_int_distribution<int> vertex(0, V - 1);
        std::uniform_int_distribution<int> weight(0, 9);
        EdgeWeightedGraph graph(V);
        for (int i = 0; i < E; ++i) graph.add(Edge(vertex(random), vertex(random), weight(random)));
        graphs.push_back(graph);
    }
    return graphs;
}

// Directed counterpart, with whole weights from minWeight to 9.
inline std::vector<EdgeWeightedDigraph> randomDigraphs(int count, int maxV, int minWeight, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<EdgeWeightedDigraph> digraphs;
    for (int n = 0; n < count; ++n) {
        const int V = std::uniform_int_distribution<int>(1, maxV)(random);
        const int E = std::uniform_int_distribution<int>(0, 2 * V)(random);
        std::uniform_int_distribution<int> vertex(0, V - 1);
        std::uniform_int_distribution<int> weight(minWeight, 9);
        EdgeWeightedDigraph digraph(V);
        for (int i = 0; i < E; ++i) digraph.add(DirectedEdge(vertex(random), vertex(random), weight(random)));
        digraphs.push_back(digraph);
    }
    return digraphs;
}
