// The graph as the Werkbank's page holds it, and the drawing's places it
// hands back: the handler keeps neither, every request carries them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphFile.h"

// Both views of the menu, each as its edges in the order they were added:
// rebuilt from such a list, either graph class has the very adjacency lists
// the menu's edits leave (an edit removes the earliest matching edge from
// every list it touches, so the lists keep the order of the rest).
struct WerkbankGraph {
    int V = 0;
    std::vector<FileEdge> undirected;  // view of choices 2 to 5 and 7
    std::vector<FileEdge> directed;    // view of choice 6
};

// Where dot put each vertex, in points with y upwards, and the size of the
// drawing.
struct Places {
    std::vector<std::pair<double, double>> vertices;
    double width = 0;
    double height = 0;
};

EdgeWeightedGraph undirectedOf(const WerkbankGraph& graph);
EdgeWeightedDigraph directedOf(const WerkbankGraph& graph);

// Whether the two views hold the same edges in the same order.
bool viewsEqual(const WerkbankGraph& graph);

// The graph file's text in the reader's format, one triple a line.
std::string fileText(int V, const std::vector<FileEdge>& edges);

// Why a graph of V vertices and E edges does not fit on a page.
std::string tooLargeReason(int V, int E);
