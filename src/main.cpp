// kantenwerk: a console for classic algorithms on small edge-weighted graphs.
// At every start it runs its self-check, then a numbered menu loads a graph
// file into an undirected and a directed view and runs the algorithms on
// them. Only the two edit commands change the views, always both together;
// every other command only reads them. Output is not flushed per line: a
// prompt flushes standard output before the program waits for input, and
// the end of the program flushes the rest.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DijkstraSP.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphFile.h"
#include "KruskalMST.h"
#include "NumberText.h"
#include "PrimMST.h"
#include "VertexRange.h"
#include "WholeNumber.h"

namespace {

// Text for standard output, collected and handed over in large pieces: the
// listings of a big graph are millions of small numbers, and each stream
// insertion costs more than the number itself. Whatever it holds reaches
// std::cout when it is destroyed, so that it keeps its place among the
// other output.
class ConsoleText {
public:
    ConsoleText() = default;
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
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }

private:
    ConsoleText& spill() {
        if (text.size() >= 1 << 16) flush();
        return *this;
    }

    std::string text;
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

bool allMarked(const std::vector<bool>& marked) {
    return std::find(marked.begin(), marked.end(), false) == marked.end();
}

}  // namespace

// Visits v and, depth first, every unmarked vertex reachable through it,
// printing each as it is first visited. The arrays must be sized for G. An
// explicit stack of (vertex, next list position) replaces the recursion,
// with the same visiting order, so a long path cannot overflow the stack.
void DFS_recursive(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    struct Frame {
        int vertex;
        std::size_t next;  // position in the vertex's list to look at next
    };

    ConsoleText out;
    out << v;
    marked[v] = true;
    std::vector<Frame> stack{{v, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<Edge>& edges = G.adjacent(frame.vertex);
        if (frame.next == edges.size()) {
            stack.pop_back();
            continue;
        }
        const int from = frame.vertex;
        const int w = edges[frame.next++].other(from);
        if (marked[w]) continue;
        edgeTo[w] = from;
        out << " -> " << w;
        marked[w] = true;
        stack.push_back({w, 0});
    }
}

bool DFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    resetArrays(G, marked, edgeTo);
    if (!isVertexIn(v, G.getV())) return false;
    DFS_recursive(G, v, marked, edgeTo);
    std::cout << '\n';
    return allMarked(marked);
}

// Prints the vertices in dequeue order, each followed by a blank, and leaves
// the line open for the caller.
bool BFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    resetArrays(G, marked, edgeTo);
    if (!isVertexIn(v, G.getV())) return false;
    ConsoleText out;
    std::queue<int> queue;
    marked[v] = true;
    queue.push(v);
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop();
        out << u << ' ';
        for (const Edge& e : G.adjacent(u)) {
            const int w = e.other(u);
            if (!marked[w]) {
                edgeTo[w] = u;
                marked[w] = true;  // on enqueueing, so that no vertex is queued twice
                queue.push(w);
            }
        }
    }
    return allMarked(marked);
}

}  // namespace Graphsearch

