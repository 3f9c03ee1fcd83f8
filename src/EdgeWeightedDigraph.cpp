/*
 * Keeps a directed graph in which an edge sits in its source's list alone, so its target's list
 * never changes. Loading from a file ends in the constructor taking a GraphFile, which hands edges
 * to add, the one place where edges enter a list. Both add and del_Edge change E along with a
 * list, so E stays the sum of the list sizes.
 */
#include "EdgeWeightedDigraph.h"

#include <stdexcept>

#include "GraphFile.h"
#include "VertexRange.h"

EdgeWeightedDigraph::EdgeWeightedDigraph(int vertexCount) : V(vertexCount), E(0), adj(vertexCount) {}

EdgeWeightedDigraph::EdgeWeightedDigraph(std::string filename) : EdgeWeightedDigraph(readGraphFile(filename)) {}

EdgeWeightedDigraph::EdgeWeightedDigraph(const GraphFile& file) : V(file.vertexCount), E(0), adj(file.vertexCount) {
    // Lists sized in advance, so that a big file does not grow them step by step.
    std::vector<int> degree(V, 0);
    // Edges with a bad end are skipped here, since degree has no slot for them; add throws on them
    // below.
    for (const FileEdge& edge : file.edges) {
        if (validateVertex(edge.v) && validateVertex(edge.w)) ++degree[edge.v];
    }
    for (int v = 0; v < V; ++v) adj[v].reserve(degree[v]);
    for (const FileEdge& edge : file.edges) add(DirectedEdge(edge.v, edge.w, edge.weight));
    // Comes last, so an edge with a bad end is reported by add before the counts are compared.
    checkEdgeCount(E, file.declaredEdges);
}

void EdgeWeightedDigraph::add(DirectedEdge e) {
    validateVertexWithError(e.from());
    validateVertexWithError(e.to());
    adj[e.from()].push_back(e);
    ++E;
}

int EdgeWeightedDigraph::getV() const { return V; }

int EdgeWeightedDigraph::getE() const { return E; }

// Returns a copy; at throws std::out_of_range for a bad v, not the std::runtime_error of add.
std::vector<DirectedEdge> EdgeWeightedDigraph::getAdj(int v) const { return adj.at(v); }

std::vector<std::vector<DirectedEdge>> EdgeWeightedDigraph::getAdj() const { return adj; }

std::vector<DirectedEdge> EdgeWeightedDigraph::edges() const {
    std::vector<DirectedEdge> edgeList;
    edgeList.reserve(E);
    for (const auto& list : adj) edgeList.insert(edgeList.end(), list.begin(), list.end());
    return edgeList;
}

const std::vector<DirectedEdge> EdgeWeightedDigraph::operator[](int from) const { return adj.at(from); }

bool EdgeWeightedDigraph::del_Edge(DirectedEdge e) {
    if (!validateVertex(e.from()) || !validateVertex(e.to())) return false;
    auto& list = adj[e.from()];
    for (auto it = list.begin(); it != list.end(); ++it) {
        // With 0->1 stored at weights 2 and 5, deleting 0->1 takes the one of weight 2 and leaves
        // the other.
        if (it->to() == e.to()) {
            list.erase(it);
            --E;
            return true;
        }
    }
    return false;
}

bool EdgeWeightedDigraph::validateVertex(int v) const { return isVertexIn(v, V); }

void EdgeWeightedDigraph::validateVertexWithError(int v) const {
    if (!validateVertex(v)) throw std::runtime_error("Vertex is out of bounds!");
}
