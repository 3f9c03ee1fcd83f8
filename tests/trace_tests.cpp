/*
 * Checks recorded runs of graph algorithms against the plain algorithms that keep no record.
 * Recorders receive an algorithm's events and append steps to a Trace; replay() turns the first k
 * steps back into a table, a drawing state and a note, and the tests compare these with arrays,
 * queues, trees and reports computed separately. Some checkers derive from a recorder, let it
 * record an event first and then compare at that moment. Further cases fix step texts worked by
 * hand, exercise questions, the HTML page, streamed output and the child process that lays out the
 * drawing.
 */
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <catch2/catch.hpp>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "CaptureStdout.h"
#include "Console.h"
#include "DijkstraRecorder.h"
#include "DijkstraSP.h"
#include "EdgeEnds.h"
#include "GraphDot.h"
#include "GraphSearch.h"
#include "KeyedQueueSearch.h"
#include "KruskalMST.h"
#include "KruskalRecorder.h"
#include "PrimMST.h"
#include "PrimRecorder.h"
#include "RandomGraphs.h"
#include "RecordedRuns.h"
#include "SearchRecorder.h"
#include "StepTexts.h"
#include "Trace.h"
#include "TracePage.h"
#include "reference/ReferenceQueueLine.h"

namespace {

// Splits at white space and drops the arrows, so "0 -> 2 -> 1" gives 0, 2, 1. A token that is
// neither an arrow nor a number makes std::stoi throw, which fails the test.
std::vector<int> visitingOrder(const std::string& printed) {
    std::vector<int> order;
    std::istringstream in(printed);
    std::string token;
    while (in >> token) {
        if (token != "->") order.push_back(std::stoi(token));
    }
    return order;
}

// A name is an index into edges(). The result keeps the order of the names and their repeats, so
// callers can compare sequences and not just sets.
std::vector<Edge> namedEdges(const EdgeWeightedGraph& G, const std::vector<int>& names) {
    const std::vector<Edge> all = G.edges();
    std::vector<Edge> edges;
    for (const int name : names) edges.push_back(all[name]);
    return edges;
}

std::vector<DirectedEdge> namedEdges(const EdgeWeightedDigraph& G, const std::vector<int>& names) {
    const std::vector<DirectedEdge> all = G.edges();
    std::vector<DirectedEdge> edges;
    for (const int name : names) edges.push_back(all[name]);
    return edges;
}

// Brings two lists into one order so that they compare as multisets. The weight is part of the
// order because parallel edges share both ends.
std::vector<Ends> sorted(std::vector<Ends> ends) {
    std::sort(ends.begin(), ends.end(), [](const Ends& a, const Ends& b) {
        return std::tie(a.first, a.second, a.weight) < std::tie(b.first, b.second, b.weight);
    });
    return ends;
}

// The queued edges of the replayed drawing, by ends and weight.
std::vector<Ends> drawnQueue(const Trace& trace, const EdgeWeightedGraph& G) {
    // Replays the whole trace recorded so far, so a call in the middle of a run gives the drawing
    // as it stands after the latest step.
    const TraceState state = replay(trace, trace.steps.size(), G.getV(), G.getE());
    const std::vector<Edge> all = G.edges();
    std::vector<Edge> queued;
    for (int name = 0; name < G.getE(); ++name) {
        // queued is a count, not a flag: an edge with count 2 goes into the list twice. A count
        // below zero would mean that the trace took an edge out more often than it put it in.
        REQUIRE(state.queued[name] >= 0);
        for (int k = 0; k < state.queued[name]; ++k) queued.push_back(all[name]);
    }
    return sorted(ends(queued));
}

// Takes the queue by value and empties that copy, so the running algorithm's queue keeps its
// entries.
std::vector<Ends> heldQueue(EdgePriorityQueue pq) {
    std::vector<Edge> queued;
    for (; !pq.empty(); pq.pop()) queued.push_back(pq.top());
    return sorted(ends(queued));
}

// Passes the events on to a recorder and holds what the drawing shows
// queued against the queue the algorithm holds.
template <typename Recorder>
struct QueueCheck : Recorder {
    QueueCheck(Trace& trace, const EdgeWeightedGraph& G) : Recorder(trace, G), trace(trace), G(G) {}
    // The base class has to record the change first. Only then does the trace contain it, and both
    // the replayed drawing and the shown line can be held against pq.
    void queueChanged(const EdgePriorityQueue& pq) {
        Recorder::queueChanged(pq);
        REQUIRE(drawnQueue(trace, G) == heldQueue(pq));
        REQUIRE(Recorder::shownContainer() == referenceQueueLine(pq));
    }
    Trace& trace;
    const EdgeWeightedGraph& G;
};

// Every kept edge is a lightest queued one just before it is taken.
void requireKeptAreLightest(const Trace& trace, const EdgeWeightedGraph& G) {
    const std::vector<Edge> all = G.edges();
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& step = trace.steps[k];
        // A kept edge is recognised by the step's own change of kind tree, not by its text, so
        // this works for Prim and Kruskal alike.
        const bool kept = std::any_of(step.changes.begin(), step.changes.end(),
                                      [](const TraceChange& c) { return c.kind == TraceChange::tree; });
        if (!kept) continue;
        // Applies the first k steps, which is the state just before steps[k]. With k + 1 the kept
        // edge would already have left the queue.
        const TraceState before = replay(trace, k, G.getV(), G.getE());
        INFO("step " << k + 1 << ": " << step.text);
        REQUIRE(before.queued[step.edge] > 0);
        for (int name = 0; name < G.getE(); ++name) {
            // Equal weights pass: which of several lightest edges is taken is not decided here,
            // only that no queued one is lighter.
            if (before.queued[name] > 0) REQUIRE(all[step.edge].weight() <= all[name].weight());
        }
    }
}

// The menu's searches print to standard output, as the self-check expects.
template <typename Print>
std::string printedBy(Print print) {
    // Has to exist before print() runs, and its text is read while it is still alive.
    CaptureStdout capture;
    print();
    return capture.text();
}

template <typename Report>
std::string reportOf(Report report) {
    // Collects what a report function writes to a stream, so that it can be compared with the
    // result string of a trace.
    std::ostringstream text;
    report(text);
    return text.str();
}

}  // namespace

TEST_CASE("Edge names: both list entries of an edge name one edge of edges() with its ends and weight") {
    for (const EdgeWeightedGraph& G : randomGraphs(300, 8, 11)) {
        const EdgeNames names(G);
        const std::vector<Edge> all = G.edges();
        // Counts how often each name turns up in the adjacency lists. Comparing ends and weight
        // alone would not notice two parallel edges of equal weight sharing one name.
        std::vector<int> entries(all.size(), 0);
        for (int v = 0; v < G.getV(); ++v) {
            for (std::size_t k = 0; k < G.adjacent(v).size(); ++k) {
                const Edge& e = G.adjacent(v)[k];
                const Edge& named = all[names.at(v, k)];
                REQUIRE(named.weight() == e.weight());
                // Compares the smaller and the larger end, because the two entries of an edge may
                // give its ends in opposite order.
                REQUIRE(std::minmax(named.either(), named.other(named.either())) ==
                        std::minmax(e.either(), e.other(e.either())));
                ++entries[names.at(v, k)];
            }
        }
        // Two entries for each edge also covers loops: a loop has to stand twice in the list of
        // its one vertex, under the same name both times.
        REQUIRE(std::all_of(entries.begin(), entries.end(), [](int n) { return n == 2; }));
    }
}

TEST_CASE("Traced searches visit as the menu's searches, on tie-heavy graphs with loops and parallel edges") {
    // Catch2 runs the test case once for each value, first depth-first and then breadth-first.
    const bool depthFirst = GENERATE(true, false);
    for (const EdgeWeightedGraph& G : randomGraphs(200, 9, 21)) {
        for (int s = 0; s < G.getV(); ++s) {
            INFO((depthFirst ? "dfs " : "bfs ") << s);
            std::vector<bool> marked;
            std::vector<int> edgeTo;
            const std::string order = printedBy([&] {
                if (depthFirst) {
                    Graphsearch::DFS(G, s, marked, edgeTo);
                } else {
                    Graphsearch::BFS(G, s, marked, edgeTo);
                }
            });
            const Trace trace = traceSearch(G, s, depthFirst);
            // The menu's search is known only by what it prints, so its output is parsed back into
            // numbers for the comparison.
            REQUIRE(trace.order == visitingOrder(order));
            // The tree edge of each vertex after the start joins it to its
            // edgeTo entry.
            const std::vector<Edge> tree = namedEdges(G, trace.resultEdges);
            // Each vertex reached after the start adds one tree edge. For order 0, 2, 1 there are
            // two, and tree[0] belongs to vertex 2, which is why the loop below reads order[k +
            // 1].
            REQUIRE(tree.size() + 1 == trace.order.size());
            for (std::size_t k = 0; k < tree.size(); ++k) {
                const int v = trace.order[k + 1];
                // The tree edge may name its ends in either order, so both sides are put in order
                // before they are compared.
                REQUIRE(std::minmax(tree[k].either(), tree[k].other(tree[k].either())) == std::minmax(v, edgeTo[v]));
            }
            REQUIRE(replay(trace, trace.steps.size(), G.getV(), G.getE()).marked == marked);
            if (depthFirst) {
                // On a visit, the stack holds the path back to the start, as
                // the recursive search's calls would.
                for (const TraceStep& step : trace.steps) {
                    // Only steps that tell of a visit are checked. The text is the filter here, so
                    // a change of this word in the step texts would make the check skip its steps.
                    if (step.text.find(" besucht") == std::string::npos) continue;
                    std::string line = "Stapel:";
                    std::size_t held = 0;
                    // Follows edgeTo from the visited vertex back to the start, whose entry is
                    // negative and ends the loop. This lists the stack from its top down.
                    for (int x = step.vertex; x >= 0; x = edgeTo[x]) {
                        // held counts the whole path while only the first 12 vertices are written.
                        // A path of 14 would end in "... und 2 weitere".
                        if (held++ < 12) line += " " + std::to_string(x);
                    }
                    if (held > 12) line += " ... und " + std::to_string(held - 12) + " weitere";
                    REQUIRE(step.container == line);
                }
            }
            REQUIRE(trace.result == reportOf([&](std::ostream& out) { searchReport(out, G, s, depthFirst); }));
        }
    }
}

