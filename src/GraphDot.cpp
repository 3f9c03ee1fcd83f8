#include "GraphDot.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "DoubleChars.h"

namespace {

constexpr const char* resultStyle = ", color=\"#d62728\", penwidth=3";

// Quotes a caption for DOT: backslashes and double quotes escaped.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    return result + '"';
}

void writeHead(std::ostream& out, const char* kind, int V, const DotResult& result) {
    out << kind << " kantenwerk {\n";
    if (!result.title.empty()) out << "  label=" << quoted(result.title) << ";\n  labelloc=t;\n";
    out << "  node [shape=circle];\n";
    for (int v = 0; v < V; ++v) {
        std::string attributes;
        if (v == result.start && v == result.target) {
            attributes = "style=filled, fillcolor=\"#9ecae1\", peripheries=2";
        } else if (v == result.start) {
            attributes = "style=filled, fillcolor=\"#9ecae1\"";
        } else if (v == result.target) {
            attributes = "peripheries=2";
        }
        if (result.ids) attributes += (attributes.empty() ? "id=\"v" : ", id=\"v") + std::to_string(v) + '"';
        out << "  " << v;
        if (!attributes.empty()) out << " [" << attributes << ']';
        out << ";\n";
    }
}

std::string edgeId(const DotResult& result, int k) { return result.ids ? ", id=\"e" + std::to_string(k) + '"' : ""; }

// Edges of a result still to be found in the drawing, by (first end,
// second end, weight), with how often each is left.
class Pending {
public:
    void add(int a, int b, double weight) { ++left[{a, b, weight}]; }
    // Whether such an edge is left; if so, one fewer is.
    bool take(int a, int b, double weight) {
        const auto found = left.find({a, b, weight});
        if (found == left.end() || found->second == 0) return false;
        --found->second;
        return true;
    }

private:
    std::map<std::tuple<int, int, double>, int> left;
};

}  // namespace

std::string dotNumber(double value) {
    char text[32];
    char* end = DoubleChars::shortest(text, text + sizeof text, value);
    return std::string(text, end);
}

// Measured with Graphviz 2.43 on random graphs: 200 edges take dot 2 s, 250
// edges 11 s, 450 edges more than a minute; sparse graphs of 1,000 vertices
// and 1,100 edges 10 s. sfdp draws all of them in about a second.
bool isSlowForDot(int vertexCount, int edgeCount) { return vertexCount > 500 || edgeCount > 200; }

void writeDot(std::ostream& out, const EdgeWeightedGraph& G, const std::vector<Edge>& highlighted,
              const DotResult& result) {
    writeHead(out, "graph", G.getV(), result);
    Pending pending;  // ends ordered, since either way round names the same edge
    for (const Edge& f : highlighted) {
        const int a = f.either();
        const int b = f.other(a);
        pending.add(std::min(a, b), std::max(a, b), f.weight());
    }
    const std::vector<Edge> edges = G.edges();
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge& e = edges[k];
        const int v = e.either();
        const int w = e.other(v);
        const bool inResult = pending.take(std::min(v, w), std::max(v, w), e.weight());
        out << "  " << v << " -- " << w << " [label=\"" << dotNumber(e.weight()) << '"' << (inResult ? resultStyle : "")
            << edgeId(result, static_cast<int>(k)) << "];\n";
    }
    out << "}\n";
}

void writeDot(std::ostream& out, const EdgeWeightedDigraph& G, const std::vector<DirectedEdge>& highlighted,
              const DotResult& result) {
    writeHead(out, "digraph", G.getV(), result);
    Pending pending;
    for (const DirectedEdge& f : highlighted) pending.add(f.from(), f.to(), f.weight());
    const std::vector<DirectedEdge> edges = G.edges();
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const DirectedEdge& e = edges[k];
        const bool inResult = pending.take(e.from(), e.to(), e.weight());
        out << "  " << e.from() << " -> " << e.to() << " [label=\"" << dotNumber(e.weight()) << '"'
            << (inResult ? resultStyle : "") << edgeId(result, static_cast<int>(k)) << "];\n";
    }
    out << "}\n";
}
