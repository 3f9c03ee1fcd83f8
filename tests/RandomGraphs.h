// Small random graphs for property checks; a fixed seed keeps runs repeatable.
#pragma once

#include <random>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

// Up to `maxV` vertices and 2V edges with whole weights from minWeight to 9,
// so that ties, loops and parallel edges are common.
template <typename Graph, typename EdgeType>
std::vector<Graph> randomGraphsOf(int count, int maxV, int minWeight, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Graph> graphs;
    for (int n = 0; n < count; ++n) {
        const int V = std::uniform_int_distribution<int>(1, maxV)(random);
        const int E = std::uniform_int_distribution<int>(0, 2 * V)(random);
        std::uniform_int_distribution<int> vertex(0, V - 1);
        std::uniform_int_distribution<int> weight(minWeight, 9);
        Graph graph(V);
        for (int i = 0; i < E; ++i) graph.add(EdgeType(vertex(random), vertex(random), weight(random)));
        graphs.push_back(graph);
    }
    return graphs;
}

// V vertices and E edges with weights drawn from `weights`: with few
// distinct weights, zeros among them, and few vertices, equally short paths,
// zero-weight cycles, loops and parallel edges are everywhere.
inline EdgeWeightedDigraph randomDigraph(std::mt19937& random, int V, int E, const std::vector<double>& weights) {
    std::uniform_int_distribution<int> vertex(0, V - 1);
    std::uniform_int_distribution<std::size_t> weight(0, weights.size() - 1);
    EdgeWeightedDigraph G(V);
    for (int i = 0; i < E; ++i) G.add(DirectedEdge(vertex(random), vertex(random), weights[weight(random)]));
    return G;
}

inline std::vector<EdgeWeightedGraph> randomGraphs(int count, int maxV, unsigned seed) {
    return randomGraphsOf<EdgeWeightedGraph, Edge>(count, maxV, 0, seed);
}

inline std::vector<EdgeWeightedDigraph> randomDigraphs(int count, int maxV, int minWeight, unsigned seed) {
    return randomGraphsOf<EdgeWeightedDigraph, DirectedEdge>(count, maxV, minWeight, seed);
}