TEST_CASE("Traced Prim keeps the menu's tree, a lightest queued edge each time, and draws the queue it holds") {
    for (const EdgeWeightedGraph& G : randomGraphs(200, 9, 31)) {
        for (int s = 0; s < G.getV(); ++s) {
            INFO("prim " << s);
            Trace trace;
            // The checker is passed in as the recorder, so its comparisons run inside the
            // constructor of PrimMST, at each change of the queue.
            QueueCheck<PrimRecorder> recorder(trace, G);
            const PrimMST traced(G, s, recorder);
            const PrimMST menu(G, s);
            // The lists are compared without sorting, so the recorded run must keep the same edges
            // in the same order as the unrecorded one. The next line holds the edges of the
            // observed run itself to the same standard.
            REQUIRE(ends(namedEdges(G, trace.resultEdges)) == ends(menu.edges()));
            REQUIRE(ends(traced.edges()) == ends(menu.edges()));
            requireKeptAreLightest(trace, G);
            // A kept edge is in focus with the vertex it brings into the
            // tree, the one the next step adds.
            for (std::size_t k = 0; k + 1 < trace.steps.size(); ++k) {
                // The loop stops one step early because each kept step is compared with its
                // successor.
                const TraceStep& step = trace.steps[k];
                if (step.text.find(": behalten") == std::string::npos) continue;
                INFO("step " << k + 1 << ": " << step.text);
                const Edge kept = G.edges()[step.edge];
                REQUIRE((step.vertex == kept.either() || step.vertex == kept.other(kept.either())));
                // Replaying k steps shows the state before the edge is kept. The new vertex must
                // still be unmarked there, which tells it from the end that is already in the
                // tree.
                REQUIRE_FALSE(replay(trace, k, G.getV(), G.getE()).marked[step.vertex]);
                REQUIRE(trace.steps[k + 1].vertex == step.vertex);
            }

            // The trace built by hand above has steps but no report. The result text comes from
            // tracePrim(), so it is checked on a second trace of the same run.
            const Trace whole = tracePrim(G, s);
            REQUIRE(whole.result == reportOf([&](std::ostream& out) { primReport(out, menu.weight(), menu.edges()); }));
        }
    }
}

TEST_CASE("Traced Kruskal keeps the menu's forest, a lightest queued edge each time, and draws the queue it holds") {
    for (const EdgeWeightedGraph& G : randomGraphs(400, 9, 41)) {
        Trace trace;
        // The same checker as for Prim, with the other recorder as its base: both algorithms hand
        // over an EdgePriorityQueue.
        QueueCheck<KruskalRecorder> recorder(trace, G);
        const KruskalMST traced(G, recorder);
        const KruskalMST menu(G);
        REQUIRE(ends(namedEdges(G, trace.resultEdges)) == ends(menu.edges()));
        REQUIRE(ends(traced.edges()) == ends(menu.edges()));
        requireKeptAreLightest(trace, G);
        // The run takes out its whole queue, the edges after the last kept one included, so the
        // drawing must show nothing queued at the end.
        REQUIRE(drawnQueue(trace, G).empty());

        const Trace whole = traceKruskal(G);
        REQUIRE(whole.result == reportOf([&](std::ostream& out) { kruskalReport(out, menu.weight(), menu.edges()); }));
    }
}

namespace {

// Holds the recorder's distances against the keys of the queue the search
// holds, and notes the distances taken out.
struct DistanceCheck : DijkstraRecorder {
    // Keeps the counts of vertices and edges beside the trace, since replay() needs both and a
    // Trace is not asked for them.
    DistanceCheck(Trace& trace, const EdgeWeightedDigraph& G, int s)
        : DijkstraRecorder(trace, G, s), trace(trace), V(G.getV()), E(G.getE()) {}
    void queueChanged(const TieOrderQueue& pq) {
        DijkstraRecorder::queueChanged(pq);
        // The line shows what popping a copy of the queue shows.
        REQUIRE(shownContainer() == referenceQueueLine(pq));
        // One replay serves the whole loop below, because the queue does not change while its copy
        // is popped.
        const TraceState state = replay(trace, trace.steps.size(), V, E);
        for (TieOrderQueue rest = pq; !rest.empty(); rest.pop()) {
            const int v = rest.topValue();
            // Reads the key of the entry now on top of the copy. It has to match the recorder's
            // distance exactly, without a tolerance, since both come from the same sums.
            const double key = rest.layoutKeys()[0];
            REQUIRE(distances()[v] == key);
            // The table shows every queued vertex with its key, exactly.
            REQUIRE(state.cells[v][0] == exactNumber(key));
            REQUIRE(state.cells[v][2] == "wartet");
            REQUIRE(state.waiting[v]);
        }
    }
    // Checks that the distance handed over is the one the recorder holds, and keeps it so that the
    // test can look at the order of removal afterwards.
    void vertexTaken(int v, double dist) {
        DijkstraRecorder::vertexTaken(v, dist);
        REQUIRE(distances()[v] == dist);
        takenOut.push_back(dist);
    }
    Trace& trace;
    int V;
    int E;
    std::vector<double> takenOut;
};

}  // namespace

TEST_CASE("Traced Dijkstra finds the menu's path, edge for edge, also with negative weights and cycles") {
    const int minWeight = GENERATE(0, -3);
    for (const EdgeWeightedDigraph& G : randomDigraphs(150, 8, minWeight, 51)) {
        for (int s = 0; s < G.getV(); ++s) {
            const DijkstraSP menu(G, s);
            // The search as traced, for its distances and tree.
            Trace recorded;
            ShortestPaths::Search search;
            DistanceCheck recorder(recorded, G, s);
            // No target is given, so the distances and tree edges can be compared for every vertex
            // of the graph.
            const ShortestPaths::RunPlan plan = ShortestPaths::planRun(G, s, -1);
            ShortestPaths::menuSearch<TieOrderQueue>(G, s, plan, search, recorder);
            // Without reachable negative weights, Dijkstra's algorithm takes vertices out in order
            // of distance, equal ones allowed. With them a later vertex can have a smaller
            // distance, so the check would not hold.
            if (!plan.negativeReachable) REQUIRE(std::is_sorted(recorder.takenOut.begin(), recorder.takenOut.end()));
            REQUIRE(recorder.distances() == search.dist);
            for (int v = 0; v < G.getV(); ++v) {
                const int name = recorder.treeEdges()[v];
                // A negative name stands for no tree edge. Both sides must agree on that before
                // the edge itself is looked up, as a negative name is no index into edges().
                REQUIRE((name >= 0) == ShortestPaths::isEdge(search.edgeTo[v]));
                if (name >= 0) {
                    // Compares ends and weight, not the name: of two equal parallel edges either
                    // would pass here.
                    REQUIRE(ends(namedEdges(G, {name})) == ends(std::vector<DirectedEdge>{search.edgeTo[v]}));
                }
            }

            for (int t = 0; t < G.getV(); ++t) {
                INFO("dijkstra " << s << " " << t);
                const Trace trace = traceDijkstra(G, s, t);
                REQUIRE(ends(namedEdges(G, trace.resultEdges)) == ends(menu.pathTo(t)));
                REQUIRE(trace.result == reportOf([&](std::ostream& out) {
                            // The expected report is built from the menu's own path and flags, so
                            // the wording for no path and for a negative cycle is covered by the
                            // same comparison.
                            pathReport(out, menu.pathTo(t), menu.hasPathTo(t), menu.hasNegativeCycle(), t);
                        }));
            }
        }
    }
}

