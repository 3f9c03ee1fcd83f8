// The Werkbank's drawing of a run: Graphviz's SVG with the page's ids, the
// places dot gave the vertices, and the page around it.
#pragma once

#include <optional>
#include <string>

#include "Trace.h"
#include "WerkbankGraph.h"
#include "WerkbankHandler.h"

// Without places, dot lays the graph out as --html has it drawn; with them,
// neato keeps every vertex where it was, at the same scale, with straight
// edges when its routed ones fail, and when neato fails with them too, dot
// lays the graph out anew (then `laidOutAnew`, if given, is set). Refuses
// with 500 when Graphviz draws nothing.
std::string drawingOf(const WerkbankLayout& layout, const Trace& trace, const EdgeWeightedGraph& G,
                      const EdgeWeightedDigraph& D, const std::optional<Places>& pinned, bool* laidOutAnew = nullptr);

// Where the drawing put each of the V vertices, from dot's SVG: each
// vertex's group "v<N>" holds its ellipse. Nothing when the SVG is not so.
std::optional<Places> placesOf(const std::string& svg, int V);

// The page --html writes for this run and drawing, under the file's name.
std::string pageOf(const Trace& trace, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D, const std::string& svg,
                   const std::string& file);
