// kantenwerk: a console for classic algorithms on small edge-weighted graphs.
// At every start it runs its self-check, then a numbered menu loads a graph
// file into an undirected and a directed view and runs the algorithms on
// them. Every command works on copies of the views, except the two edit
// commands, which change both views together.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DijkstraSP.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "KruskalMST.h"
#include "PrimMST.h"
#include "VertexRange.h"
#include "WholeNumber.h"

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
        std::vector<Edge> edges;  // the vertex's list, copied once per visit
        std::size_t next;         // position in `edges` to look at next
    };

    std::cout << v;
    marked[v] = true;
    std::vector<Frame> stack{{v, G.getAdj(v), 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.edges.size()) {
            stack.pop_back();
            continue;
        }
        const int from = frame.vertex;
        const int w = frame.edges[frame.next++].other(from);
        if (marked[w]) continue;
        edgeTo[w] = from;
        std::cout << " -> " << w;
        marked[w] = true;
        stack.push_back({w, G.getAdj(w), 0});
    }
}

bool DFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    resetArrays(G, marked, edgeTo);
    if (!isVertexIn(v, G.getV())) return false;
    DFS_recursive(G, v, marked, edgeTo);
    std::cout << std::endl;
    return allMarked(marked);
}

// Prints the vertices in dequeue order, each followed by a blank, and leaves
// the line open for the caller.
bool BFS(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo) {
    resetArrays(G, marked, edgeTo);
    if (!isVertexIn(v, G.getV())) return false;
    std::queue<int> queue;
    marked[v] = true;
    queue.push(v);
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop();
        std::cout << u << " ";
        for (const Edge& e : G.getAdj(u)) {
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
        std::cout << printable(token) << " ist keine ganze Zahl" << std::endl << prompt << std::flush;
    }
    throw InputEnded{};
}

}  // namespace

bool isInGrapf(EdgeWeightedGraph G, int v) { return isVertexIn(v, G.getV()); }

namespace {

// Asks for a vertex on a fresh line and says so when G lacks it.
bool askVertex(const EdgeWeightedGraph& G, const std::string& prompt, int& v) {
    std::cout << std::endl;
    v = ask(prompt);
    if (isInGrapf(G, v)) return true;
    std::cout << v << " ist nicht im Graphen" << std::endl;
    return false;
}

}  // namespace

void search(EdgeWeightedGraph G, int choice) {
    int s = 0;
    std::vector<bool> marked;
    std::vector<int> edgeTo;
    if (!askVertex(G, "Suche nach ?> ", s)) return;

    bool connected = false;
    if (choice == 2) {
        std::cout << "Tiefensuche(Depth - First - Search(DFS)) - Startknoten: " << s << std::endl
                  << "Besuchsreihenfolge :" << std::endl;
        connected = Graphsearch::DFS(G, s, marked, edgeTo);
    } else {
        std::cout << "Breitensuche(Breadth - First - Search(BFS)) - Startknoten: " << s << std::endl
                  << "Besuchsreihenfolge :" << std::endl;
        connected = Graphsearch::BFS(G, s, marked, edgeTo);
    }

    std::cout << std::endl << "Marked Array:";
    for (std::size_t i = 0; i < marked.size(); ++i) std::cout << std::endl << i << " -> " << marked[i];
    std::cout << std::endl << "Edge To Array:";
    for (std::size_t i = 0; i < edgeTo.size(); ++i) std::cout << std::endl << i << " -> " << edgeTo[i];
    if (connected) {
        std::cout << std::endl << "Graph ist zusammenhaengend" << std::endl;
    } else {
        std::cout << std::endl << "Graph ist nicht zusammenhaengend" << std::endl;
    }
}

// Prints tree edges grouped by their first end, one line per first end in
// the order first met, each line in list order.
void print_mst(std::vector<Edge> edges) {
    std::vector<int> firstEnds;               // in the order first met
    std::map<int, std::vector<Edge>> groups;  // edges by first end, in list order
    for (const Edge& e : edges) {
        std::vector<Edge>& group = groups[e.either()];
        if (group.empty()) firstEnds.push_back(e.either());
        group.push_back(e);
    }

    std::cout << std::endl;
    for (const int firstEnd : firstEnds) {
        std::cout << firstEnd;
        for (const Edge& f : groups[firstEnd]) std::cout << " -> " << f.other(f.either()) << " [" << f.weight() << "] ";
        std::cout << std::endl;
    }
}

void mstPrim(EdgeWeightedGraph G) {
    int s = 0;
    if (!askVertex(G, "Start Knoten ?> ", s)) return;
    const PrimMST prim(std::move(G), s);
    std::cout << "Minimaler Spannbaum(MST) nach Prim :" << std::endl << "Gewicht: " << prim.weight();
    print_mst(prim.edges());
}

void mstKruskal(EdgeWeightedGraph G) {
    const KruskalMST kruskal(std::move(G));
    std::cout << "Minimaler Spannbaum(MST) nach Kruskal :" << std::endl << "Gewicht: " << kruskal.weight();
    print_mst(kruskal.edges());
}

// Lists the directed edges, one line per source that has any.
void print_digraph(EdgeWeightedDigraph G) {
    int lastFrom = -1;
    for (const DirectedEdge& e : G.edges()) {
        if (e.from() != lastFrom) std::cout << std::endl << e.from();
        std::cout << " -> " << e.to() << " [" << e.weight() << "] ";
        lastFrom = e.from();
    }
    std::cout << std::endl << std::endl;
}