// A misspelled or missing event must not compile into a recorder that
// silently skips it: the recorders define every event themselves.
static_assert(!std::is_base_of_v<Graphsearch::NoVisitEvents, SearchRecorder>);
static_assert(!std::is_base_of_v<PrimEvents, PrimRecorder>);
static_assert(!std::is_base_of_v<KruskalEvents, KruskalRecorder>);
static_assert(!std::is_base_of_v<ShortestPaths::NoSearchEvents, DijkstraRecorder>);

TEST_CASE("Traced Bellman-Ford rounds past the bound: every edge told, queued for the next round or marked again") {
    // Worked by hand. Round 2 improves 1 twice: queued by 2->1, then only
    // marked again by 3->1. The bound of 0 sends the search to the rounds
    // at once, as V * E successful relaxations do on larger graphs.
    EdgeWeightedDigraph G(4);
    // With round 1 leaving d = 0, 4, 1, 1, vertex 2 offers 1 - 2 = -1 to vertex 1 and vertex 3
    // then offers 1 - 3 = -2. The order of these edges decides the order of the steps expected
    // below.
    for (const DirectedEdge& e : {DirectedEdge(0, 1, 4), DirectedEdge(0, 2, 1), DirectedEdge(0, 3, 1),
                                  DirectedEdge(1, 2, 3), DirectedEdge(2, 1, -2), DirectedEdge(3, 1, -3)}) {
        G.add(e);
    }
    Trace trace;
    DijkstraRecorder recorder(trace, G, 0);
    ShortestPaths::Search search;
    ShortestPaths::SearchLimits noRelaxation;
    noRelaxation.maxRelaxations = 0;
    // The false return says that the search gave up at its bound. Both calls share one Search and
    // one recorder, so the rounds continue the numbering of the steps although they start the
    // distances afresh.
    REQUIRE_FALSE(ShortestPaths::keyedQueueSearch<TieOrderQueue>(G, 0, noRelaxation, search, recorder));
    ShortestPaths::bellmanFord(G, 0, search, recorder);
    std::ostringstream text;
    writeTraceText(text, trace);
    // The last step shows the rule for equal sums: -2 + 3 = 1 is not smaller than d[2] = 1, so
    // vertex 2 is not queued again and the rounds end.
    CHECK(text.str() ==
          "Schritt 1: d[0] = 0, 0 eingereiht\n"
          "Warteschlange: 0 (0)\n"
          "Schritt 2: Schranke erreicht: 0 erfolgreiche Verbesserungen, mindestens Knoten mal Kanten (0); weiter mit "
          "Bellman-Ford von vorn\n"
          "Warteschlange: keine mehr; es folgen die Runden von Bellman-Ford\n"
          "Schritt 3: Bellman-Ford-Runde 1: 0\n"
          "Schritt 4: 0 bearbeitet, d[0] = 0\n"
          "Schritt 5: 0->1 [4]: d[0] + 4 = 0 + 4 = 4 < d[1] = ∞: d[1] = 4, 1 kommt in die nächste Runde\n"
          "Schritt 6: 0->2 [1]: d[0] + 1 = 0 + 1 = 1 < d[2] = ∞: d[2] = 1, 2 kommt in die nächste Runde\n"
          "Schritt 7: 0->3 [1]: d[0] + 1 = 0 + 1 = 1 < d[3] = ∞: d[3] = 1, 3 kommt in die nächste Runde\n"
          "Schritt 8: Bellman-Ford-Runde 2: 1 2 3\n"
          "Schritt 9: 1 bearbeitet, d[1] = 4\n"
          "Schritt 10: 1->2 [3]: d[1] + 3 = 4 + 3 = 7 ≥ d[2] = 1: keine Verbesserung\n"
          "Schritt 11: 2 bearbeitet, d[2] = 1\n"
          "Schritt 12: 2->1 [-2]: d[2] + (-2) = 1 + (-2) = -1 < d[1] = 4: d[1] = -1, 1 kommt in die nächste Runde\n"
          "Schritt 13: 3 bearbeitet, d[3] = 1\n"
          "Schritt 14: 3->1 [-3]: d[3] + (-3) = 1 + (-3) = -2 < d[1] = -1: d[1] = -2, 1 ist für die nächste Runde "
          "vorgemerkt\n"
          "Schritt 15: Bellman-Ford-Runde 3: 1\n"
          "Schritt 16: 1 bearbeitet, d[1] = -2\n"
          "Schritt 17: 1->2 [3]: d[1] + 3 = -2 + 3 = 1 ≥ d[2] = 1: keine Verbesserung\n");
    // Each round shows its own state: no vertex is left in a queue that
    // is gone, and the last round's vertex is the one processed in it.
    const TraceState end = replay(trace, trace.steps.size(), 4, 6);
    CHECK(end.note == "Bellman-Ford, Runde 3");
    // Each row is d, the tree edge and the state. Vertex 1 was processed in rounds 2 and 3 and
    // shows the later one; 2 and 3 were not queued again and keep round 2.
    CHECK(end.cells == std::vector<std::vector<std::string>>{{"0", "", "bearbeitet (Runde 1)"},
                                                             {"-2", "3->1 [-3]", "bearbeitet (Runde 3)"},
                                                             {"1", "0->2 [1]", "bearbeitet (Runde 2)"},
                                                             {"1", "0->3 [1]", "bearbeitet (Runde 2)"}});
    CHECK(end.waiting == std::vector<bool>(4, false));
    CHECK(recorder.distances() == std::vector<double>{0, -2, 1, 1});
}

TEST_CASE("Trace text: numbered steps, containers cut after twelve entries, then the result") {
    // Vertex 0 is joined to 1 to 15. Step 1 marks the start, step 2 takes it out and steps 3 to 17
    // reach the others, so vertex w is reached at step w + 2.
    EdgeWeightedGraph star(16);
    for (int w = 1; w < 16; ++w) star.add(Edge(0, w, 1.5));
    std::ostringstream text;
    writeTraceText(text, traceSearch(star, 0, false));
    const std::string all = text.str();
    // rfind() with position 0 can match only at the beginning, so this checks how the text starts
    // and not just that it contains these lines.
    CHECK(all.rfind("Schritt 1: 0 ist der Startknoten: markiert und eingereiht\nWarteschlange: 0\n"
                    "Schritt 2: 0 aus der Warteschlange genommen\nWarteschlange: leer\n"
                    "Schritt 3: 0-1 [1.5]: 1 neu markiert und eingereiht\nWarteschlange: 1\n",
                    0) == 0);
    // At step 16 the queue holds 1 to 14, that is 12 shown and 2 more. After 15 has joined and 1
    // has left, it holds 2 to 15, again 14 entries.
    CHECK(all.find("Schritt 16: 0-14 [1.5]: 14 neu markiert und eingereiht\n"
                   "Warteschlange: 1 2 3 4 5 6 7 8 9 10 11 12 ... und 2 weitere\n") != std::string::npos);
    // Step 19 changes no queue, so it has no container line and step 20 follows it directly.
    CHECK(all.find("Schritt 18: 1 aus der Warteschlange genommen\n"
                   "Warteschlange: 2 3 4 5 6 7 8 9 10 11 12 13 ... und 2 weitere\n"
                   "Schritt 19: 1-0 [1.5]: 0 ist schon markiert\nSchritt 20: 2 aus") != std::string::npos);
    // Finding the report's heading in the same text shows that writeTraceText() adds the result
    // after the steps.
    CHECK(all.find("Breitensuche(Breadth - First - Search(BFS)) - Startknoten: 0\nBesuchsreihenfolge :\n0 1 2 ") !=
          std::string::npos);
}

TEST_CASE("Step numbers: whole numbers below 2^53 in full, others as the shortest text that reads back") {
    // The bound is exclusive: 9007199254740991 is 2^53 - 1. Below it a double holds each whole
    // number exactly, while above it neighbouring whole numbers begin to share one value.
    const std::pair<double, const char*> rows[] = {
        {7, "7"},
        {-3, "-3"},
        {1e6, "1000000"},
        {1e15, "1000000000000000"},
        {4e15, "4000000000000000"},
        {9007199254740991.0, "9007199254740991"},
        {-9007199254740991.0, "-9007199254740991"},
        // From 2^53 on the shortest text: in full where that is not longer.
        {9007199254740992.0, "9007199254740992"},
        {18014398509481984.0, "18014398509481984"},
        {1e16, "1e+16"},
        {1e15 + 0.5, "1000000000000000.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-07"},
        {-0.0, "-0"},
    };
    for (const auto& [value, text] : rows) {
        INFO(text);
        CHECK(exactNumber(value) == text);
    }
    // A weight of -0 is a term with a sign, as a negative one is.
    EdgeWeightedDigraph G(2);
    G.add(DirectedEdge(0, 1, -0.0));
    const Trace trace = traceDijkstra(G, 0, 1);
    // Guards the index below: the third step is the first edge, after the start has been queued
    // and taken out.
    REQUIRE(trace.steps.size() >= 3);
    // The weight keeps its sign in brackets while the sum is a plain 0, because 0 + (-0) is +0 in
    // IEEE arithmetic.
    CHECK(trace.steps[2].text == "0->1 [-0]: d[0] + (-0) = 0 + (-0) = 0 < d[1] = ∞: d[1] = 0, 1 eingereiht");
}

