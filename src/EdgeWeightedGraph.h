// Undirected edge-weighted graph as adjacency lists, after the textbook
// EdgeWeightedGraph: every edge v-w is stored in the lists of v and of w, a
// loop edge twice in the list of its vertex. Space is V + E; adding an edge
// costs constant time, removing one is linear in the two lists it touches.
#pragma once

#include <functional>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphFile.h"
#include "HeapSteps.h"

// An undirected weighted edge. Endpoints are unordered: either() is simply
// the one named first. Equality and order look at the weight alone. The
// members are inline because the spanning-tree queues compare edges in
// their innermost loops.
class Edge {
public:
    Edge(int either, int other, double weight) : _either(either), _other(other), _weight(weight) {}

    double weight() const { return _weight; }
    int either() const { return _either; }
    // The endpoint opposite `vertex`; throws std::invalid_argument
    // ("Illegal endpoint") when `vertex` is no endpoint. _either is tested
    // first, so a loop edge answers its own vertex.
    int other(int vertex) const {
        if (vertex == _either) return _other;
        if (vertex == _other) return _either;
        throw std::invalid_argument("Illegal endpoint");
    }

private:
    int _either;     // first endpoint as given
    int _other;      // second endpoint as given
    double _weight;  // any value, zero and negative included
};

inline bool operator==(const Edge& lhs, const Edge& rhs) { return lhs.weight() == rhs.weight(); }
inline bool operator<(const Edge& lhs, const Edge& rhs) { return lhs.weight() < rhs.weight(); }
inline bool operator>(const Edge& lhs, const Edge& rhs) { return rhs < lhs; }

// Min-queue on weight alone; among equal weights the heap decides.
using EdgePriorityQueue = HeapQueue<Edge, std::vector<Edge>, std::greater<Edge>>;

class EdgeWeightedGraph {
public:
    explicit EdgeWeightedGraph(int vertexCount);
    // Reads a graph file (GraphFile.h). Throws std::runtime_error with
    // "Missing edges!", "Vertex is out of bounds!" or one of the errors of
    // readGraphFile.
    explicit EdgeWeightedGraph(std::string filename);
    // The graph of a file already read; fails like the file constructor.
    explicit EdgeWeightedGraph(const GraphFile& file);
    EdgeWeightedGraph(int vertexCount, std::vector<Edge> edgeList);

    // Appends e to the lists of both endpoints; throws std::runtime_error
    // ("Vertex is out of bounds!") and stores nothing for a bad endpoint.
    void add(Edge e);

    int getV() const;
    int getE() const;
    std::vector<Edge> getAdj(int v) const;
    std::vector<std::vector<Edge>> getAdj() const;
    // The list of v itself, for algorithms that only read it. Precondition:
    // v is a vertex of the graph.
    const std::vector<Edge>& adjacent(int v) const { return adj.at(v); }
    // Every edge once, taken from the list of its smaller endpoint.
    std::vector<Edge> edges() const;
    // Removes the first edge joining e's endpoints, whatever its weight.
    bool del_Edge(Edge e);
    // Like getAdj(v), but a bad vertex is an error.
    const std::vector<Edge> operator[](int v) const;

private:
    bool validateVertex(int v) const;
    void validateVertexWithError(int v) const;

    int V;                               // vertices are 0..V-1
    int E;                               // edges, not list entries
    std::vector<std::vector<Edge>> adj;  // adj[v]: every edge touching v, in insertion order
};
