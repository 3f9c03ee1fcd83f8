// What the console (main.cpp) offers the command line, the self-check and the
// tests: the menu, the two searches and the printing functions.
#pragma once

#include <ostream>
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

// What the menu's commands print once their vertices are read, written to
// `out`: the search from s with its visiting order, arrays and verdict
// (also from the results of a search run elsewhere, given its visiting
// order); a spanning tree's weight and edges; the path line and its cost
// (path from pathTo(t), reached from hasPathTo(t)); the adjacency lists of
// either view; tree edges grouped by their first end.
void searchReport(std::ostream& out, const EdgeWeightedGraph& G, int s, bool depthFirst);
void searchReport(std::ostream& out, int s, bool depthFirst, const std::vector<int>& order,
                  const std::vector<bool>& marked, const std::vector<int>& edgeTo);
void primReport(std::ostream& out, double weight, const std::vector<Edge>& edges);
void kruskalReport(std::ostream& out, double weight, const std::vector<Edge>& edges);
void pathReport(std::ostream& out, const std::vector<DirectedEdge>& path, bool reached, bool negativeCycle, int t);
void PrintGrapf(std::ostream& out, const EdgeWeightedGraph& G);
void print_mst(std::ostream& out, const std::vector<Edge>& edges);
void print_digraph(std::ostream& out, const EdgeWeightedDigraph& G);

// The menu loop on standard input and output, from an empty graph until
// choice 10 or the end of input.
void runMenu();

// The token with control bytes in caret notation (ESC as ^[, DEL as ^?), as
// cat -v shows them, so that a stray byte cannot move the cursor.
std::string printable(const std::string& token);

// A name (a file's, an argument) for a message or a page: control bytes as
// printable writes them, and the characters that would change how the text
// around them reads, Unicode's format characters and the C1 controls
// U+0080-U+009F, as "<U+202E>". Bytes that are no UTF-8 stay, or with
// `replaceInvalid` become U+FFFD (a page declared UTF-8).
std::string printableName(const std::string& name, bool replaceInvalid = false);
