// Directed edge-weighted graph as adjacency lists, after the textbook
// EdgeWeightedDigraph: every edge v->w is stored once, in the list of v.
// Space is V + E; adding an edge costs constant time, removing one is linear
// in the list of its source. Reads the same graph file as EdgeWeightedGraph.
#pragma once

#include <string>
#include <vector>

#include "GraphFile.h"

// A directed weighted edge. Equality looks at the weight alone.
class DirectedEdge {
public:
    DirectedEdge() = default;
    DirectedEdge(int from, int to, double weight) : _from(from), _to(to), _weight(weight) {}

    double weight() const { return _weight; }
    int from() const { return _from; }
    int to() const { return _to; }

private:
    int _from = 0;         // source; may equal _to (a loop edge)
    int _to = 0;           // target
    double _weight = 0.0;  // any value, zero and negative included
};

inline bool operator==(const DirectedEdge& lhs, const DirectedEdge& rhs) { return lhs.weight() == rhs.weight(); }

class EdgeWeightedDigraph {
public:
    explicit EdgeWeightedDigraph(int vertexCount);
    // Reads a graph file; fails like EdgeWeightedGraph's file constructor.
    explicit EdgeWeightedDigraph(std::string filename);
    // The graph of a file already read; fails like the file constructor.
    explicit EdgeWeightedDigraph(const GraphFile& file);

    // Appends e to the list of its source; throws std::runtime_error
    // ("Vertex is out of bounds!") and stores nothing for a bad end.
    void add(DirectedEdge e);

    int getV() const;
    int getE() const;
    std::vector<DirectedEdge> getAdj(int v) const;
    std::vector<std::vector<DirectedEdge>> getAdj() const;
    // The list of v itself, for algorithms that only read it. Precondition:
    // v is a vertex of the graph.
    const std::vector<DirectedEdge>& adjacent(int v) const { return adj.at(v); }
    // Every edge, grouped by source in ascending order.
    std::vector<DirectedEdge> edges() const;
    const std::vector<DirectedEdge> operator[](int from) const;
    // Removes the first edge from e.from() to e.to(), whatever its weight.
    bool del_Edge(DirectedEdge e);

private:
    bool validateVertex(int v) const;
    void validateVertexWithError(int v) const;

    int V;                                       // vertices are 0..V-1
    int E;                                       // edges = sum of list sizes
    std::vector<std::vector<DirectedEdge>> adj;  // adj[v]: edges leaving v, in insertion order
};
