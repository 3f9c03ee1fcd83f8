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
#include "Trace.h"

// The largest graph a page shows: beyond, Graphviz takes too long (more
// than a few seconds). The command line and the Werkbank hold to these.
constexpr int pageVertexLimit = 500;
constexpr int pageEdgeLimit = 1000;

// Whether a graph of this size is beyond the page's limits.
bool isTooLargeForPage(int vertexCount, int edgeCount);

// The arguments that make Graphviz's dot draw a graph of this size as SVG:
// small graphs in dot's own layers (as the README's pictures show them),
// larger ones with neato's layout (`-Kneato`), which is far faster there.
std::vector<std::string> layoutArguments(int vertexCount, int edgeCount);

// Graphviz's SVG of the DOT text, from `program` with `arguments` run as a
// child process (found on PATH, fixed arguments, no shell) and killed after
// `seconds`, or nothing after one line on `error`. With `missing` set when
// there is no such program to run. The command line runs "dot". When the
// program is still at work after two seconds, `slow` is called once, so
// that the caller can say what is going on.
std::optional<std::string> layoutWithDot(const std::string& program, const std::vector<std::string>& arguments,
                                         int seconds, const std::string& dotText, std::string& error, bool& missing,
                                         const std::function<void()>& slow = {});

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
