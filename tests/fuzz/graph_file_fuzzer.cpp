// libFuzzer target: the input bytes are a graph file. The buffer reader must
// read it exactly as the stream reader it replaced reads the file cut before
// its first token that the stream would take only in part; both graph
// classes must either read it with their invariants intact or fail with one
// of the reader's errors, and every algorithm must run cleanly on what was
// read.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "BellmanFord.h"
#include "Console.h"
#include "DijkstraSP.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "ExactSum.h"
#include "GraphFile.h"
#include "KruskalMST.h"
#include "PrimMST.h"
#include "TempGraphFile.h"
#include "VertexRange.h"
#include "reference/ReferenceDijkstra.h"
#include "reference/ReferenceGraphFile.h"

namespace {

// Graphs with more vertices are only read, not searched from every vertex.
constexpr int maxSearchedVertices = 64;
// Larger vertex counts are legal but make every run slow without reaching new code.
constexpr int maxReadVertices = 2000;

// Having no put area, it receives each written character through overflow. Returning c, which is
// not the end-of-file value, reports success, so the stream using it stays good and the text is
// dropped.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// The message goes to std::cerr, which stays visible while std::cout is redirected. The abort is
// what makes libFuzzer count the input as a failure and keep it.
void require(bool condition, const char* what) {
    if (!condition) {
        std::cerr << "violated: " << what << std::endl;
        std::abort();
    }
}

// Leaves error untouched on success, so two empty error strings mean that both reads succeeded. An
// exception that is not a std::runtime_error passes through and ends the run as a failure.
template <typename Result, typename Read>
std::optional<Result> readOrError(Read read, const std::string& path, std::string& error) {
    try {
        return read(path);
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    return std::nullopt;
}

// A constructor cannot be passed as a callable, so a lambda wraps it. The argument count tells the
// two overloads apart.
template <typename Graph>
std::optional<Graph> readOrError(const std::string& path, std::string& error) {
    return readOrError<Graph>([](const std::string& name) { return Graph(name); }, path, error);
}

// Every edge has to be entered at both ends, which gives 2E entries. For that sum to hold, a
// self-loop has to stand twice in the one list of its vertex.
void checkUndirected(const EdgeWeightedGraph& G) {
    const auto adj = G.getAdj();
    require(static_cast<int>(adj.size()) == G.getV(), "one list per vertex");
    std::size_t entries = 0;
    for (int v = 0; v < G.getV(); ++v) {
        entries += adj[v].size();
        // An entry may have v at either end, so both ends are tried.
        for (const Edge& e : adj[v]) require(e.either() == v || e.other(e.either()) == v, "entry touches its vertex");
    }
    require(entries == 2 * static_cast<std::size_t>(G.getE()), "list sizes add up to 2E");
    require(G.edges().size() == static_cast<std::size_t>(G.getE()), "edges() holds E edges");
}

// Unlike the undirected check, an edge counts once, in the list of the vertex it leaves, so 3
// edges give 3 entries and not 6.
void checkDirected(const EdgeWeightedDigraph& G) {
    const auto adj = G.getAdj();
    require(static_cast<int>(adj.size()) == G.getV(), "one list per vertex");
    std::size_t entries = 0;
    for (int v = 0; v < G.getV(); ++v) {
        entries += adj[v].size();
        for (const DirectedEdge& e : adj[v]) require(e.from() == v, "entry leaves its vertex");
    }
    require(entries == static_cast<std::size_t>(G.getE()), "list sizes add up to E");
    require(G.edges().size() == static_cast<std::size_t>(G.getE()), "edges() holds E edges");
}

// Whether a negative cycle can be reached from s. Only asked for whole
// weights of moderate size, where double sums are exact.
bool reachesNegativeCycle(const EdgeWeightedDigraph& G, int s) {
    // Required by the call but not used afterwards; the answer is the negated return value.
    std::vector<double> dist;
    return !bellmanFord(G, s, dist);
}

// Doubles hold whole numbers exactly up to 2^53, about 9e15, so billions of weights of at most 1e6
// can be added without rounding. The negated comparison also refuses NaN, for which <= is false. A
// weight of 2.5 fails because trunc gives 2.
bool wholeModerateWeights(const EdgeWeightedDigraph& G) {
    for (const DirectedEdge& e : G.edges()) {
        if (!(std::abs(e.weight()) <= 1e6) || e.weight() != std::trunc(e.weight())) return false;
    }
    return true;
}

// G and D must be views of the same file: V is taken from G but also bounds the vertices asked of
// D.
void runAlgorithms(const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D) {
    std::vector<bool> marked;
    std::vector<int> edgeTo;
    const int V = G.getV();
    // Starts just outside the graph must be refused quietly.
    std::vector<int> starts{-1, V};
    // With V = 3 the starts are -1, 3, 0, 1, 2. With V = 0 they are -1 and 0, both outside.
    for (int s = 0; s < V && s < maxSearchedVertices; ++s) starts.push_back(s);

    const bool exactWeights = wholeModerateWeights(D);
    const std::vector<DirectedEdge> all = D.edges();
    // A weight of -0.0 counts as non-negative here, and so does a graph without edges.
    const bool nonNegative = std::none_of(all.begin(), all.end(), [](const DirectedEdge& e) { return e.weight() < 0; });
    const KruskalMST kruskal(G);
    // The listings are printed only to run the printing code on this graph; their text is not
    // compared with anything.
    std::ostringstream listings;
    print_mst(listings, kruskal.edges());
    PrintGrapf(listings, G);
    print_digraph(listings, D);
    for (const int s : starts) {
        const bool inside = isVertexIn(s, V);
        const bool dfsConnected = Graphsearch::DFS(G, s, marked, edgeTo);
        // The breadth-first search below writes into the same vector, so the depth-first marks
        // must be copied first.
        const std::vector<bool> dfsMarked = marked;
        const bool bfsConnected = Graphsearch::BFS(G, s, marked, edgeTo);
        require(marked.size() == static_cast<std::size_t>(V) && edgeTo.size() == static_cast<std::size_t>(V),
                "search arrays have V entries");
        require(dfsConnected == bfsConnected && dfsMarked == marked, "both searches reach the same vertices");

        const PrimMST prim(G, s);
        std::size_t reached = 0;
        for (bool m : marked) reached += m ? 1 : 0;
        // A tree over 5 reached vertices has 4 edges. For a start outside the graph the expected
        // count is a plain 0, since reached - 1 would wrap around if nothing is marked.
        require(prim.edges().size() == (inside ? reached - 1 : 0), "Prim spans the component");

        const DijkstraSP dsp(D, s);
        // Without negative weights the reference ends in polynomial time.
        if (inside && nonNegative) {
            const ReferenceDijkstra reference(D, s);
            for (int t = 0; t < V && t < maxSearchedVertices; ++t) {
                // Compared without tolerance, and the paths below edge by edge, so even ties
                // between equally short paths must be broken as in the reference.
                require(dsp.distTo(t) == reference.distTo(t), "the reference's distances");
                const std::vector<DirectedEdge> path = dsp.pathTo(t);
                const std::vector<DirectedEdge> expected = reference.pathTo(t);
                require(path.size() == expected.size(), "the reference's paths");
                for (std::size_t k = 0; k < path.size(); ++k) {
                    require(path[k].from() == expected[k].from() && path[k].to() == expected[k].to() &&
                                path[k].weight() == expected[k].weight(),
                            "the reference's paths");
                }
            }
        }
        // Targets just outside the graph, -1 and V, are asked too, V only while it is below 64. An
        // empty path is accepted; any other must join s to t.
        for (int t = -1; t <= V && t < maxSearchedVertices; ++t) {
            const std::vector<DirectedEdge> path = dsp.pathTo(t);
            if (!path.empty()) require(path.front().from() == s && path.back().to() == t, "path from s to t");
        }
        if (inside && exactWeights) {
            // Restricted to exact weights, because rounding could turn a cycle of cost zero into a
            // seemingly negative one, or the reverse.
            require(dsp.hasNegativeCycle() == reachesNegativeCycle(D, s), "negative cycle found exactly when there");
        }
        if (inside && !dsp.hasNegativeCycle()) {
            for (const DirectedEdge& e : D.edges()) {
                // Comparing rounded sums can flag an edge wrongly, so a hit here is only a
                // suspicion that the exact sum below decides.
                if (dsp.hasPathTo(e.from()) && dsp.distTo(e.to()) > dsp.distTo(e.from()) + e.weight()) {
                    // Where the exact rounds decided, the distances are the
                    // nearest doubles of exact sums, and only the paths' exact
                    // costs must leave no edge to relax.
                    std::vector<double> slack{e.weight()};
                    // The list adds up to the path cost to e.from(), plus the edge, minus the path
                    // cost to e.to(). With costs 3 and 6 and weight 2 that is 3 + 2 - 6 = -1: the
                    // edge would still shorten the path, a violation.
                    for (const DirectedEdge& p : dsp.pathTo(e.from())) slack.push_back(p.weight());
                    for (const DirectedEdge& p : dsp.pathTo(e.to())) slack.push_back(-p.weight());
                    require(dsp.hasPathTo(e.to()) && !ExactNumber::sumOf(slack).isNegative(), "no edge left to relax");
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, because std::cout keeps pointing at this buffer between calls. The redirection in
    // the next line happens once, on the first input.
    static NullBuffer null;
    static std::streambuf* const stdoutBuffer = std::cout.rdbuf(&null);
    static_cast<void>(stdoutBuffer);

    const std::string content(reinterpret_cast<const char*>(data), size);
    const TempGraphFile file(content);
    // The reference reads this shortened copy, while the reader under test and both graph classes
    // read the whole file.
    const TempGraphFile cut(cutBeforeFirstBadToken(content));
    const std::string& path = file.path();
    std::string fastError;
    std::string streamError;
    const std::optional<GraphFile> fast = readOrError<GraphFile>(readGraphFile, path, fastError);
    const std::optional<GraphFile> stream = readOrError<GraphFile>(referenceReadGraphFile, cut.path(), streamError);
    require(fastError == streamError, "the buffer reader fails as the stream reader");
    // Also makes it valid to dereference stream below whenever fast holds a value.
    require(fast.has_value() == stream.has_value(), "the buffer reader reads what the stream reader reads");
    if (fast) {
        require(fast->vertexCount == stream->vertexCount && fast->declaredEdges == stream->declaredEdges,
                "the same counts as the stream reader");
        require(fast->edges.size() == stream->edges.size(), "as many triples as the stream reader");
        for (std::size_t k = 0; k < fast->edges.size(); ++k) {
            const FileEdge& a = fast->edges[k];
            const FileEdge& b = stream->edges[k];
            // Weights are compared by their bytes, which tells -0.0 from 0.0 and lets a NaN match
            // an identical NaN; == would do neither.
            require(a.v == b.v && a.w == b.w && std::memcmp(&a.weight, &b.weight, sizeof a.weight) == 0,
                    "the same triples as the stream reader");
        }
        // Stops only after the comparison, so big vertex counts still test the readers. A failed
        // read does not return here: the graph classes must fail on that file too.
        if (fast->vertexCount > maxReadVertices) return 0;
    }

    std::string undirectedError;
    std::string directedError;
    const std::optional<EdgeWeightedGraph> G = readOrError<EdgeWeightedGraph>(path, undirectedError);
    const std::optional<EdgeWeightedDigraph> D = readOrError<EdgeWeightedDigraph>(path, directedError);
    require(undirectedError == directedError, "both graphs fail alike");
    if (!G) {
        static const std::set<std::string> readerErrors{"Missing edges!",
                                                        "Vertex is out of bounds!",
                                                        "Negative vertex count!",
                                                        "Too many vertices!",
                                                        "Vertex count is not a whole number!",
                                                        "Edge count is not a whole number!"};
        // Checking one message is enough, since directedError was just found equal to it.
        require(readerErrors.count(undirectedError) == 1, "only the reader's errors");
        return 0;
    }
    require(D.has_value(), "both graphs read alike");
    require(G->getV() == D->getV() && G->getE() == D->getE(), "same V and E in both views");
    // The invariants come before the algorithms, so a broken graph is reported as such and not as
    // a wrong search result.
    checkUndirected(*G);
    checkDirected(*D);
    runAlgorithms(*G, *D);
    return 0;
}
