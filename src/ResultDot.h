// The picture of a graph with the result the menu computes on it, for
// --dot: the algorithm named as on the command line, its vertices checked.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

// Without an algorithm, the bare graph; dfs, bfs, prim and kruskal on G,
// dijkstra on D from vertices[0] to vertices[1].
void writeResultDot(std::ostream& out, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D,
                    const std::string& algorithm, const std::vector<int>& vertices);
