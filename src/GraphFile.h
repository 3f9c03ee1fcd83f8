// The graph file reader that both graph classes share: a stream of white
// space separated tokens, "V E" followed by "v w weight" triples.
#pragma once

#include <string>
#include <vector>

// One "v w weight" triple of a graph file.
struct FileEdge {
    int v;
    int w;
    double weight;
};

// What a graph file holds. A file that cannot be opened, or that does not
// start with a vertex count, reads as 0 vertices and 0 declared edges.
struct GraphFile {
    int vertexCount = 0;
    int declaredEdges = 0;
    std::vector<FileEdge> edges;  // complete triples up to the first bad token
};

// Vertex counts above this are refused so that a typo cannot exhaust memory.
constexpr int maxVertexCount = 10000000;

// Reads `filename`. Throws std::runtime_error with "Negative vertex count!"
// or "Too many vertices!" for a count outside 0..maxVertexCount.
GraphFile readGraphFile(const std::string& filename);

// Throws std::runtime_error("Missing edges!") unless the counts agree.
void checkEdgeCount(int added, int declared);
