// kantenwerk's console: the numbered menu that loads a graph file into an
// undirected and a directed view and runs the algorithms on them, and the
// two searches. Only the two edit commands change the views, always both
// together; every other command only reads them. Output is not flushed per
// line: a prompt flushes standard output before the program waits for
// input, and the end of the program flushes the rest.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Console.h"
#include "DijkstraSP.h"
#include "DoubleChars.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphFile.h"
#include "GraphSearch.h"
#include "KruskalMST.h"
#include "NumberText.h"
#include "PrimMST.h"
#include "TerminalProgress.h"
#include "Utf8.h"
#include "VertexRange.h"
#include "WholeNumber.h"

namespace {

// Text for a stream, collected and handed over in large pieces: the
// listings of a big graph are millions of small numbers, and each stream
// insertion costs more than the number itself. Whatever it holds reaches
// the stream when it is destroyed, so that it keeps its place among the
// other output.
class ConsoleText {
public:
    explicit ConsoleText(std::ostream& out) : out(out) {}
    ConsoleText(const ConsoleText&) = delete;
    ConsoleText& operator=(const ConsoleText&) = delete;
    ~ConsoleText() { flush(); }

    ConsoleText& operator<<(const char* piece) {
        text += piece;
        return spill();
    }
    ConsoleText& operator<<(char c) {
        text += c;
        return spill();
    }
    ConsoleText& operator<<(int number) {
        appendNumber(text, static_cast<long long>(number));
        return spill();
    }
    ConsoleText& operator<<(std::size_t number) {
        appendNumber(text, static_cast<long long>(number));
        return spill();
    }
    ConsoleText& operator<<(double number) {
        appendNumber(text, number);
        return spill();
    }

    void flush() {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }

private:
    ConsoleText& spill() {
        if (text.size() >= 1 << 16) handOver();
        return *this;
    }
    // Out of the callers' loops, which then keep their values in registers.
    [[gnu::noinline]] void handOver() { flush(); }

    std::string text;
    std::ostream& out;
};

}  // namespace

// Depth-first and breadth-first search from one start vertex. Both print the
// visiting order while they run, leave marked[x] (reached) and edgeTo[x]
// (the vertex whose list x was first reached from, -1 for none) with V
// entries each, and return whether every vertex was reached. Time
// proportional to V + E. A start vertex outside the graph only resets the
// arrays and gives false.
namespace Graphsearch {

namespace {

void resetArrays(const EdgeWeightedGraph& G, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    marked.assign(G.getV(), false);
    edgeTo.assign(G.getV(), -1);
}

// Out of line, where std::find's word-wise search over the bits is
// compiled best (measured with callgrind).
[[gnu::noinline]] bool allMarked(const std::vector<bool>& marked) {
    return std::find(marked.begin(), marked.end(), false) == marked.end();
}

// Writes the visiting order as the searches print it: depth first with
// " -> " between the vertices, breadth first each followed by a blank.
struct DepthFirstOrder : NoVisitEvents {
    ConsoleText& out;
    explicit DepthFirstOrder(ConsoleText& out) : out(out) {}
    void vertexReached(int v, int from, std::size_t /*position*/) {
        if (from >= 0) out << " -> ";
        out << v;
    }
};

struct BreadthFirstOrder : NoVisitEvents {
    ConsoleText& out;
    explicit BreadthFirstOrder(ConsoleText& out) : out(out) {}
    void vertexDequeued(int v) { out << v << ' '; }
};

// Visits v and, depth first, every unmarked vertex reachable through it,
// writing each as it is first visited. The arrays must be sized for G.
void DFS_recursive(std::ostream& stream, const EdgeWeightedGraph& G, int v, std::vector<bool>& marked,
                   std::vector<int>& edgeTo) {
    ConsoleText out(stream);
    depthFirst(G, v, marked, edgeTo, DepthFirstOrder(out));
}

// DFS and BFS, writing to `out`.
bool depthFirstWriting(std::ostream& out, const EdgeWeightedGraph& G, int v, std::vector<bool>& marked,
                       std::vector<int>& edgeTo) {
    resetArrays(G, marked, edgeTo);
    if (!isVertexIn(v, G.getV())) return false;
    DFS_recursive(out, G, v, marked, edgeTo);
    out << '\n';
    return allMarked(marked);
}

// Writes the vertices in dequeue order, each followed by a blank, and
// leaves the line open for the caller.
bool breadthFirstWriting(std::ostream& stream, const EdgeWeightedGraph& G, int v, std::vector<bool>& marked,
                         std::vector<int>& edgeTo) {
    resetArrays(G, marked, edgeTo);
    if (!isVertexIn(v, G.getV())) return false;
    ConsoleText out(stream);
    breadthFirst(G, v, marked, edgeTo, BreadthFirstOrder(out));
    return allMarked(marked);
}

}  // namespace

bool DFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    return depthFirstWriting(std::cout, G, v, marked, edgeTo);
}

