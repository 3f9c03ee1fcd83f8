/*
 * Turns the two edge lists of a WerkbankGraph into graph objects, compares them and writes one as
 * file text. Both builders add edges front to back, since the order of adding settles the
 * adjacency lists.
 */
#include "WerkbankGraph.h"

#include <algorithm>

#include "StepTexts.h"
#include "TracePage.h"

EdgeWeightedGraph undirectedOf(const WerkbankGraph& graph) {
    EdgeWeightedGraph G(graph.V);
    for (const FileEdge& e : graph.undirected) G.add(Edge(e.v, e.w, e.weight));
    return G;
}

EdgeWeightedDigraph directedOf(const WerkbankGraph& graph) {
    EdgeWeightedDigraph D(graph.V);
    for (const FileEdge& e : graph.directed) D.add(DirectedEdge(e.v, e.w, e.weight));
    return D;
}

bool viewsEqual(const WerkbankGraph& graph) {
    // The sizes are compared first, so std::equal never reads past a shorter directed list. Order
    // counts: 0-1, 1-2 against 1-2, 0-1 is unequal.
    return graph.undirected.size() == graph.directed.size() &&
           std::equal(
               graph.undirected.begin(), graph.undirected.end(), graph.directed.begin(),
               [](const FileEdge& a, const FileEdge& b) { return a.v == b.v && a.w == b.w && a.weight == b.weight; });
}

std::string fileText(int V, const std::vector<FileEdge>& edges) {
    // The edge count comes from the list itself, so header and triples agree.
    std::string text = std::to_string(V) + '\n' + std::to_string(edges.size()) + '\n';
    for (const FileEdge& e : edges) {
        text += std::to_string(e.v) + ' ' + std::to_string(e.w) + ' ' + exactNumber(e.weight) + '\n';
    }
    return text;
}

std::string tooLargeReason(int V, int E) {
    return std::to_string(V) + " Knoten und " + std::to_string(E) + " Kanten sind zu viel für eine Seite (höchstens " +
           std::to_string(pageVertexLimit) + " Knoten und " + std::to_string(pageEdgeLimit) + " Kanten)";
}