TEST_CASE("Traced Dijkstra on small cases: no edges, the start as target, a negative loop") {
    struct Row {
        const char* what;
        std::vector<DirectedEdge> edges;
        int s, t;
        const char* text;
    };
    // With no edges, vertices times edges is 0, yet the text must not tell of a bound being
    // reached. With the start as target the run ends at step 2, so the edge 0->1 is not mentioned.
    // A null text marks the row that is checked by its cycle instead.
    const std::vector<Row> rows = {
        {"no edges: nothing past the start, no bound",
         {},
         0,
         1,
         "Schritt 1: d[0] = 0, 0 eingereiht\nWarteschlange: 0 (0)\n"
         "Schritt 2: 0 herausgenommen, d[0] = 0\nWarteschlange: leer\nPfad: Kein Weg gefunden\n"},
        {"the start as target",
         {{0, 1, 2.5}},
         0,
         0,
         "Schritt 1: d[0] = 0, 0 eingereiht\nWarteschlange: 0 (0)\n"
         "Schritt 2: 0 herausgenommen, d[0] = 0: das Ziel, hier endet die Suche\nWarteschlange: leer\n"
         "Pfad: 0\nKosten: 0\n"},
        {"a negative loop is a negative cycle", {{0, 1, 1}, {1, 1, -1}}, 0, 1, nullptr},
    };
    for (const Row& row : rows) {
        INFO(row.what);
        EdgeWeightedDigraph G(2);
        for (const DirectedEdge& e : row.edges) G.add(e);
        std::ostringstream text;
        const Trace trace = traceDijkstra(G, row.s, row.t);
        writeTraceText(text, trace);
        if (row.text) {
            CHECK(text.str() == row.text);
        } else {
            CHECK(text.str().find("Negativer Zyklus gefunden: 1 -> 1, Gewicht -1\nPfad: Negativer Zyklus gefunden\n") !=
                  std::string::npos);
            // The loop 1->1 was added second, so its name is 1. The cycle consists of that one
            // edge.
            CHECK(trace.cycleEdges == std::vector<int>{1});
        }
        const DijkstraSP menu(G, row.s);
        CHECK(trace.result == reportOf([&](std::ostream& out) {
                  pathReport(out, menu.pathTo(row.t), menu.hasPathTo(row.t), menu.hasNegativeCycle(), row.t);
              }));
    }
}

// Whether every vertex and edge of G is a group of the drawing under its id,
// as the page's script selects them.
bool drawsEveryId(const std::string& svg, const EdgeWeightedGraph& G) {
    // The closing quote is part of what is searched for, so v1 is not found inside v10. The
    // prefixes v and e keep a vertex and an edge of the same number apart.
    for (int v = 0; v < G.getV(); ++v) {
        if (svg.find("<g id=\"v" + std::to_string(v) + "\" class=\"node\"") == std::string::npos) return false;
    }
    for (int k = 0; k < G.getE(); ++k) {
        if (svg.find("<g id=\"e" + std::to_string(k) + "\" class=\"edge\"") == std::string::npos) return false;
    }
    return true;
}

// A stand-in for dot: a shell script that removes itself at the end.
class StandInDot {
public:
    explicit StandInDot(const std::string& body) {
        static int counter = 0;
        const std::string stem = "kantenwerk-dot-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        path = (std::filesystem::temp_directory_path() / stem).string();
        pidFile = path + ".pid";
        // The temporary stream is closed at the end of this statement. The script must be complete
        // and no longer open for writing before it is started, since Linux refuses to execute a
        // file that is.
        std::ofstream(path) << "#!/bin/sh\necho $$ > '" << pidFile << "'\n" << body << '\n';
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // Uses the overloads that report through an error code, so a missing file, such as the pid
    // file of a script that did not run, throws nothing out of the destructor.
    ~StandInDot() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(pidFile, ignored);
    }
    // A copy would own the same two paths, and the first one destroyed would remove the files
    // under the other.
    StandInDot(const StandInDot&) = delete;
    StandInDot& operator=(const StandInDot&) = delete;

    // The process that ran, 0 if none did.
    pid_t started() const {
        // Stays 0 when the file cannot be opened, because reading from a failed stream leaves the
        // variable alone.
        pid_t pid = 0;
        std::ifstream(pidFile) >> pid;
        return pid;
    }
    std::string path;

private:
    std::string pidFile;
};

TEST_CASE("dot as a child process: a drawing far larger than a pipe; killed at the limit; a failure is no drawing",
          "[slow]") {
    std::string error;
    bool missing = true;
    SECTION("the real dot, in layers and with neato's layout") {
        // The long path is far more SVG than a pipe holds, so both
        // directions must keep moving.
        for (const int V : {40, 400}) {
            // 40 vertices stay within the bounds for dot's layers and 400 exceed them, so one loop
            // covers both layouts.
            INFO(V << " vertices");
            EdgeWeightedGraph G(V);
            for (int v = 1; v < V; ++v) G.add(Edge(v - 1, v, 0.5 * v));
            std::ostringstream dot;
            DotResult ids;
            // Asks for ids on vertices and edges, which drawsEveryId() looks for in the finished
            // SVG.
            ids.ids = true;
            writeDot(dot, G, {}, ids);
            const std::optional<std::string> svg =
                layoutWithDot("dot", layoutArguments(G.getV(), G.getE()), 60, dot.str(), error, missing);
            REQUIRE(svg);
            CHECK_FALSE(missing);
            CHECK(svg->rfind("<svg", 0) == 0);
            CHECK(drawsEveryId(*svg, G));
            // 1 << 17 is 131072 bytes, twice the 64 KiB that a Linux pipe holds by default. This
            // makes sure that the drawing really overfills the pipe.
            if (V == 400) CHECK(svg->size() > (1 << 17));

            // An edge without a second end is a syntax error in the dot language. The program
            // exists and fails, which has to be told apart from a program that is missing.
            CHECK_FALSE(layoutWithDot("dot", layoutArguments(V, 1), 60, "graph { 0 -- }", error, missing));
            CHECK_FALSE(missing);
            CHECK(error == "dot ist gescheitert");
        }
    }
    SECTION("a dot that outlasts the limit is killed") {
        // exec replaces the shell by sleep under the same process number. The number in the pid
        // file is then the one to be killed, and no child of the shell is left running.
        const StandInDot slow("exec sleep 30");
        const auto begin = std::chrono::steady_clock::now();
        CHECK_FALSE(layoutWithDot(slow.path, {"-Tsvg"}, 1, "graph { 0 }", error, missing));
        const auto took = std::chrono::steady_clock::now() - begin;
        CHECK_FALSE(missing);
        CHECK(error == slow.path + " brauchte länger als 1 Sekunden");
        // Killed, not waited for: well before the 30 s it would sleep, however busy the machine.
        CHECK(took < std::chrono::seconds(25));
        const pid_t pid = slow.started();
        // Needed before kill(): process number 0 addresses the caller's own process group, so the
        // call would succeed and say nothing about the script.
        REQUIRE(pid > 0);
        errno = 0;
        // Signal 0 is not delivered, it only asks whether the process exists. A killed child that
        // nobody has waited for would still be found, so ESRCH shows that it was also reaped.
        CHECK(kill(pid, 0) == -1);
        CHECK(errno == ESRCH);
    }
    SECTION("a dot that fails after some SVG gives no drawing") {
        // Reads its whole input and prints a complete SVG element before it exits with 1, so the
        // exit status alone must decide that there is no drawing.
        const StandInDot failing("cat >/dev/null; echo '<svg></svg>'; exit 1");
        CHECK_FALSE(layoutWithDot(failing.path, {"-Tsvg"}, 60, "graph { 0 }", error, missing));
        CHECK(failing.started() > 0);
        CHECK_FALSE(missing);
        CHECK(error == failing.path + " ist gescheitert");
    }
    SECTION("no such program") {
        CHECK_FALSE(layoutWithDot("kantenwerk-no-such-dot", {"-Tsvg"}, 60, "graph { 0 }", error, missing));
        CHECK(missing);
    }
}

TEST_CASE("The page: nothing from the file unescaped") {
    EdgeWeightedGraph G(400);
    for (int v = 1; v < 400; ++v) G.add(Edge(v - 1, v, 0.5 * v));
    Trace trace = traceKruskal(G);
    // The title, a step text and the file name each carry markup. They reach different places in
    // the page, HTML text and script data, which are escaped in different ways.
    trace.title = "<script>alert('x')</script>";
    trace.steps[0].text = "</script><b>";
    std::ostringstream page;
    writeTracePage(page, trace, pageGraph(G), "<svg></svg>", "a<b>&\"c\".txt");
    const std::string html = page.str();
    CHECK(html.find(
              "<title>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; – a&lt;b&gt;&amp;&quot;c&quot;.txt</title>") !=
          std::string::npos);
    // Inside a script element HTML entities are not decoded, so the angle brackets are written as
    // JavaScript escapes. A literal closing tag in a string would end the element there.
    CHECK(html.find("\\u003c/script\\u003e\\u003cb\\u003e") != std::string::npos);
    CHECK(html.find("<script>alert") == std::string::npos);
    CHECK(html.find("a<b>") == std::string::npos);
}

