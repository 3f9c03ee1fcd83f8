// The searches and console functions that main.cpp defines without a header
// of its own, declared once for the tests and the fuzzer.
#pragma once

#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

namespace Graphsearch {
bool DFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
bool BFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
}  // namespace Graphsearch

bool isInGrapf(const EdgeWeightedGraph& G, int v);
void PrintGrapf(const EdgeWeightedGraph& G);
void print_mst(const std::vector<Edge>& edges);
void print_digraph(const EdgeWeightedDigraph& G);