namespace {

// Standard input ended while the console waited for a number.
struct InputEnded {};

// The token with control bytes in caret notation (ESC as ^[, DEL as ^?), as
// cat -v shows them, so that a stray arrow key cannot move the cursor.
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

void search(const EdgeWeightedGraph& G, int choice) {
    int s = 0;
    std::vector<bool> marked;
    std::vector<int> edgeTo;
    if (!askVertex(G, "Suche nach ?> ", s)) return;

    bool connected = false;
    if (choice == 2) {
        std::cout << "Tiefensuche(Depth - First - Search(DFS)) - Startknoten: " << s << "\nBesuchsreihenfolge :\n";
        connected = Graphsearch::DFS(G, s, marked, edgeTo);
    } else {
        std::cout << "Breitensuche(Breadth - First - Search(BFS)) - Startknoten: " << s << "\nBesuchsreihenfolge :\n";
        connected = Graphsearch::BFS(G, s, marked, edgeTo);
    }

    ConsoleText out;
    out << "\nMarked Array:";
    for (std::size_t i = 0; i < marked.size(); ++i) out << '\n' << i << " -> " << (marked[i] ? '1' : '0');
    out << "\nEdge To Array:";
    for (std::size_t i = 0; i < edgeTo.size(); ++i) out << '\n' << i << " -> " << edgeTo[i];
    out.flush();
    if (connected) {
        std::cout << "\nGraph ist zusammenhaengend\n";
    } else {
        std::cout << "\nGraph ist nicht zusammenhaengend\n";
    }
}

// Prints tree edges grouped by their first end, one line per first end in
// the order first met, each line in list order. The groups are laid out in
// one array by counting, so the time is linear in the edges and the largest
// first end.
void print_mst(const std::vector<Edge>& edges) {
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

    ConsoleText out;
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

void mstPrim(const EdgeWeightedGraph& G) {
    int s = 0;
    if (!askVertex(G, "Start Knoten ?> ", s)) return;
    const PrimMST prim(G, s);
    std::cout << "Minimaler Spannbaum(MST) nach Prim :\nGewicht: " << prim.weight();
    print_mst(prim.edges());
}

void mstKruskal(const EdgeWeightedGraph& G) {
    const KruskalMST kruskal(G);
    std::cout << "Minimaler Spannbaum(MST) nach Kruskal :\nGewicht: " << kruskal.weight();
    print_mst(kruskal.edges());
}

// Lists the directed edges, one line per source that has any.
void print_digraph(const EdgeWeightedDigraph& G) {
    ConsoleText out;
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

// A weight as std::to_string writes it ("%f": six decimals).
void appendFixed(ConsoleText& out, double weight) {
    char text[400];  // "%f" of the largest double has 316 characters
    std::snprintf(text, sizeof text, "%f", weight);
    out << text;
}

}  // namespace

// The vertex tests use the undirected view; both views share their vertices.
void shortestPath(const EdgeWeightedGraph& graph, const EdgeWeightedDigraph& G) {
    int s = 0;
    int t = 0;
    if (!askVertex(graph, "Start Knoten ?> ", s) || !askVertex(graph, "Ziel Knoten ?>", t)) return;

    const DijkstraSP dsp(G, s);
    const std::vector<DirectedEdge> path = dsp.pathTo(t);
    print_digraph(G);
    std::cout << "Pfad: ";
    if (dsp.hasNegativeCycle()) {
        std::cout << "Negativer Zyklus gefunden\n";
        return;
    }
    if (!dsp.hasPathTo(t)) {
        std::cout << "Kein Weg gefunden\n";
        return;
    }

    ConsoleText out;
    double cost = 0;
    for (const DirectedEdge& e : path) {
        cost += e.weight();
        out << e.from() << " [";
        appendFixed(out, e.weight());
        out << "]  -> ";
    }
    out << t << "\nKosten: " << cost << '\n';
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
    if (choice < 1 || choice > 3 || !std::ifstream(name)) {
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

void PrintGrapf(const EdgeWeightedGraph& G) {
    ConsoleText out;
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

// The unit tests link the functions above without this entry point.
#ifndef KANTENWERK_NO_MAIN

#include <filesystem>
#include <streambuf>
#include <system_error>

#include "GraphDot.h"
#include "SelfCheckRunner.h"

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

void printHelp() {
    std::cout << "Aufruf: kantenwerk [--skip-self-check] [ORDNER]\n"
                 "        kantenwerk --dot DATEI [dfs S | bfs S | prim S | kruskal | dijkstra S T]\n"
                 "\n"
                 "Klassische Graphenalgorithmen auf kleinen kantengewichteten Graphen. Ohne --dot\n"
                 "läuft zuerst der Selbsttest mit graph1.txt, graph2.txt und graph3.txt, dann\n"
                 "folgt das Menü, das diese Dateien einliest.\n"
                 "\n"
                 "  ORDNER             in diesem Ordner arbeiten: dort sucht das Programm die drei\n"
                 "                     Graphdateien (sonst im aktuellen Ordner)\n"
                 "  --skip-self-check  den Selbsttest auslassen und gleich das Menü zeigen\n"
                 "  --dot DATEI        die Graphdatei DATEI als Graphviz-DOT ausgeben und enden;\n"
                 "                     mit einem Verfahren ist dessen Ergebnis hervorgehoben:\n"
                 "                     dfs S, bfs S   Suchbaum der Tiefen- oder Breitensuche ab S\n"
                 "                     prim S         minimaler Spannbaum nach Prim ab S\n"
                 "                     kruskal        minimaler Spannwald nach Kruskal\n"
                 "                     dijkstra S T   kürzester Weg von S nach T (gerichtet)\n"
                 "  -h, --help         diese Hilfe zeigen\n"
                 "\n"
                 "Beispiel: kantenwerk --dot graph1.txt prim 0 | dot -Tsvg > prim.svg\n";
}

// A wrong call: one line on standard error, and the status for it.
int usageError(const std::string& message) {
    std::cerr << "kantenwerk: " << message << " (Hilfe: kantenwerk --help)\n";
    return 2;
}

// Swallows what the searches print while a picture is made.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

class SilencedOutput {
public:
    SilencedOutput() : previous(std::cout.rdbuf(&null)) {}
    ~SilencedOutput() { std::cout.rdbuf(previous); }
    SilencedOutput(const SilencedOutput&) = delete;
    SilencedOutput& operator=(const SilencedOutput&) = delete;

private:
    NullBuffer null;
    std::streambuf* previous;
};

std::string formatted(double value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

// The search tree as edges of G: the edge through which each vertex was
// first reached, the first in its parent's list that leads to it.
std::vector<Edge> searchTree(const EdgeWeightedGraph& G, const std::vector<int>& edgeTo) {
    std::vector<Edge> tree;
    for (int v = 0; v < static_cast<int>(edgeTo.size()); ++v) {
        if (edgeTo[v] < 0) continue;
        const std::vector<Edge>& list = G.adjacent(edgeTo[v]);
        const auto edge =
            std::find_if(list.begin(), list.end(), [&](const Edge& e) { return e.other(edgeTo[v]) == v; });
        if (edge != list.end()) tree.push_back(*edge);
    }
    return tree;
}

// kantenwerk --dot FILE [ALGORITHM VERTICES...]: the picture of a graph file,
// with the result the menu would compute on it.
int dotCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usageError("--dot braucht eine Graphdatei");
    const std::string& name = args[0];
    const std::string algorithm = args.size() > 1 ? args[1] : "";
    std::size_t vertexCount = 0;
    if (algorithm == "dfs" || algorithm == "bfs" || algorithm == "prim") {
        vertexCount = 1;
    } else if (algorithm == "dijkstra") {
        vertexCount = 2;
    } else if (!algorithm.empty() && algorithm != "kruskal") {
        return usageError("unbekanntes Verfahren '" + printable(algorithm) +
                          "' (dfs, bfs, prim, kruskal oder dijkstra)");
    }
    const std::size_t given = args.size() > 2 ? args.size() - 2 : 0;
    if (given < vertexCount) {
        return usageError(algorithm +
                          (vertexCount == 1 ? " braucht einen Startknoten" : " braucht Start- und Zielknoten"));
    }
    if (given > vertexCount) return usageError("zu viele Argumente: '" + printable(args[2 + vertexCount]) + "'");
    std::vector<int> vertices;
    for (std::size_t k = 2; k < args.size(); ++k) {
        const std::optional<int> v = wholeNumberAsInt(args[k]);
        if (!v) return usageError("'" + printable(args[k]) + "' ist keine ganze Zahl");
        vertices.push_back(*v);
    }

    std::error_code error;
    if (std::filesystem::is_directory(name, error) || !std::ifstream(name)) {
        std::cerr << "kantenwerk: " << printable(name) << ": keine lesbare Datei\n";
        return 1;
    }
    std::optional<EdgeWeightedGraph> G;
    std::optional<EdgeWeightedDigraph> D;
    try {
        const GraphFile file = readGraphFile(name);
        G.emplace(file);
        D.emplace(file);
    } catch (const std::runtime_error& e) {
        std::cerr << "kantenwerk: " << printable(name) << ": " << e.what() << '\n';
        return 1;
    }
    for (const int v : vertices) {
        if (isInGrapf(*G, v)) continue;
        std::cerr << "kantenwerk: " << printable(name) << ": Knoten " << v << " ist nicht im Graphen";
        if (G->getV() > 0) {
            std::cerr << " (0 bis " << G->getV() - 1 << ")\n";
        } else {
            std::cerr << " (der Graph hat keine Knoten)\n";
        }
        return 2;
    }

    DotResult result;
    if (algorithm.empty()) {
        writeDot(std::cout, *G);
    } else if (algorithm == "dfs" || algorithm == "bfs") {
        std::vector<bool> marked;
        std::vector<int> edgeTo;
        {
            const SilencedOutput silence;
            if (algorithm == "dfs") {
                Graphsearch::DFS(*G, vertices[0], marked, edgeTo);
            } else {
                Graphsearch::BFS(*G, vertices[0], marked, edgeTo);
            }
        }
        result.title = (algorithm == "dfs" ? "Tiefensuche ab " : "Breitensuche ab ") + std::to_string(vertices[0]);
        result.start = vertices[0];
        writeDot(std::cout, *G, searchTree(*G, edgeTo), result);
    } else if (algorithm == "prim") {
        const PrimMST prim(*G, vertices[0]);
        result.title = "Prim ab " + std::to_string(vertices[0]) + ": Gewicht " + formatted(prim.weight());
        result.start = vertices[0];
        writeDot(std::cout, *G, prim.edges(), result);
    } else if (algorithm == "kruskal") {
        const KruskalMST kruskal(*G);
        result.title = "Kruskal: Gewicht " + formatted(kruskal.weight());
        writeDot(std::cout, *G, kruskal.edges(), result);
    } else {
        const int s = vertices[0];
        const int t = vertices[1];
        const DijkstraSP dsp(*D, s);
        const std::vector<DirectedEdge> path = dsp.pathTo(t);
        result.title = "Dijkstra von " + std::to_string(s) + " nach " + std::to_string(t) + ": ";
        if (dsp.hasNegativeCycle()) {
            result.title += "Negativer Zyklus gefunden";
        } else if (!dsp.hasPathTo(t)) {
            result.title += "Kein Weg gefunden";
        } else {
            double cost = 0;
            for (const DirectedEdge& e : path) cost += e.weight();
            result.title += "Kosten " + formatted(cost);
        }
        result.start = s;
        result.target = t;
        writeDot(std::cout, *D, path, result);
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool skipSelfCheck = false;
    std::optional<std::string> folder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            printHelp();
            return 0;
        }
        if (arg == "--skip-self-check") {
            skipSelfCheck = true;
        } else if (arg == "--dot") {
            if (folder) return usageError("--dot und ORDNER zusammen gehen nicht");
            return dotCommand(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()));
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unbekannte Option '" + printable(arg) + "'");
        } else if (folder) {
            return usageError("zu viele Argumente: '" + printable(arg) + "'");
        } else {
            folder = arg;
        }
    }
    if (folder) {
        std::error_code error;
        if (!std::filesystem::is_directory(*folder, error)) {
            std::cerr << "kantenwerk: '" << printable(*folder) << "' ist kein Ordner\n";
            return 2;
        }
        std::filesystem::current_path(*folder, error);
        if (error) {
            std::cerr << "kantenwerk: in '" << printable(*folder)
                      << "' kann nicht gearbeitet werden: " << error.message() << '\n';
            return 2;
        }
    }

    if (!skipSelfCheck) runSelfCheck();  // the menu follows whatever its report says

    std::string filename;  // empty until a graph file was loaded
    EdgeWeightedGraph graph(filename);
    EdgeWeightedDigraph digraph(filename);
    try {
        while (true) {
            if (filename.empty()) std::cout << "\nGraph nicht gefunden\n";
            printMenu();
            switch (ask("? > ")) {
                case 1: loadGraph(filename, graph, digraph); break;
                case 2: search(graph, 2); break;
                case 3: search(graph, 3); break;
                case 4: mstPrim(graph); break;
                case 5: mstKruskal(graph); break;
                case 6: shortestPath(graph, digraph); break;
                case 7: PrintGrapf(graph); break;
                case 8: deleteEdge(graph, digraph); break;
                case 9: addEdge(graph, digraph); break;
                case 10: return 0;
                default: break;
            }
        }
    } catch (const InputEnded&) {
        std::cout << '\n';
    }
    return 0;
}

#endif
