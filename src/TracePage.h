// A recorded run (Trace.h) as one self-contained HTML page that plays its
// steps over Graphviz's drawing of the graph: inline style and script, no
// file or address loaded from anywhere, so it opens offline from disk.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "Trace.h"

// Whether Graphviz takes too long for a page (more than a few seconds) on a
// graph of this size.
bool isTooLargeForPage(int vertexCount, int edgeCount);

// Graphviz's SVG of the DOT text, from `dot -Tsvg` run as a child process
// (fixed arguments, no shell), or nothing after one line on `error`. With
// `missing` set when there is no dot to run. The counts are the graph's:
// dot draws small graphs in layers, larger ones with neato's layout
// (`dot -Kneato`), which is far faster there.
std::optional<std::string> layoutWithDot(const std::string& dotText, int vertexCount, int edgeCount, std::string& error,
                                         bool& missing);

// The page: `svg` is dot's drawing of the graph with the ids of
// DotResult::ids; `file` names the graph file in the heading.
void writeTracePage(std::ostream& out, const Trace& trace, const std::string& svg, const std::string& file);