TEST_CASE(
    "The page names the graph file as given, its last part when absolute, in printable UTF-8 that reads as given") {
    struct Row {
        const char* given;
        const char* shown;
    };
    // Invalid UTF-8 gives one replacement character for each byte that cannot belong to a valid
    // sequence: the encoded surrogate ed a0 80 gives three, the value beyond U+10FFFF four. ASCII
    // controls appear in caret form, format characters and C1 controls by their code point.
    const Row rows[] = {
        {"graph1.txt", "graph1.txt"},
        {"kurs/woche 3/graph.txt", "kurs/woche 3/graph.txt"},
        {"/home/lehrer/kurs/graph.txt", "graph.txt"},
        {"/graph.txt", "graph.txt"},
        {"grüße.txt", "grüße.txt"},
        {"a\x1b[31mb\x7f.txt", "a^[[31mb^?.txt"},
        {"tab\there", "tab^Ihere"},
        {"latin1 \xfc.txt", "latin1 \xef\xbf\xbd.txt"},              // a lone lead byte
        {"cut \xc3", "cut \xef\xbf\xbd"},                            // a sequence cut short
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},  // never valid
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"emoji \xf0\x9f\x99\x82", "emoji \xf0\x9f\x99\x82"},
        {"too high \xf4\x90\x80\x80", "too high \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        // Format characters and C1 controls would change how the name reads.
        {"rlo-\u202etxt.exe-graph.txt", "rlo-<U+202E>txt.exe-graph.txt"},
        {"/home/a\u202eb/c\u2066d.txt", "c<U+2066>d.txt"},
        {"zero\u200bwidth \ufeffbom", "zero<U+200B>width <U+FEFF>bom"},
        {"soft\u00adhyphen, tag \U000E0041", "soft<U+00AD>hyphen, tag <U+E0041>"},
        {"next line \u0085, last C1 \u009f", "next line <U+0085>, last C1 <U+009F>"},
        {"no-break\u00a0space, line\u2028separator", "no-break\u00a0space, line\u2028separator"},  // not Cf
    };
    for (const Row& row : rows) {
        INFO(row.given);
        // The absolute paths among the rows lose their directories, while the relative one keeps
        // them. Where a directory holds a format character, as in /home/a..., it disappears with
        // the rest of the path.
        CHECK(shownFileName(row.given) == row.shown);
    }
}

namespace {

// All five recorded runs of a graph's both views, from every start.
std::vector<Trace> allTraces(const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D) {
    // Gives 1 + 4 * V traces, since Kruskal has no start. Dijkstra's target is the next vertex,
    // wrapping round to 0 for the last; with a single vertex it is the start itself.
    std::vector<Trace> traces{traceKruskal(G)};
    for (int s = 0; s < G.getV(); ++s) {
        traces.push_back(traceSearch(G, s, true));
        traces.push_back(traceSearch(G, s, false));
        traces.push_back(tracePrim(G, s));
        traces.push_back(traceDijkstra(D, s, (s + 1) % G.getV()));
    }
    return traces;
}

// Each undirected edge becomes one directed edge from either() to the other end, so a vertex
// reachable in G may be unreachable in the result.
EdgeWeightedDigraph digraphOf(const EdgeWeightedGraph& G) {
    EdgeWeightedDigraph D(G.getV());
    for (const Edge& e : G.edges()) D.add(DirectedEdge(e.either(), e.other(e.either()), e.weight()));
    return D;
}

// The smallest vertex of each vertex's component among the given edges,
// by a union-find of the test's own.
std::vector<int> smallestOfComponents(int V, const std::vector<Edge>& edges) {
    // Each vertex begins as its own root, which is also the right answer for a vertex without
    // edges.
    std::vector<int> parent(V);
    for (int v = 0; v < V; ++v) parent[v] = v;
    const auto root = [&](int v) {
        while (parent[v] != v) v = parent[v];
        return v;
    };
    for (const Edge& e : edges) {
        const int a = root(e.either());
        const int b = root(e.other(e.either()));
        // Joining the roots 2 and 5 sets parent[5] = 2. Since a root is thus the smallest vertex
        // of its tree, root() gives the answer directly. If both ends have the same root, the line
        // changes nothing.
        parent[std::max(a, b)] = std::min(a, b);  // the smaller vertex stays the root
    }
    std::vector<int> smallest(V);
    for (int v = 0; v < V; ++v) smallest[v] = root(v);
    return smallest;
}

}  // namespace

TEST_CASE("Every step comes from an event of its algorithm, which picks a line of its pseudo-code") {
    for (const EdgeWeightedGraph& G : randomGraphs(60, 8, 61)) {
        const EdgeWeightedDigraph D = digraphOf(G);
        for (const Trace& trace : allTraces(G, D)) {
            INFO(trace.title);
            // Edge names in a directed trace count the edges of D, so the bound for them has to
            // come from the graph that the trace was made on.
            const int E = trace.directed ? D.getE() : G.getE();
            for (std::size_t k = 0; k < trace.steps.size(); ++k) {
                const TraceStep& step = trace.steps[k];
                INFO("step " << k + 1 << ": " << step.text);
                REQUIRE(algorithmOf(step.event) == trace.algorithm);
                // The line is used as an index into the pseudo-code, so it has to be below the
                // number of lines.
                REQUIRE(pseudoCodeLine(step.event) < pseudoCode(trace.algorithm).size());
                // A question's answer is what the step then shows.
                const TraceQuestion& q = step.question;
                if (q.kind == TraceQuestion::vertex) REQUIRE(q.answer == step.vertex);
                if (q.kind == TraceQuestion::edge) REQUIRE(q.answer == step.edge);
                if (q.kind == TraceQuestion::choice) REQUIRE(q.answer < static_cast<int>(q.choices.size()));
                // A rule for ties comes exactly when there are ties: both are empty or both are
                // filled.
                REQUIRE(q.ties.empty() == q.tieRule.empty());
                // ties lists the other equally good answers, so the answer itself must not be
                // among them.
                REQUIRE(std::find(q.ties.begin(), q.ties.end(), q.answer) == q.ties.end());
                // What a tie means follows the kind of question: a vertex for vertex questions,
                // otherwise an edge name. Its upper bound changes with it.
                for (const int x : q.ties) REQUIRE(x < (q.kind == TraceQuestion::vertex ? G.getV() : E));
            }
        }
    }
    // Negative weights: the cycle check and Bellman-Ford's rounds.
    for (const EdgeWeightedDigraph& D : randomDigraphs(150, 7, -3, 62)) {
        for (int s = 0; s < D.getV(); ++s) {
            const Trace trace = traceDijkstra(D, s, 0);
            for (const TraceStep& step : trace.steps) {
                REQUIRE(algorithmOf(step.event) == TraceAlgorithm::dijkstra);
                REQUIRE(pseudoCodeLine(step.event) < pseudoCode(trace.algorithm).size());
            }
        }
    }
}