bool BFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    return breadthFirstWriting(std::cout, G, v, marked, edgeTo);
}

}  // namespace Graphsearch

std::string printable(const std::string& token) {
    std::string text;
    for (const char c : token) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += '^';
            text += static_cast<char>(byte ^ 0x40);
        } else {
            text += c;
        }
    }
    return text;
}

namespace {

// Unicode's format characters (category Cf, Unicode 15): invisible, and some
// turn the text around them (U+202E writes what follows right to left).
bool isFormatCharacter(unsigned c) {
    static const unsigned ranges[][2] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& range : ranges) {
        if (c >= range[0] && c <= range[1]) return true;
    }
    return false;
}

}  // namespace

std::string printableName(const std::string& name, bool replaceInvalid) {
    const std::string text = printable(name);
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const unsigned c = decodeUtf8(text, at, length);
        if (length == 0) {
            if (replaceInvalid) {
                shown += "\uFFFD";
            } else {
                shown += text[at];
            }
            ++at;
            continue;
        }
        if ((c >= 0x80 && c <= 0x9F) || isFormatCharacter(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", c);
            shown += code;
        } else {
            shown.append(text, at, length);
        }
        at += length;
    }
    return shown;
}

namespace {

// Standard input ended while the console waited for a number.
struct InputEnded {};

// Shows `prompt` and reads one whole number in int range; anything else is
// named and the prompt repeated. Throws InputEnded at the end of input.
int ask(const std::string& prompt) {
    std::cout << prompt << std::flush;
    std::string token;
    while (std::cin >> token) {
        if (const std::optional<int> number = wholeNumberAsInt(token)) return *number;
        std::cout << printable(token) << " ist keine ganze Zahl\n" << prompt << std::flush;
    }
    throw InputEnded{};
}

}  // namespace

bool isInGrapf(const EdgeWeightedGraph& G, int v) { return isVertexIn(v, G.getV()); }

namespace {

// Asks for a vertex on a fresh line and says so when G lacks it.
bool askVertex(const EdgeWeightedGraph& G, const std::string& prompt, int& v) {
    std::cout << '\n';
    v = ask(prompt);
    if (isInGrapf(G, v)) return true;
    std::cout << v << " ist nicht im Graphen\n";
    return false;
}

}  // namespace

namespace {

// Choices 2 and 3.
void search(const EdgeWeightedGraph& G, bool depthFirst) {
    int s = 0;
    if (!askVertex(G, "Suche nach ?> ", s)) return;
    searchReport(std::cout, G, s, depthFirst);
}

void writeSearchHeading(std::ostream& out, int s, bool depthFirst) {
    if (depthFirst) {
        out << "Tiefensuche(Depth - First - Search(DFS)) - Startknoten: " << s << "\nBesuchsreihenfolge :\n";
    } else {
        out << "Breitensuche(Breadth - First - Search(BFS)) - Startknoten: " << s << "\nBesuchsreihenfolge :\n";
    }
}

// Inlined into both reports: as a call of its own, the menu's report spent
// a few more instructions per printed line (measured with callgrind).
[[gnu::always_inline]] inline void writeSearchArrays(std::ostream& stream, const std::vector<bool>& marked,
                                                     const std::vector<int>& edgeTo, bool connected) {
    ConsoleText out(stream);
    out << "\nMarked Array:";
    for (std::size_t i = 0; i < marked.size(); ++i) out << '\n' << i << " -> " << (marked[i] ? '1' : '0');
    out << "\nEdge To Array:";
    for (std::size_t i = 0; i < edgeTo.size(); ++i) out << '\n' << i << " -> " << edgeTo[i];
    out.flush();
    if (connected) {
        stream << "\nGraph ist zusammenhaengend\n";
    } else {
        stream << "\nGraph ist nicht zusammenhaengend\n";
    }
}

}  // namespace

void searchReport(std::ostream& out, const EdgeWeightedGraph& G, int s, bool depthFirst) {
    std::vector<bool> marked;
    std::vector<int> edgeTo;
    writeSearchHeading(out, s, depthFirst);
    const bool connected = depthFirst ? Graphsearch::depthFirstWriting(out, G, s, marked, edgeTo)
                                      : Graphsearch::breadthFirstWriting(out, G, s, marked, edgeTo);
    writeSearchArrays(out, marked, edgeTo, connected);
}

void searchReport(std::ostream& stream, int s, bool depthFirst, const std::vector<int>& order,
                  const std::vector<bool>& marked, const std::vector<int>& edgeTo) {
    writeSearchHeading(stream, s, depthFirst);
    {
        ConsoleText out(stream);
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (depthFirst) {
                if (k > 0) out << " -> ";
                out << order[k];
            } else {
                out << order[k] << ' ';
            }
        }
        if (depthFirst) out << '\n';
    }
    writeSearchArrays(stream, marked, edgeTo, Graphsearch::allMarked(marked));
}

