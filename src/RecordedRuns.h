// The runs as the menu makes them, recorded by the recorders above Trace.h
// (SearchRecorder, PrimRecorder, KruskalRecorder, DijkstraRecorder), and
// the one dispatch from an algorithm's name to its run, for the command
// line and the Werkbank.
#pragma once

#include <ostream>
#include <string>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "Trace.h"

// The runs as the menu makes them, recorded. The vertices must be in the
// graph.
// Given a stream, each writes its steps there as they happen and then the
// result, exactly as writeTraceText would write the whole trace, and the
// trace it returns holds no steps.
Trace traceSearch(const EdgeWeightedGraph& G, int s, bool depthFirst, std::ostream* text = nullptr);
Trace tracePrim(const EdgeWeightedGraph& G, int s, std::ostream* text = nullptr);
Trace traceKruskal(const EdgeWeightedGraph& G, std::ostream* text = nullptr);
Trace traceDijkstra(const EdgeWeightedDigraph& G, int s, int t, std::ostream* text = nullptr);
// The run of the algorithm named as on the command line (dfs, bfs, prim,
// kruskal, dijkstra): the searches and spanning trees on G from `start`,
// the path on D from `start` to `target`.
Trace traceAlgorithm(const std::string& algorithm, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D, int start,
                     int target, std::ostream* text = nullptr);