TEST_CASE("The state table holds each algorithm's own result, step by step where the algorithm has a certificate") {
    for (const EdgeWeightedGraph& G : randomGraphs(150, 9, 71)) {
        const int V = G.getV();
        SECTION("searches: marked and edgeTo as the menu's arrays, the stack or queue empty at the end") {
            for (const bool depthFirst : {true, false}) {
                for (int s = 0; s < V; ++s) {
                    std::vector<bool> marked(V, false);
                    std::vector<int> edgeTo(V, -1);
                    // These functions fill the arrays without the printed order, so nothing has to
                    // be captured here.
                    if (depthFirst) {
                        Graphsearch::depthFirst(G, s, marked, edgeTo);
                    } else {
                        Graphsearch::breadthFirst(G, s, marked, edgeTo);
                    }
                    const Trace trace = traceSearch(G, s, depthFirst);
                    std::string container;  // the line shown at each step
                    for (std::size_t k = 1; k <= trace.steps.size(); ++k) {
                        // A step that leaves the stack or queue as it was has an empty container,
                        // so the last line shown still holds.
                        if (!trace.steps[k - 1].container.empty()) container = trace.steps[k - 1].container;
                        // While anything is held, exactly one vertex is at the top or front.
                        const TraceState state = replay(trace, k, V, G.getE());
                        const auto ends = std::count_if(state.cells.begin(), state.cells.end(), [](const auto& row) {
                            return row[2] == "oben" || row[2] == "vorn";
                        });
                        // The word for empty stands at the end of the line, as in "Warteschlange:
                        // leer". The length is tested first because substr() would throw on a
                        // start before the text.
                        const bool empty = container.size() >= 5 && container.substr(container.size() - 5) == " leer";
                        REQUIRE(ends == (empty ? 0 : 1));
                    }
                    const TraceState end = replay(trace, trace.steps.size(), V, G.getE());
                    for (int v = 0; v < V; ++v) {
                        // The third column has to be blank for every vertex at the end: a leftover
                        // "oben" or "vorn" would point into a container that is empty.
                        REQUIRE(end.cells[v] ==
                                std::vector<std::string>{marked[v] ? "1" : "0", std::to_string(edgeTo[v]), ""});
                    }
                }
            }
        }
        SECTION("Prim: in the tree exactly the tree's vertices, each with the edge that brought it, and its weight") {
            for (int s = 0; s < V; ++s) {
                const PrimMST prim(G, s);
                const Trace trace = tracePrim(G, s);
                const TraceState end = replay(trace, trace.steps.size(), V, G.getE());
                const std::vector<Edge> tree = prim.edges();
                std::vector<bool> inTree(V, false);
                inTree[s] = true;
                // Both ends are marked, as a tree edge does not say which end was in the tree
                // before. Vertices in other components stay unmarked.
                for (const Edge& e : tree) inTree[e.either()] = inTree[e.other(e.either())] = true;
                for (int v = 0; v < V; ++v) {
                    INFO("prim " << s << ", vertex " << v << ": " << end.cells[v][1]);
                    REQUIRE(end.cells[v][0] == (inTree[v] ? "ja" : "nein"));
                    // The start has no edge that brought it and a vertex outside the tree has none
                    // yet. For the others the cell must be filled.
                    REQUIRE(end.cells[v][1].empty() == (v == s || !inTree[v]));
                    if (end.cells[v][1].empty()) continue;
                    // The edge that brought v is a tree edge at v.
                    REQUIRE(std::any_of(tree.begin(), tree.end(), [&](const Edge& e) {
                        const int a = e.either();
                        const int b = e.other(a);
                        const std::string weight = " [" + exactNumber(e.weight()) + "]";
                        const std::string& cell = end.cells[v][1];
                        // The cell may name the ends in either order. The comparison covers only
                        // the beginning of the cell, so more text may follow the weight.
                        return (a == v || b == v) &&
                               (cell.rfind(std::to_string(a) + "-" + std::to_string(b) + weight, 0) == 0 ||
                                cell.rfind(std::to_string(b) + "-" + std::to_string(a) + weight, 0) == 0);
                    }));
                }
                // Compared as exact numbers in text form, so even a difference in the last bit of
                // the sum would fail.
                REQUIRE(end.note == "Gewicht bisher: " + exactNumber(prim.weight()));
            }
        }
        SECTION("Kruskal: at every step each vertex's tree is the smallest vertex of its component of kept edges") {
            const KruskalMST kruskal(G);
            const Trace trace = traceKruskal(G);
            const std::vector<Edge> all = G.edges();
            // Begins at 0 steps, where no edge is kept and each vertex must show itself as its
            // tree.
            for (std::size_t k = 0; k <= trace.steps.size(); ++k) {
                const TraceState state = replay(trace, k, V, G.getE());
                std::vector<Edge> kept;
                for (int name = 0; name < G.getE(); ++name) {
                    // The kept edges come from the drawing's state and the trees from its table.
                    // The check therefore also holds these two parts of one replay against each
                    // other.
                    if (state.tree[name] > 0) kept.push_back(all[name]);
                }
                const std::vector<int> smallest = smallestOfComponents(V, kept);
                for (int v = 0; v < V; ++v) REQUIRE(state.cells[v][0] == std::to_string(smallest[v]));
                if (k == trace.steps.size()) REQUIRE(state.note == "Gewicht bisher: " + exactNumber(kruskal.weight()));
            }
        }
    }
    SECTION("Dijkstra: d and edgeTo at the end as the search's own, with and without negative weights") {
        const int minWeight = GENERATE(0, -3);
        for (const EdgeWeightedDigraph& D : randomDigraphs(150, 8, minWeight, 72)) {
            const std::vector<DirectedEdge> all = D.edges();
            for (int s = 0; s < D.getV(); ++s) {
                // The target lies two vertices on and wraps round: with 5 vertices, start 4 has
                // target 1. With 1 or 2 vertices it is the start itself.
                const int t = (s + 2) % D.getV();
                ShortestPaths::Search search;
                // Runs the search on a different queue type from the recorder tests above, with
                // the same plan and target as the trace, so that both stop at the same point.
                ShortestPaths::menuSearch<Utils::PriorityQueue<int>>(D, s, ShortestPaths::planRun(D, s, t), search);
                const Trace trace = traceDijkstra(D, s, t);
                const TraceState end = replay(trace, trace.steps.size(), D.getV(), D.getE());
                for (int v = 0; v < D.getV(); ++v) {
                    INFO("dijkstra " << s << " " << t << ", vertex " << v);
                    const double d = search.dist[v];
                    REQUIRE(end.cells[v][0] == (d == ShortestPaths::unreachable ? "∞" : exactNumber(d)));
                    const DirectedEdge& e = search.edgeTo[v];
                    // Without a tree edge the expected beginning is an empty text, which fits any
                    // cell. The next check closes that gap by requiring the cell to be empty
                    // exactly then.
                    REQUIRE(end.cells[v][1].rfind(ShortestPaths::isEdge(e)
                                                      ? std::to_string(e.from()) + "->" + std::to_string(e.to()) +
                                                            " [" + exactNumber(e.weight()) + "]"
                                                      : "",
                                                  0) == 0);
                    REQUIRE(ShortestPaths::isEdge(e) != end.cells[v][1].empty());
                }
                if (search.negativeCycle) {
                    // The cycle named is one: its edges run on, each from the end of the one before.
                    const std::vector<int>& cycle = trace.cycleEdges;
                    REQUIRE(!cycle.empty());
                    double weight = 0;
                    for (std::size_t k = 0; k < cycle.size(); ++k) {
                        // The modulo joins the last edge to the first. For a cycle of one edge it
                        // compares the edge with itself, which holds only for a loop.
                        REQUIRE(all[cycle[k]].to() == all[cycle[(k + 1) % cycle.size()]].from());
                        weight += all[cycle[k]].weight();
                    }
                    REQUIRE(weight < 0);
                    REQUIRE(replay(trace, trace.steps.size(), D.getV(), D.getE()).cycle[cycle.front()] > 0);
                }
            }
        }
    }
}

TEST_CASE("Exercise mode's equally good answers: exactly the queued ones as light or as near as the answer") {
    for (const EdgeWeightedGraph& G : randomGraphs(150, 8, 81)) {
        const std::vector<Edge> all = G.edges();
        const EdgeWeightedDigraph D = digraphOf(G);
        for (int s = 0; s < G.getV(); ++s) {
            const Trace prim = tracePrim(G, s);
            for (std::size_t k = 0; k < prim.steps.size(); ++k) {
                const TraceQuestion& q = prim.steps[k].question;
                if (q.kind != TraceQuestion::edge) continue;
                // The state after k steps is what the learner sees when the question of steps[k]
                // is asked, so the ties must be found in it.
                const TraceState before = replay(prim, k, G.getV(), G.getE());
                std::vector<int> equal;
                for (int name = 0; name < G.getE(); ++name) {
                    // Names are visited in increasing order and the lists are compared as they
                    // are, so ties has to be in increasing order too.
                    if (name != q.answer && before.queued[name] > 0 && all[name].weight() == all[q.answer].weight()) {
                        equal.push_back(name);
                    }
                }
                REQUIRE(q.ties == equal);
            }
            const Trace dijkstra = traceDijkstra(D, s, -1 + G.getV());
            for (std::size_t k = 0; k < dijkstra.steps.size(); ++k) {
                const TraceQuestion& q = dijkstra.steps[k].question;
                if (q.kind != TraceQuestion::vertex) continue;
                const TraceState before = replay(dijkstra, k, D.getV(), D.getE());
                std::vector<int> equal;
                for (int v = 0; v < D.getV(); ++v) {
                    // Distances are compared as the table shows them. exactNumber() writes texts
                    // that read back to the same value, so different distances cannot look equal.
                    if (v != q.answer && before.cells[v][2] == "wartet" &&
                        before.cells[v][0] == before.cells[q.answer][0]) {
                        equal.push_back(v);
                    }
                }
                REQUIRE(q.ties == equal);
            }
        }
    }
}

namespace {

// The queue lines, made without a copy of the queue, against the former
// ones, which pop a whole copy.
template <typename Recorder>
struct LineCheck : Recorder {
    LineCheck(Trace& trace, const EdgeWeightedGraph& G) : Recorder(trace, G) {}
    // Checks the line alone and replays nothing, which keeps the cost of each change low enough
    // for the long queues used below.
    void queueChanged(const EdgePriorityQueue& pq) {
        Recorder::queueChanged(pq);
        REQUIRE(Recorder::shownContainer() == referenceQueueLine(pq));
    }
};

struct DijkstraLineCheck : DijkstraRecorder {
    DijkstraLineCheck(Trace& trace, const EdgeWeightedDigraph& G) : DijkstraRecorder(trace, G, 0) {}
    void queueChanged(const TieOrderQueue& pq) {
        DijkstraRecorder::queueChanged(pq);
        REQUIRE(shownContainer() == referenceQueueLine(pq));
    }
};

}  // namespace