// Prints tree edges grouped by their first end, one line per first end in
// the order first met, each line in list order. The groups are laid out in
// one array by counting, so the time is linear in the edges and the largest
// first end.
void print_mst(std::ostream& stream, const std::vector<Edge>& edges) {
    int largest = -1;
    for (const Edge& e : edges) largest = std::max(largest, e.either());
    // groupStart[v]: where the group of first end v begins in `grouped`.
    std::vector<std::size_t> groupStart(static_cast<std::size_t>(largest) + 2, 0);
    for (const Edge& e : edges) ++groupStart[e.either() + 1];
    for (std::size_t v = 1; v < groupStart.size(); ++v) groupStart[v] += groupStart[v - 1];
    std::vector<std::size_t> next(groupStart.begin(), groupStart.end() - 1);
    std::vector<const Edge*> grouped(edges.size());
    std::vector<int> firstEnds;  // in the order first met
    for (const Edge& e : edges) {
        const auto v = static_cast<std::size_t>(e.either());
        if (next[v] == groupStart[v]) firstEnds.push_back(e.either());
        grouped[next[v]++] = &e;
    }

    ConsoleText out(stream);
    out << '\n';
    for (const int firstEnd : firstEnds) {
        out << firstEnd;
        const auto v = static_cast<std::size_t>(firstEnd);
        for (std::size_t k = groupStart[v]; k < groupStart[v + 1]; ++k) {
            const Edge& f = *grouped[k];
            out << " -> " << f.other(f.either()) << " [" << f.weight() << "] ";
        }
        out << '\n';
    }
}

void primReport(std::ostream& out, double weight, const std::vector<Edge>& edges) {
    out << "Minimaler Spannbaum(MST) nach Prim :\nGewicht: " << weight;
    print_mst(out, edges);
}

void kruskalReport(std::ostream& out, double weight, const std::vector<Edge>& edges) {
    out << "Minimaler Spannbaum(MST) nach Kruskal :\nGewicht: " << weight;
    print_mst(out, edges);
}

// Lists the directed edges, one line per source that has any.
void print_digraph(std::ostream& stream, const EdgeWeightedDigraph& G) {
    ConsoleText out(stream);
    int lastFrom = -1;
    for (int v = 0; v < G.getV(); ++v) {
        for (const DirectedEdge& e : G.adjacent(v)) {
            if (e.from() != lastFrom) out << '\n' << e.from();
            out << " -> " << e.to() << " [" << e.weight() << "] ";
            lastFrom = e.from();
        }
    }
    out << "\n\n";
}

namespace {

// A weight as std::to_string writes it ("%f": six decimals); to_chars gives
// the same text without parsing a format.
void appendFixed(ConsoleText& out, double weight) {
    char text[400];  // "%f" of the largest double has 316 characters
    *DoubleChars::fixed6(text, text + sizeof text - 1, weight) = '\0';
    out << text;
}

}  // namespace

void pathReport(std::ostream& stream, const std::vector<DirectedEdge>& path, bool reached, bool negativeCycle, int t) {
    stream << "Pfad: ";
    if (negativeCycle) {
        stream << "Negativer Zyklus gefunden\n";
        return;
    }
    if (!reached) {
        stream << "Kein Weg gefunden\n";
        return;
    }

    ConsoleText out(stream);
    double cost = 0;
    for (const DirectedEdge& e : path) {
        cost += e.weight();
        out << e.from() << " [";
        appendFixed(out, e.weight());
        out << "]  -> ";
    }
    out << t << "\nKosten: " << cost << '\n';
}

