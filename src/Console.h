// What the console (main.cpp) offers the command line, the self-check and the
// tests: the menu, the two searches and the printing functions.
#pragma once

#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

// Depth-first and breadth-first search from v. Both print the visiting order
// on standard output, leave marked and edgeTo with V entries and return
// whether every vertex was reached.
namespace Graphsearch {
bool DFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
bool BFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo);
}  // namespace Graphsearch

bool isInGrapf(const EdgeWeightedGraph& G, int v);

// What the menu's commands print once their vertices are read: the search
// from s (choice 2 depth first, else breadth first) with its arrays and
// verdict; a spanning tree's weight and edges; the path line and its cost
// (path from pathTo(t), reached from hasPathTo(t)).
void searchReport(const EdgeWeightedGraph& G, int s, int choice);
void primReport(double weight, const std::vector<Edge>& edges);
void kruskalReport(double weight, const std::vector<Edge>& edges);
void pathReport(const std::vector<DirectedEdge>& path, bool reached, bool negativeCycle, int t);
void PrintGrapf(const EdgeWeightedGraph& G);
void print_mst(const std::vector<Edge>& edges);
void print_digraph(const EdgeWeightedDigraph& G);

// The menu loop on standard input and output, from an empty graph until
// choice 10 or the end of input.
void runMenu();

// The token with control bytes in caret notation (ESC as ^[, DEL as ^?), as
// cat -v shows them, so that a stray byte cannot move the cursor.
std::string printable(const std::string& token);