TEST_CASE("Queue lines without a copy of the queue are the popped copy's, on long queues of equal keys", "[slow]") {
    std::mt19937 random(91);
    for (int run = 0; run < 120; ++run) {
        INFO("run " << run);
        const int V = std::uniform_int_distribution<int>(20, 80)(random);
        // Between 120 and 480 edges share three different weights, so many entries of a queue have
        // equal keys and their order depends on the queue's layout.
        const EdgeWeightedDigraph D = randomDigraph(random, V, 6 * V, {0.0, 1.0, 1.0, 2.0});
        EdgeWeightedGraph G(V);
        for (const DirectedEdge& e : D.edges()) G.add(Edge(e.from(), e.to(), e.weight()));
        Trace prim;
        LineCheck<PrimRecorder> primCheck(prim, G);
        // The tree is not looked at: constructing it runs the algorithm and with it the
        // comparisons in primCheck. The same goes for the forest below.
        const PrimMST tree(G, 0, primCheck);
        Trace kruskal;
        LineCheck<KruskalRecorder> kruskalCheck(kruskal, G);
        const KruskalMST forest(G, kruskalCheck);
        Trace dijkstra;
        DijkstraLineCheck dijkstraCheck(dijkstra, D);
        ShortestPaths::Search search;
        ShortestPaths::menuSearch<TieOrderQueue>(D, 0, ShortestPaths::planRun(D, 0, -1), search, dijkstraCheck);
    }
}

TEST_CASE("A trace written as it happens is the stored trace's text, byte for byte") {
    const auto same = [](const Trace& streamedTrace, const std::string& streamed, const Trace& stored) {
        std::ostringstream text;
        writeTraceText(text, stored);
        REQUIRE(streamed == text.str());
        // A streamed run must not keep its steps as well, or a long trace would still take memory
        // for all of them.
        REQUIRE(streamedTrace.steps.empty());
    };
    for (const EdgeWeightedGraph& G : randomGraphs(150, 9, 83)) {
        for (int s = 0; s < G.getV(); ++s) {
            INFO("start " << s);
            for (const bool depthFirst : {true, false}) {
                std::ostringstream streamed;
                // The returned trace is checked for being empty of steps, the stream for their
                // text. The stored trace comes from a second run with the same arguments.
                const Trace trace = traceSearch(G, s, depthFirst, &streamed);
                same(trace, streamed.str(), traceSearch(G, s, depthFirst));
            }
            std::ostringstream streamed;
            const Trace trace = tracePrim(G, s, &streamed);
            same(trace, streamed.str(), tracePrim(G, s));
        }
        std::ostringstream streamed;
        const Trace trace = traceKruskal(G, &streamed);
        same(trace, streamed.str(), traceKruskal(G));
    }
    for (const int minWeight : {0, -3}) {
        for (const EdgeWeightedDigraph& D : randomDigraphs(150, 8, minWeight, 87)) {
            for (int s = 0; s < D.getV(); ++s) {
                const int t = D.getV() - 1 - s;
                INFO("dijkstra " << s << " " << t);
                std::ostringstream streamed;
                const Trace trace = traceDijkstra(D, s, t, &streamed);
                same(trace, streamed.str(), traceDijkstra(D, s, t));
            }
        }
    }
}

TEST_CASE("A streamed trace reaches its stream in pieces as it runs, not held whole until the end") {
    // Records the largest piece the stream is handed at once.
    struct Pieces : std::streambuf {
        std::size_t largest = 0, total = 0;
        // Receives whole blocks and reports them as written in full; the bytes themselves are
        // dropped, since only their number counts. Single characters arrive through overflow(),
        // because this buffer has no space of its own.
        std::streamsize xsputn(const char* /*text*/, std::streamsize n) override {
            largest = std::max(largest, static_cast<std::size_t>(n));
            total += static_cast<std::size_t>(n);
            return n;
        }
        int_type overflow(int_type c) override {
            largest = std::max<std::size_t>(largest, 1);
            ++total;
            return c;
        }
    } pieces;
    std::ostream sink(&pieces);
    std::mt19937 random(61);
    EdgeWeightedGraph G(2000);
    for (int e = 0; e < 8000; ++e)
        G.add(Edge(static_cast<int>(random() % 2000), static_cast<int>(random() % 2000), 1.5));
    traceKruskal(G, &sink);
    // More than 1 MiB in total gives the next check its meaning: a trace held until the end would
    // arrive as one piece far above the limit of 69632 bytes.
    REQUIRE(pieces.total > (1 << 20));
    // A piece is the writer's buffer of 64 KiB and the step that passed it.
    REQUIRE(pieces.largest < (1 << 16) + 4096);
}

TEST_CASE("Graphviz's layout: dot's layers while both counts are small, neato's above either bound") {
    struct Case {
        int V, E;
        bool layered;
    };
    // The bounds of 100 vertices and 150 edges still belong to the layered layout. One more of
    // either is enough to leave it, even if the other count is tiny.
    const Case cases[] = {{1, 0, true},    {100, 150, true}, {101, 150, false}, {100, 151, false},
                          {101, 1, false}, {1, 151, false},  {1, 1000, false},  {500, 1000, false}};
    for (const Case& c : cases) {
        INFO(c.V << " vertices, " << c.E << " edges");
        const std::vector<std::string> arguments = layoutArguments(c.V, c.E);
        // The layered layout is recognised by the absence of -Kneato, as dot's own layout needs no
        // such argument.
        CHECK((std::find(arguments.begin(), arguments.end(), "-Kneato") == arguments.end()) == c.layered);
        CHECK(std::find(arguments.begin(), arguments.end(), "-Tsvg") != arguments.end());
    }
}

namespace {

// Dijkstra's trace against the same run recorded on the keyed queue's heap
// layout, step for step.
void checkSameSteps(const EdgeWeightedDigraph& G, int s, int t) {
    const Trace trace = traceDijkstra(G, s, t);
    const ShortestPaths::RunPlan plan = ShortestPaths::planRun(G, s, t);
    Trace reference;
    DijkstraRecorder recorder(reference, G, s, plan.stop);
    // With negative weights reachable the run does not end at the target, so the recorder has to
    // be told which vertex it is in order to mention it. Otherwise -1 stands for none, and
    // plan.stop covers the target.
    recorder.goal = plan.negativeReachable ? t : -1;
    ShortestPaths::Search search;
    ShortestPaths::menuSearch<TieOrderQueue>(G, s, plan, search, recorder);
    REQUIRE(trace.steps.size() == reference.steps.size());
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        INFO("step " << k + 1);
        REQUIRE(trace.steps[k].text == reference.steps[k].text);
        REQUIRE(trace.steps[k].container == reference.steps[k].container);
    }
}

}  // namespace

TEST_CASE("Dijkstra's trace on the queue that re-keys in log time makes the keyed queue's steps") {
    // Weights with many digits rarely tie, so most runs take the fast queue;
    // the tie-heavy ones fall back to the keyed queue's layout.
    std::mt19937 random(97);
    std::uniform_real_distribution<double> spread(-1.0, 30.0);
    for (int run = 0; run < 300; ++run) {
        const int V = std::uniform_int_distribution<int>(2, 30)(random);
        // Runs 0, 3, 6 and so on draw from the weights 0 to 3. The others draw from a continuous
        // range, and there only odd runs keep negative weights, since even ones take the absolute
        // value.
        const bool tieHeavy = run % 3 == 0;
        EdgeWeightedDigraph G(V);
        std::uniform_int_distribution<int> vertex(0, V - 1);
        for (int e = 0; e < 4 * V; ++e) {
            const double w = tieHeavy ? static_cast<double>(random() % 4) : spread(random);
            G.add(DirectedEdge(vertex(random), vertex(random), run % 2 == 0 ? std::abs(w) : w));
        }
        INFO("run " << run);
        checkSameSteps(G, 0, V - 1);
    }
    // A tie between the 13th and the 14th entry, gone again before the
    // next pop, shows in no step: the queue lines end at the 12th. A tie
    // between the 12th and the 13th does.
    for (const double tied : {13.0, 12.0}) {
        INFO("the 14th entry at " << tied);
        EdgeWeightedDigraph G(15);
        for (int w = 1; w <= 13; ++w) G.add(DirectedEdge(0, w, w));
        // With 13, vertex 14 ties with vertex 13 in places 13 and 14. With 12 it ties with vertex
        // 12 in places 12 and 13, so the tie touches the last place shown.
        G.add(DirectedEdge(0, 14, tied));
        // This parallel edge lowers 14 to 0.5 and moves it to the front, so it is the next vertex
        // taken out.
        G.add(DirectedEdge(0, 14, 0.5));
        checkSameSteps(G, 0, 14);
    }
}

namespace {

// The step with this text, which the run must have.
const TraceStep& stepSaying(const Trace& trace, const std::string& text) {
    // Finds the first step whose text contains the words, so they must be specific enough. The
    // reference points into the trace, which has to outlive its use.
    const auto found = std::find_if(trace.steps.begin(), trace.steps.end(),
                                    [&](const TraceStep& step) { return step.text.find(text) != std::string::npos; });
    REQUIRE(found != trace.steps.end());
    return *found;
}

}  // namespace