namespace {

void mstPrim(const EdgeWeightedGraph& G) {
    int s = 0;
    if (!askVertex(G, "Start Knoten ?> ", s)) return;
    const PrimMST prim(G, s);
    primReport(std::cout, prim.weight(), prim.edges());
}

void mstKruskal(const EdgeWeightedGraph& G) {
    const KruskalMST kruskal(G);
    kruskalReport(std::cout, kruskal.weight(), kruskal.edges());
}

// The vertex tests use the undirected view; both views share their vertices.
void shortestPath(const EdgeWeightedGraph& graph, const EdgeWeightedDigraph& G) {
    int s = 0;
    int t = 0;
    if (!askVertex(graph, "Start Knoten ?> ", s) || !askVertex(graph, "Ziel Knoten ?>", t)) return;

    std::optional<DijkstraSP> dsp;
    {
        TerminalProgress progress("Knoten entnommen:", G.getV());
        dsp.emplace(G, s, t, [&progress](long long taken) { progress.show(taken); });
    }
    print_digraph(std::cout, G);
    pathReport(std::cout, dsp->pathTo(t), dsp->hasPathTo(t), dsp->hasNegativeCycle(), t);
}

bool get_edge_values(const EdgeWeightedGraph& G, int& v, int& w) {
    return askVertex(G, "Start Knoten ?>", v) && askVertex(G, "Ziel Knoten ?>", w);
}

void deleteEdge(EdgeWeightedGraph& graph, EdgeWeightedDigraph& digraph) {
    int v = 0;
    int w = 0;
    if (!get_edge_values(graph, v, w)) return;
    const bool removedUndirected = graph.del_Edge(Edge(v, w, 0.0));
    const bool removedDirected = digraph.del_Edge(DirectedEdge(v, w, 0.0));
    if (removedUndirected || removedDirected) {
        std::cout << "Die Kante (" << v << " ; " << w << ") wurde gelöscht.\n";
    } else {
        std::cout << "Die Kante (" << v << " ; " << w << ") wurde nicht gefunden.\n";
    }
}

void addEdge(EdgeWeightedGraph& graph, EdgeWeightedDigraph& digraph) {
    int v = 0;
    int w = 0;
    const bool accepted = get_edge_values(graph, v, w);
    std::cout << '\n';
    const int weight = ask("Gewicht ?>");  // asked even after a rejected vertex
    if (!accepted) return;
    graph.add(Edge(v, w, weight));
    digraph.add(DirectedEdge(v, w, weight));
    std::cout << "Die Kante (" << v << " ; " << w << " ; " << weight << ") wurde hinzugefügt.\n";
}

// Replaces both views with graph file `choice`; on any failure everything
// stays as it was.
void loadGraph(std::string& filename, EdgeWeightedGraph& graph, EdgeWeightedDigraph& digraph) {
    std::cout << "\nGraph einlesen\n"
                 "1) Graph1\n"
                 "2) Graph2\n"
                 "3) Graph3\n";
    const int choice = ask("?> ");
    const std::string name = "graph" + std::to_string(choice) + ".txt";
    if (choice < 1 || choice > 3 || !canOpenGraphFile(name)) {
        std::cout << "\nGraph nicht gefunden\n";
        return;
    }
    try {
        // The file is read once for both views, and both are built before
        // either is replaced.
        const GraphFile file = readGraphFile(name);
        EdgeWeightedGraph newGraph(file);
        EdgeWeightedDigraph newDigraph(file);
        graph = std::move(newGraph);
        digraph = std::move(newDigraph);
    } catch (const std::runtime_error& error) {
        std::cout << "\nGraph " << choice << " konnte nicht eingelesen werden: " << error.what() << '\n';
        return;
    }
    filename = name;
    std::cout << "\nGraph " << choice << " wurde eingelesen\n";
}

}  // namespace

void PrintGrapf(std::ostream& stream, const EdgeWeightedGraph& G) {
    ConsoleText out(stream);
    out << '\n';
    for (int i = 0; i < G.getV(); ++i) {
        out << i << " -> ";
        const std::vector<Edge>& list = G.adjacent(i);
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k > 0) out << " -> ";
            out << list[k].other(i) << '[' << list[k].weight() << ']';
        }
        out << '\n';
    }
}

namespace {

void printMenu() {
    std::cout << "\nQuarnel 4: Graphenalgorithem:\n"
                 "1) Graph einlesen\n"
                 "2) Tiefensuche\n"
                 "3) Breitensuche\n"
                 "4) MST nach Prim\n"
                 "5) MST nach Kruskal\n"
                 "6) Kuerzeste Wege nach Dijkstra\n"
                 "7) Ausgabe der Adjazenzliste\n"
                 "8) Kante löschen\n"
                 "9) Kante hinzufügen\n"
                 "10) Programm beenden\n";
}

}  // namespace

void runMenu() {
    std::string filename;  // empty until a graph file was loaded
    EdgeWeightedGraph graph(filename);
    EdgeWeightedDigraph digraph(filename);
    try {
        while (true) {
            if (filename.empty()) std::cout << "\nGraph nicht gefunden\n";
            printMenu();
            switch (ask("? > ")) {
                case 1: loadGraph(filename, graph, digraph); break;
                case 2: search(graph, true); break;
                case 3: search(graph, false); break;
                case 4: mstPrim(graph); break;
                case 5: mstKruskal(graph); break;
                case 6: shortestPath(graph, digraph); break;
                case 7: PrintGrapf(std::cout, graph); break;
                case 8: deleteEdge(graph, digraph); break;
                case 9: addEdge(graph, digraph); break;
                case 10: return;
                default: break;
            }
        }
    } catch (const InputEnded&) {
        std::cout << '\n';
    }
}
