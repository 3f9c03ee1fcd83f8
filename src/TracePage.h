// A recorded run (Trace.h) as one self-contained HTML page that plays its
// steps over Graphviz's drawing of the graph: inline style and script, no
// file or address loaded from anywhere, so it opens offline from disk.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphvizLayout.h"  // the drawing a page plays over
#include "Trace.h"

// The largest graph a page shows: beyond, Graphviz takes too long (more
// than a few seconds). The command line and the Werkbank hold to these.
constexpr int pageVertexLimit = 500;
constexpr int pageEdgeLimit = 1000;

// Whether a graph of this size is beyond the page's limits.
bool isTooLargeForPage(int vertexCount, int edgeCount);

// The graph a trace ran on, as far as the page needs it: its vertex count
// the ends of each edge by its name (Trace.h), and the edge as the steps
// name it ("0-1 [7] (zweite Kante 0-1)"), for those who reach it by keyboard
// or screen reader.
struct PageGraph {
    int V = 0;
    std::vector<std::pair<int, int>> ends;
    std::vector<std::string> labels;
};
PageGraph pageGraph(const EdgeWeightedGraph& G);
PageGraph pageGraph(const EdgeWeightedDigraph& G);

// The page: `svg` is dot's drawing of `graph` with the ids of
// DotResult::ids; `file` names the graph file in the heading and the
// title (see shownFileName).
void writeTracePage(std::ostream& out, const Trace& trace, const PageGraph& graph, const std::string& svg,
                    const std::string& file);

// A graph file's name as the page shows it: as given, or only its last
// part when it is absolute (run.sh makes every path so); control bytes in
// caret notation as the console writes them, format characters and C1
// controls as "<U+202E>" (printableName), and bytes that are no UTF-8
// replaced by U+FFFD, since the page is declared UTF-8.
std::string shownFileName(const std::string& file);
