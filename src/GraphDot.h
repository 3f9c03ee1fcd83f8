// Graphs as Graphviz DOT text, for pictures of a graph and of what an
// algorithm made of it: every vertex (isolated ones too) and every edge
// (parallel and loop edges too), each labelled with its weight as the file
// gives it. The edges of a result are drawn bold and red, the
// start vertex filled, the target of a path doubly circled.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

// The shortest text that reads back as the same number: 7, 0.5, 123456789,
// 1e-07. A picture shows the file's numbers, not the console's six digits.
std::string dotNumber(double value);

// Whether Graphviz's dot takes too long to lay out a graph of this size
// (minutes instead of seconds); sfdp still draws it.
bool isSlowForDot(int vertexCount, int edgeCount);

struct DotResult {
    std::string title;  // the picture's caption; none when empty
    int start = -1;     // vertex to fill; -1 for none
    int target = -1;    // vertex to circle twice; -1 for none
    bool ids = false;   // name vertex v "v<v>" and the k-th edge of edges() "e<k>", for a script
};

// `highlighted` holds edges of G, named by their ends (either way round) and
// weight; of several equal edges the first ones in edges() order are drawn
// as the result.
void writeDot(std::ostream& out, const EdgeWeightedGraph& G, const std::vector<Edge>& highlighted = {},
              const DotResult& result = {});
// The same for a directed graph, whose edges are named by source, target
// and weight.
void writeDot(std::ostream& out, const EdgeWeightedDigraph& G, const std::vector<DirectedEdge>& highlighted = {},
              const DotResult& result = {});