// Small graphs worked by hand: a question only where there is a choice,
// with the reason that decides it.
TEST_CASE("Exercise questions: asked only where there is a choice, with the reason that decides") {
    // A triangle with weights 1, 2 and 3: the two lighter edges form the minimum spanning tree,
    // and 0-2 [3] closes the cycle.
    EdgeWeightedGraph G(3);
    G.add(Edge(0, 1, 1.0));
    G.add(Edge(1, 2, 2.0));
    G.add(Edge(0, 2, 3.0));
    SECTION("breadth-first search: the list's order, a queue of one, the closing step") {
        const Trace trace = traceSearch(G, 0, false);
        CHECK(stepSaying(trace, "0 aus der Warteschlange").question.kind == TraceQuestion::none);  // alone in it
        // 0's list holds 1 and 2, both unmarked: the first reached is asked,
        // the second, then the only one left, is not.
        const TraceStep& first = trace.steps[2];
        const TraceStep& second = trace.steps[3];
        REQUIRE(first.question.kind == TraceQuestion::vertex);
        const std::string other = first.question.answer == 1 ? "2" : "1";
        CHECK(first.question.reason.find(std::to_string(first.question.answer) + " steht darin vor " + other) !=
              std::string::npos);
        CHECK(first.question.reason.find("Die Liste von 0") == 0);
        CHECK(second.question.kind == TraceQuestion::none);
        const TraceStep& take = trace.steps[4];  // two in the queue: asked, the front answers
        CHECK(take.question.kind == TraceQuestion::vertex);
        CHECK(take.question.reason.find("vordersten Knoten heraus, " + std::to_string(take.question.answer)) !=
              std::string::npos);
        CHECK(trace.steps.back().text == "die Warteschlange ist leer: die Suche endet");
        CHECK(trace.steps.back().event == TraceEvent::bfsEnd);
        // The closing step points at the loop's condition, the line that is evaluated when the
        // queue has run empty.
        CHECK(pseudoCode(trace.algorithm)[pseudoCodeLine(TraceEvent::bfsEnd)] ==
              "solange die Warteschlange nicht leer ist:");
    }
    SECTION("depth-first search: the vertices on the stack are drawn waiting, finished ones not") {
        const Trace trace = traceSearch(G, 0, true);
        // Adding the comparison counts 1 for each visit. The loop leaves k just past the second
        // one, which is the number of steps that replay() has to apply.
        std::size_t visits = 0;
        std::size_t k = 0;
        while (visits < 2) visits += trace.steps[k++].event == TraceEvent::dfsVisit;
        const TraceState deepest = replay(trace, k, 3, 3);  // 0, then two more visited, none finished
        CHECK(deepest.waiting == std::vector<bool>{true, true, true});
        const TraceState end = replay(trace, trace.steps.size(), 3, 3);
        CHECK(end.waiting == std::vector<bool>{false, false, false});
        CHECK(end.marked == std::vector<bool>{true, true, true});
    }
    SECTION("Prim: the kept edge's row and the weight change at the kept step") {
        const Trace trace = tracePrim(G, 0);
        REQUIRE(trace.steps[1].text == "0-1 [1] aus der Warteschlange: behalten, 1 ist neu");
        // Two steps are applied: the start joins, then 0-1 [1] is kept. Vertex 1 is shown in the
        // tree already here, before the step that marks it.
        const TraceState kept = replay(trace, 2, 3, 3);
        CHECK(kept.cells[1] == std::vector<std::string>{"ja", "0-1 [1]"});
        CHECK(kept.note == "Gewicht bisher: 1");
        CHECK(replay(trace, 3, 3, 3).cells == kept.cells);  // the joining step only marks and queues
        CHECK(trace.steps[1].question.kind == TraceQuestion::edge);
        CHECK(trace.steps[1].question.reason.find("leichteste") != std::string::npos);
        CHECK(trace.steps[1].question.reason.find("0-1 [1]") != std::string::npos);
        // The last pop takes 0-2 [3] from a queue of one: shown, not asked.
        CHECK(trace.steps.back().question.kind == TraceQuestion::none);
    }
    SECTION("Kruskal: the trees that decide") {
        const Trace trace = traceKruskal(G);
        CHECK(stepSaying(trace, "0-1 [1] aus").question.reason ==
              "0 liegt in Baum 0, 1 in Baum 1: verschiedene Bäume, die Kante schließt keinen Kreis.");
        // By now 0-1 and 1-2 are kept, so 2 has joined tree 0 by way of 1. The reason names that
        // tree, not the path between the two ends.
        CHECK(stepSaying(trace, "0-2 [3] aus").question.reason ==
              "0 und 2 liegen beide in Baum 0: die Kante schlösse einen Kreis.");
    }
}

TEST_CASE("Traced Dijkstra beyond the double range: a cycle's exact weight, a sum not smaller than an unreached d") {
    EdgeWeightedDigraph cycle(2);
    cycle.add(DirectedEdge(0, 1, -1e308));
    cycle.add(DirectedEdge(1, 0, -1e308));
    const Trace negative = traceDijkstra(cycle, 0, 1);
    // Each weight fits a double but their sum of -2e308 does not. The expected text therefore
    // comes from exact addition, where a double would have become minus infinity.
    CHECK(stepSaying(negative, "Negativer Zyklus gefunden").text ==
          "die Baumkanten schließen einen Kreis: Negativer Zyklus gefunden: 0 -> 1 -> 0, Gewicht " +
              ExactNumber::sumOf({-1e308, -1e308}).decimal());
    CHECK(ExactNumber::sumOf({-1e308, -1e308}).decimal().size() == 310);  // a minus and 309 digits

    EdgeWeightedDigraph far(2);
    // The sum 0 + max is finite, but not below the value that stands for an unreached vertex. The
    // edge thus counts as no improvement, and the text says so in words instead of comparing with
    // ∞.
    far.add(DirectedEdge(0, 1, std::numeric_limits<double>::max()));
    const Trace unreached = traceDijkstra(far, 0, 1);
    const TraceStep& step = stepSaying(unreached, "0->1");
    CHECK(step.text ==
          "0->1 [1.7976931348623157e+308]: d[0] + 1.7976931348623157e+308 = 0 + 1.7976931348623157e+308 = "
          "1.7976931348623157e+308, nicht kleiner als d[1] (unerreicht): keine Verbesserung");
    CHECK(step.question.reason ==
          "d[0] + 1.7976931348623157e+308 = 0 + 1.7976931348623157e+308 = 1.7976931348623157e+308, nicht kleiner als "
          "d[1] (unerreicht).");
}

TEST_CASE("Dijkstra's questions give the d values that decide; past the target with negative weights it says why") {
    EdgeWeightedDigraph D(3);
    D.add(DirectedEdge(0, 1, 4.0));
    D.add(DirectedEdge(0, 2, 1.0));
    D.add(DirectedEdge(2, 1, 2.0));
    D.add(DirectedEdge(1, 2, 5.0));
    // 0 offers 4 to vertex 1 and 1 to vertex 2. Vertex 2 comes out first with d = 1 and improves
    // vertex 1 to 1 + 2 = 3.
    const Trace trace = traceDijkstra(D, 0, 1);
    CHECK(trace.steps[1].question.kind == TraceQuestion::none);  // 0 alone in the queue
    CHECK(stepSaying(trace, "0->1 [4]").question.reason == "d[0] + 4 = 0 + 4 = 4 < d[1] = ∞.");
    CHECK(stepSaying(trace, "2->1 [2]").question.reason == "d[2] + 2 = 1 + 2 = 3 < d[1] = 4.");
    const TraceStep& take = stepSaying(trace, "2 herausgenommen");
    CHECK(take.question.reason.find("kleinsten d heraus: d[2] = 1") != std::string::npos);
    CHECK(!trace.negativeReachable);
    std::ostringstream page;
    writeTracePage(page, trace, pageGraph(D), "<svg></svg>", "g.txt");
    CHECK(page.str().find("\"hiddenLines\":[7,8,9,10,11,12,13,14]") != std::string::npos);

    // The new edge makes a negative weight reachable but no negative cycle: 0->2->1->0 weighs 1 +
    // 2 - 1 = 2. The run therefore still ends in an ordinary path.
    D.add(DirectedEdge(1, 0, -1.0));
    const Trace negative = traceDijkstra(D, 0, 1);
    CHECK(negative.negativeReachable);
    CHECK(stepSaying(negative, "1 herausgenommen").text ==
          "1 herausgenommen, d[1] = 3: das Ziel; mit negativen Gewichten geht die Suche weiter, ein späterer Weg "
          "kann noch kürzer sein");
    std::ostringstream negativePage;
    writeTracePage(negativePage, negative, pageGraph(D), "<svg></svg>", "g.txt");
    CHECK(negativePage.str().find("\"hiddenLines\":[]") != std::string::npos);
}