// The vertex tests use the undirected view; both views share their vertices.
void shortestPath(const EdgeWeightedGraph& graph, EdgeWeightedDigraph G) {
    int s = 0;
    int t = 0;
    if (!askVertex(graph, "Start Knoten ?> ", s) || !askVertex(graph, "Ziel Knoten ?>", t)) return;

    const DijkstraSP dsp(G, s);
    const std::vector<DirectedEdge> path = dsp.pathTo(t);
    print_digraph(G);
    std::cout << "Pfad: ";
    if (dsp.hasNegativeCycle()) {
        std::cout << "Negativer Zyklus gefunden" << std::endl;
        return;
    }
    if (!dsp.hasPathTo(t)) {
        std::cout << "Kein Weg gefunden" << std::endl;
        return;
    }

    std::string pathText;
    double cost = 0;
    for (const DirectedEdge& e : path) {
        cost += e.weight();
        pathText += std::to_string(e.from()) + " [" + std::to_string(e.weight()) + "] " + " -> ";
    }
    std::cout << pathText << t << std::endl << "Kosten: " << cost << std::endl;
}

bool get_edge_values(EdgeWeightedGraph& G, int& v, int& w) {
    return askVertex(G, "Start Knoten ?>", v) && askVertex(G, "Ziel Knoten ?>", w);
}

void deleteEdge(EdgeWeightedGraph& graph, EdgeWeightedDigraph& digraph) {
    int v = 0;
    int w = 0;
    if (!get_edge_values(graph, v, w)) return;
    const bool removedUndirected = graph.del_Edge(Edge(v, w, 0.0));
    const bool removedDirected = digraph.del_Edge(DirectedEdge(v, w, 0.0));
    if (removedUndirected || removedDirected) {
        std::cout << "Die Kante (" << v << " ; " << w << ") wurde gelöscht." << std::endl;
    } else {
        std::cout << "Die Kante (" << v << " ; " << w << ") wurde nicht gefunden." << std::endl;
    }
}

void addEdge(EdgeWeightedGraph& graph, EdgeWeightedDigraph& digraph) {
    int v = 0;
    int w = 0;
    const bool accepted = get_edge_values(graph, v, w);
    std::cout << std::endl;
    const int weight = ask("Gewicht ?>");  // asked even after a rejected vertex
    if (!accepted) return;
    graph.add(Edge(v, w, weight));
    digraph.add(DirectedEdge(v, w, weight));
    std::cout << "Die Kante (" << v << " ; " << w << " ; " << weight << ") wurde hinzugefügt." << std::endl;
}

// Replaces both views with graph file `choice`; on any failure everything
// stays as it was.
void loadGraph(std::string& filename, EdgeWeightedGraph& graph, EdgeWeightedDigraph& digraph) {
    std::cout << std::endl
              << "Graph einlesen" << std::endl
              << "1) Graph1" << std::endl
              << "2) Graph2" << std::endl
              << "3) Graph3" << std::endl;
    const int choice = ask("?> ");
    const std::string name = "graph" + std::to_string(choice) + ".txt";
    if (choice < 1 || choice > 3 || !std::ifstream(name)) {
        std::cout << std::endl << "Graph nicht gefunden" << std::endl;
        return;
    }
    try {
        // Both are read before either is replaced.
        EdgeWeightedGraph newGraph(name);
        EdgeWeightedDigraph newDigraph(name);
        graph = std::move(newGraph);
        digraph = std::move(newDigraph);
    } catch (const std::runtime_error& error) {
        std::cout << std::endl
                  << "Graph " << choice << " konnte nicht eingelesen werden: " << error.what() << std::endl;
        return;
    }
    filename = name;
    std::cout << std::endl << "Graph " << choice << " wurde eingelesen" << std::endl;
}

void PrintGrapf(EdgeWeightedGraph G) {
    const std::vector<std::vector<Edge>> adj = G.getAdj();
    std::cout << std::endl;
    for (int i = 0; i < G.getV(); ++i) {
        std::cout << i << " -> ";
        for (std::size_t k = 0; k < adj[i].size(); ++k) {
            if (k > 0) std::cout << " -> ";
            std::cout << adj[i][k].other(i) << "[" << adj[i][k].weight() << "]";
        }
        std::cout << std::endl;
    }
}

// The unit tests link the functions above without this entry point.
#ifndef KANTENWERK_NO_MAIN

#include "SelfCheckRunner.h"

namespace {

void printMenu() {
    std::cout << std::endl
              << "Quarnel 4: Graphenalgorithem:" << std::endl
              << "1) Graph einlesen" << std::endl
              << "2) Tiefensuche" << std::endl
              << "3) Breitensuche" << std::endl
              << "4) MST nach Prim" << std::endl
              << "5) MST nach Kruskal" << std::endl
              << "6) Kuerzeste Wege nach Dijkstra" << std::endl
              << "7) Ausgabe der Adjazenzliste" << std::endl
              << "8) Kante löschen" << std::endl
              << "9) Kante hinzufügen" << std::endl
              << "10) Programm beenden" << std::endl;
}

}  // namespace

int main() {
    runSelfCheck();  // the menu follows whatever its report says

    std::string filename;  // empty until a graph file was loaded
    EdgeWeightedGraph graph(filename);
    EdgeWeightedDigraph digraph(filename);
    try {
        while (true) {
            if (filename.empty()) std::cout << std::endl << "Graph nicht gefunden" << std::endl;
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
        std::cout << std::endl;
    }
    return 0;
}

#endif
