#include "EdgeWeightedGraph.h"

#include <stdexcept>
#include <utility>

#include "GraphFile.h"
#include "VertexRange.h"

EdgeWeightedGraph::EdgeWeightedGraph(int vertexCount) : V(vertexCount), E(0), adj(vertexCount) {}

EdgeWeightedGraph::EdgeWeightedGraph(std::string filename) : EdgeWeightedGraph(readGraphFile(filename)) {}

EdgeWeightedGraph::EdgeWeightedGraph(const GraphFile& file) : V(file.vertexCount), E(0), adj(file.vertexCount) {
    // Lists sized in advance, so that a big file does not grow them step by step.
    std::vector<int> degree(V, 0);
    for (const FileEdge& edge : file.edges) {
        if (validateVertex(edge.v) && validateVertex(edge.w)) {
            ++degree[edge.v];
            ++degree[edge.w];
        }
    }
    for (int v = 0; v < V; ++v) adj[v].reserve(degree[v]);
    for (const FileEdge& edge : file.edges) add(Edge(edge.v, edge.w, edge.weight));
    checkEdgeCount(E, file.declaredEdges);
}

EdgeWeightedGraph::EdgeWeightedGraph(int vertexCount, std::vector<Edge> edgeList) : EdgeWeightedGraph(vertexCount) {
    for (const Edge& e : edgeList) add(e);
}

void EdgeWeightedGraph::add(Edge e) {
    const int v = e.either();
    const int w = e.other(v);
    validateVertexWithError(v);
    validateVertexWithError(w);
    adj[v].push_back(e);
    adj[w].push_back(e);
    ++E;
}

int EdgeWeightedGraph::getV() const { return V; }

int EdgeWeightedGraph::getE() const { return E; }

std::vector<Edge> EdgeWeightedGraph::getAdj(int v) const { return adj.at(v); }

std::vector<std::vector<Edge>> EdgeWeightedGraph::getAdj() const { return adj; }

std::vector<Edge> EdgeWeightedGraph::edges() const {
    std::vector<Edge> edgeList;
    for (int v = 0; v < V; ++v) {
        int selfLoops = 0;
        for (const Edge& e : adj[v]) {
            const int w = e.other(v);
            if (w > v) {
                edgeList.push_back(e);
            } else if (w == v) {
                // A loop edge sits twice in adj[v]; take only the first copy.
                if (selfLoops % 2 == 0) edgeList.push_back(e);
                ++selfLoops;
            }
        }
    }
    return edgeList;
}

namespace {

// Erases the first entry of `list` whose far end, seen from `from`, is `to`.
bool eraseFirstEdgeTo(std::vector<Edge>& list, int from, int to) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->other(from) == to) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

bool EdgeWeightedGraph::del_Edge(Edge e) {
    const int v = e.either();
    const int w = e.other(v);
    if (!validateVertex(v) || !validateVertex(w)) return false;

    const bool removed = eraseFirstEdgeTo(adj[v], v, w);
    // The second copy: in adj[w], or next to the first one for a loop edge.
    if (removed || v != w) eraseFirstEdgeTo(adj[w], w, v);
    if (removed) --E;
    return removed;
}

const std::vector<Edge> EdgeWeightedGraph::operator[](int v) const {
    validateVertexWithError(v);
    return adj[v];
}

bool EdgeWeightedGraph::validateVertex(int v) const { return isVertexIn(v, V); }

void EdgeWeightedGraph::validateVertexWithError(int v) const {
    if (!validateVertex(v)) throw std::runtime_error("Vertex is out of bounds!");
}
