// The answer key held against the run: what each step of a trace asks in
// exercise mode, and which line of pseudo-code it lights, worked out anew
// from the algorithms' own event points and queues, never from the questions
// the recorders wrote. The model runs the algorithm a second time with an
// observer that only logs; a checker then walks the recorded steps and the
// log side by side.
#include <algorithm>
#include <catch2/catch.hpp>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "ExactSum.h"
#include "GraphSearch.h"
#include "KeyedQueueSearch.h"
#include "KruskalMST.h"
#include "PrimMST.h"
#include "RandomGraphs.h"
#include "RecordedRuns.h"
#include "StepTexts.h"
#include "TieOrderQueue.h"
#include "Trace.h"

namespace {

// What a step means, as its line of pseudo-code says it. Lines that read
// the same in two places are told apart by the line of the block they
// follow (Bellman-Ford's rounds come after the keyed search).
struct CodeLine {
    TraceEvent event;
    const char* text;
    const char* after;  // the line must come after the first line starting with this; "" for the start
};
const CodeLine codeLines[] = {
    {TraceEvent::dfsStart, "  markiere v, lege v auf den Stapel", ""},
    {TraceEvent::dfsVisit, "    sonst: edgeTo[w] = v; dfs(w)", ""},
    {TraceEvent::dfsSeen, "    wenn w markiert ist: nichts zu tun", ""},
    {TraceEvent::dfsReturn, "  v ist fertig: nimm v vom Stapel, zurück zum Aufrufer", ""},
    {TraceEvent::bfsStart, "markiere s, reihe s in die Warteschlange ein", ""},
    {TraceEvent::bfsTake, "  nimm den vordersten Knoten v heraus", ""},
    {TraceEvent::bfsVisit, "    sonst: markiere w, edgeTo[w] = v, reihe w hinten ein", ""},
    {TraceEvent::bfsSeen, "    wenn w markiert ist: nichts zu tun", ""},
    {TraceEvent::bfsEnd, "solange die Warteschlange nicht leer ist:", ""},
    {TraceEvent::primStart, "nimm s in den Baum, reihe seine Kanten ein", ""},
    {TraceEvent::primJoin, "    nimm den neuen Knoten in den Baum, reihe seine Kanten zu Knoten außerhalb ein", ""},
    {TraceEvent::primKeep, "  sonst: behalte sie", ""},
    {TraceEvent::primDrop, "  wenn v und w schon im Baum sind: verwirf sie", ""},
    {TraceEvent::kruskalQueue, "reihe alle Kanten in die Warteschlange ein; jeder Knoten ist ein Baum für sich", ""},
    {TraceEvent::kruskalKeep, "  sonst: behalte sie, vereinige die Bäume von v und w", ""},
    {TraceEvent::kruskalDrop,
     "  wenn v und w im selben Baum liegen (Union-Find): verwirf sie, sie schlösse einen Kreis", ""},
    {TraceEvent::dijkstraStart, "d[s] = 0, alle anderen d = ∞; reihe s ein", ""},
    {TraceEvent::dijkstraTake, "  nimm den Knoten v mit dem kleinsten d heraus", ""},
    {TraceEvent::dijkstraTarget, "  wenn v das Ziel ist: die Suche endet", ""},
    {TraceEvent::dijkstraRelax,
     "    wenn d[v] + g < d[w]: d[w] = d[v] + g, edgeTo[w] = v->w; reihe w ein oder change(w, d[w])", ""},
    {TraceEvent::dijkstraNoRelax, "    sonst: keine Verbesserung", ""},
    {TraceEvent::dijkstraCycle, "  (negative Gewichte) schließen die Baumkanten einen Kreis: negativer Zyklus", ""},
    {TraceEvent::dijkstraBound,
     "  (negative Gewichte) nach V·E Verbesserungen: Schranke, weiter mit Bellman-Ford von vorn", ""},
    {TraceEvent::roundStart, "Bellman-Ford: d[s] = 0, alle anderen d = ∞; Runde 1 mit s; jede Runde:", ""},
    {TraceEvent::roundTake, "  für jeden Knoten v der Runde:", "Bellman-Ford:"},
    {TraceEvent::roundRelax,
     "    für jede Kante v->w: wenn d[v] + g < d[w]: d[w] = d[v] + g, w für die nächste Runde vormerken",
     "Bellman-Ford:"},
    {TraceEvent::roundNoRelax, "    sonst: keine Verbesserung", "Bellman-Ford:"},
    {TraceEvent::roundCycle, "  noch Verbesserungen in Runde V: negativer Zyklus", "Bellman-Ford:"},
    {TraceEvent::roundingCycle,
     "ein Kreis, genau summiert nicht negativ (Rundung): Bellman-Ford von vorn, genau gerechnet", ""},
};

// The index of the line that `event` means in its algorithm's pseudo-code.
std::size_t expectedLine(TraceAlgorithm algorithm, TraceEvent event) {
    const std::vector<std::string>& code = pseudoCode(algorithm);
    for (const CodeLine& line : codeLines) {
        if (line.event != event) continue;
        std::size_t from = 0;
        while (from < code.size() && code[from].rfind(line.after, 0) != 0) ++from;
        const auto at = std::find(code.begin() + static_cast<std::ptrdiff_t>(from), code.end(), line.text);
        REQUIRE(at != code.end());
        return static_cast<std::size_t>(at - code.begin());
    }
    FAIL("no line for the event");
    return 0;
}

// What the model expects of one step.
struct Expected {
    explicit Expected(TraceEvent event) : event(event) {}
    TraceEvent event;
    TraceQuestion::Kind kind = TraceQuestion::none;
    int answer = -1;              // vertex or choice index; for an edge question see `candidates`
    std::vector<int> candidates;  // vertices or edges as good as the one taken, that one among them
    std::size_t queued = 0;       // a pop: the entries the queue held before it
    bool pop = false;
};

// What the checks met, so that a run that meets no question cannot pass.
struct Verdict {
    int asked = 0;        // questions checked
    int singleAsked = 0;  // of them, pops from a queue of one entry
    int tiesChecked = 0;  // questions with equal candidates
};

std::vector<int> without(std::vector<int> list, int answer) {
    list.erase(std::find(list.begin(), list.end(), answer));
    std::sort(list.begin(), list.end());
    return list;
}

// What the tie note names as the queue's first: the part after "gibt ".
std::string namedFirst(const std::string& tieRule) {
    const std::string lead = "die Warteschlange gibt ";
    const std::string tail = " zuerst heraus";
    const std::size_t at = tieRule.find(lead);
    REQUIRE(at != std::string::npos);
    REQUIRE(tieRule.size() >= tail.size());
    REQUIRE(tieRule.compare(tieRule.size() - tail.size(), tail.size(), tail) == 0);
    return tieRule.substr(at + lead.size(), tieRule.size() - tail.size() - at - lead.size());
}

// Holds one recorded step against the model's expectation; `focusText` is
// how the step names what it took (for the tie note).
void checkStep(const Trace& trace, std::size_t k, const Expected& expected, const std::string& focusText,
               Verdict& verdict) {
    const TraceStep& step = trace.steps[k];
    INFO("step " << k + 1 << ": " << step.text);
    REQUIRE(step.event == expected.event);
    REQUIRE(pseudoCodeLine(step.event) == expectedLine(trace.algorithm, expected.event));
    const TraceQuestion& q = step.question;
    if (expected.kind == TraceQuestion::none) {
        // No decision at this step: nothing to ask.
        REQUIRE(q.kind == TraceQuestion::none);
        return;
    }
    // A pop from a queue of one entry has no choice: it may go unasked (the
    // test below requires it), and if asked it must still be right.
    if (expected.pop && expected.queued <= 1 && q.kind == TraceQuestion::none) return;
    REQUIRE(q.kind == expected.kind);
    ++verdict.asked;
    if (expected.pop && expected.queued <= 1) ++verdict.singleAsked;
    if (expected.kind == TraceQuestion::choice) {
        REQUIRE(q.choices ==
                std::vector<std::string>(trace.algorithm == TraceAlgorithm::kruskal
                                             ? std::vector<std::string>{"behalten", "verworfen"}
                                             : std::vector<std::string>{"verbessert", "keine Verbesserung"}));
        REQUIRE(q.answer == expected.answer);
        REQUIRE(q.ties.empty());
        return;
    }
    if (expected.kind == TraceQuestion::vertex) REQUIRE(q.answer == expected.answer);
    REQUIRE(std::find(expected.candidates.begin(), expected.candidates.end(), q.answer) != expected.candidates.end());
    REQUIRE(q.ties == without(expected.candidates, q.answer));
    if (q.ties.empty()) {
        REQUIRE(q.tieRule.empty());
    } else {
        ++verdict.tiesChecked;
        REQUIRE(namedFirst(q.tieRule) == focusText);
    }
}

// How a step tells a parallel edge from the ones before it in edges():
// " (zweite Kante 0-1", " (dritte Schleife an 2"; a step that names its
// edge must say it.
void checkEdgeMarks(const Trace& trace, const std::vector<std::pair<int, int>>& ends, bool directed) {
    static const char* const ordinals[] = {"",        "",       "zweite", "dritte", "vierte", "fünfte",
                                           "sechste", "siebte", "achte",  "neunte", "zehnte"};
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& step = trace.steps[k];
        if (step.edge < 0) continue;
        auto key = ends[step.edge];
        if (!directed && key.first > key.second) std::swap(key.first, key.second);
        int rank = 1;
        for (int name = 0; name < step.edge; ++name) {
            auto other = ends[name];
            if (!directed && other.first > other.second) std::swap(other.first, other.second);
            rank += other == key;
        }
        if (rank == 1) continue;
        const std::string v = std::to_string(key.first);
        const std::string w = std::to_string(key.second);
        const std::string mark =
            std::string(" (") + (rank <= 10 ? ordinals[rank] : std::to_string(rank) + ".") +
            (key.first == key.second ? " Schleife an " + v : " Kante " + v + (directed ? "->" : "-") + w);
        INFO("step " << k + 1 << ": " << step.text);
        REQUIRE(step.text.find(mark) != std::string::npos);
    }
}

// ---- Searches -------------------------------------------------------------

struct SearchLog {
    struct Event {
        enum { reached, seen, finished, dequeued } kind;
        int v, from;
        std::size_t position;
    };
    std::vector<Event> events;
    void vertexReached(int v, int from, std::size_t position) { events.push_back({Event::reached, v, from, position}); }
    void edgeToMarked(int from, std::size_t position) { events.push_back({Event::seen, -1, from, position}); }
    void vertexFinished(int v) { events.push_back({Event::finished, v, -1, 0}); }
    void vertexDequeued(int v) { events.push_back({Event::dequeued, v, -1, 0}); }
};

void checkSearch(const EdgeWeightedGraph& G, int s, bool depthFirst, Verdict& verdict) {
    const Trace trace = traceSearch(G, s, depthFirst);
    SearchLog log;
    std::vector<bool> marked(G.getV(), false);
    std::vector<int> edgeTo(G.getV(), -1);
    if (depthFirst) {
        Graphsearch::depthFirst(G, s, marked, edgeTo, log);
    } else {
        Graphsearch::breadthFirst(G, s, marked, edgeTo, log);
    }
    const EdgeNames names(G);
    // Breadth-first search closes with a step of its own: the queue is empty.
    REQUIRE(trace.steps.size() == log.events.size() + (depthFirst ? 0 : 1));
    std::size_t queued = 0;  // breadth first: the queue's entries
    std::vector<bool> reached(G.getV(), false);
    for (std::size_t k = 0; k < log.events.size(); ++k) {
        const SearchLog::Event& e = log.events[k];
        Expected x{TraceEvent::dfsStart};
        switch (e.kind) {
            case SearchLog::Event::reached:
                ++queued;
                if (e.from < 0) {
                    x.event = depthFirst ? TraceEvent::dfsStart : TraceEvent::bfsStart;
                } else {
                    x.event = depthFirst ? TraceEvent::dfsVisit : TraceEvent::bfsVisit;
                    // A choice only where the rest of the list, from this
                    // edge on, still leads to another vertex not yet marked.
                    const std::vector<Edge>& list = G.adjacent(e.from);
                    bool choice = false;
                    for (std::size_t p = e.position + 1; p < list.size(); ++p) {
                        const int w = list[p].other(e.from);
                        choice = choice || (!reached[w] && w != e.v);
                    }
                    if (choice) {
                        x.kind = TraceQuestion::vertex;
                        x.answer = e.v;
                        x.candidates = {e.v};
                    }
                    REQUIRE(trace.steps[k].edge == names.at(e.from, e.position));
                }
                reached[e.v] = true;
                break;
            case SearchLog::Event::seen: x.event = depthFirst ? TraceEvent::dfsSeen : TraceEvent::bfsSeen; break;
            case SearchLog::Event::finished: x.event = TraceEvent::dfsReturn; break;
            case SearchLog::Event::dequeued:
                x.event = TraceEvent::bfsTake;
                x.kind = TraceQuestion::vertex;
                x.answer = e.v;
                x.candidates = {e.v};  // first in, first out: no equal candidates
                x.pop = true;
                x.queued = queued--;
                break;
        }
        checkStep(trace, k, x, "", verdict);
    }
    if (!depthFirst) checkStep(trace, log.events.size(), Expected{TraceEvent::bfsEnd}, "", verdict);
    checkEdgeMarks(trace, endsOf(G), false);
}

// ---- Spanning trees ---------------------------------------------------------

struct TreeLog {
    struct Event {
        enum { joined, queued, taken, queueChanged } kind;
        int v;
        Edge e;
        std::size_t position;
        bool kept;
    };
    std::vector<Event> events;
    void vertexJoined(int v) { events.push_back({Event::joined, v, Edge(0, 0, 0), 0, false}); }
    void edgeQueued(const Edge& e, std::size_t position) { events.push_back({Event::queued, -1, e, position, false}); }
    void edgeTaken(const Edge& e, bool kept) { events.push_back({Event::taken, -1, e, 0, kept}); }
    void queueChanged(const EdgePriorityQueue& /*pq*/) {
        events.push_back({Event::queueChanged, -1, Edge(0, 0, 0), 0, false});
    }
};

bool sameEdge(const Edge& a, const Edge& b) {
    const int av = a.either();
    const int bv = b.either();
    const bool ends = (av == bv && a.other(av) == b.other(bv)) || (av == b.other(bv) && a.other(av) == bv);
    return ends && a.weight() == b.weight();
}

// The queued edges' names as lightest candidates of the next take, and the
// removal of the one the step took (which of several edges with the same
// ends and weight it was is known from the step alone, and all of them are
// candidates either way).
struct QueuedNames {
    std::vector<int> names;
    std::vector<int> lightest(const std::vector<Edge>& all, double weight) const {
        std::vector<int> out;
        for (const int name : names) {
            if (all[name].weight() == weight) out.push_back(name);
        }
        return out;
    }
    void take(int name) {
        const auto at = std::find(names.begin(), names.end(), name);
        REQUIRE(at != names.end());
        names.erase(at);
    }
};

// The step's own name of the edge it took: its text before " aus der
// Warteschlange".
std::string takenText(const TraceStep& step) { return step.text.substr(0, step.text.find(" aus der Warteschlange")); }

void checkPrim(const EdgeWeightedGraph& G, int s, Verdict& verdict) {
    const Trace trace = tracePrim(G, s);
    TreeLog log;
    const PrimMST prim(G, s, log);
    const EdgeNames names(G);
    const std::vector<Edge> all = G.edges();
    std::vector<bool> inTree(G.getV(), false);
    QueuedNames queue;
    int joined = -1;
    std::size_t k = 0;
    for (const TreeLog::Event& e : log.events) {
        if (e.kind == TreeLog::Event::queueChanged) continue;
        if (e.kind == TreeLog::Event::queued) {
            queue.names.push_back(names.at(joined, e.position));
            REQUIRE(sameEdge(all[queue.names.back()], e.e));
            continue;
        }
        REQUIRE(k < trace.steps.size());
        const TraceStep& step = trace.steps[k];
        Expected x{TraceEvent::primStart};
        if (e.kind == TreeLog::Event::joined) {
            x.event = k == 0 ? TraceEvent::primStart : TraceEvent::primJoin;
            joined = e.v;
            inTree[e.v] = true;
        } else {
            const int v = e.e.either();
            const int w = e.e.other(v);
            REQUIRE(e.kept == (inTree[v] != inTree[w]));
            x.event = e.kept ? TraceEvent::primKeep : TraceEvent::primDrop;
            x.kind = TraceQuestion::edge;
            x.candidates = queue.lightest(all, e.e.weight());
            x.pop = true;
            x.queued = queue.names.size();
            for (const int name : queue.names) REQUIRE(all[name].weight() >= e.e.weight());
            REQUIRE(sameEdge(all[step.edge], e.e));
            queue.take(step.edge);
            if (step.question.kind == TraceQuestion::edge) REQUIRE(step.question.answer == step.edge);
        }
        checkStep(trace, k, x, takenText(step), verdict);
        ++k;
    }
    REQUIRE(k == trace.steps.size());
    checkEdgeMarks(trace, endsOf(G), false);
}

// Each vertex's tree, named by its smallest vertex, relabelled in full at
// every join: the plain model of the recorder's union-find.
void checkKruskal(const EdgeWeightedGraph& G, Verdict& verdict) {
    const Trace trace = traceKruskal(G);
    TreeLog log;
    const KruskalMST kruskal(G, log);
    const std::vector<Edge> all = G.edges();
    std::vector<int> tree(G.getV());
    for (int v = 0; v < G.getV(); ++v) tree[v] = v;
    QueuedNames queue;
    TraceState state = bareDrawing(trace, G.getV(), G.getE());
    std::size_t k = 0;
    for (const TreeLog::Event& e : log.events) {
        if (e.kind == TreeLog::Event::queued) {
            queue.names.push_back(static_cast<int>(e.position));
            continue;
        }
        if (e.kind == TreeLog::Event::queueChanged && k > 0) continue;
        REQUIRE(k < trace.steps.size());
        const TraceStep& step = trace.steps[k];
        INFO("step " << k + 1 << ": " << step.text);
        Expected x{TraceEvent::kruskalQueue};
        if (e.kind == TreeLog::Event::taken) {
            const int v = e.e.either();
            const int w = e.e.other(v);
            const int a = tree[v];
            const int b = tree[w];
            REQUIRE(e.kept == (a != b));
            x.event = e.kept ? TraceEvent::kruskalKeep : TraceEvent::kruskalDrop;
            x.kind = TraceQuestion::choice;
            x.answer = e.kept ? 0 : 1;
            for (const int name : queue.names) REQUIRE(all[name].weight() >= e.e.weight());
            REQUIRE(sameEdge(all[step.edge], e.e));
            queue.take(step.edge);
            if (e.kept) {
                const int joined = std::min(a, b);
                for (int& t : tree) {
                    if (t == a || t == b) t = joined;
                }
                REQUIRE(step.text.find("verbindet Baum " + std::to_string(a) + " und Baum " + std::to_string(b) +
                                       " zu Baum " + std::to_string(joined)) != std::string::npos);
            } else {
                REQUIRE(step.text.find(" Baum " + std::to_string(a)) != std::string::npos);
            }
        }
        checkStep(trace, k, x, "", verdict);
        replayStep(state, step);
        for (int v = 0; v < G.getV(); ++v) REQUIRE(state.cells[v][0] == std::to_string(tree[v]));
        ++k;
    }
    REQUIRE(k == trace.steps.size());
    checkEdgeMarks(trace, endsOf(G), false);
}

// ---- Shortest paths -----------------------------------------------------

struct PathLog {
    struct Event {
        enum Kind { queueChanged, taken, relaxed, notRelaxed, cycle, rounding, bound, round } kind;
        explicit Event(Kind kind) : kind(kind) {}
        int v = -1;
        double d = 0;
        DirectedEdge e = DirectedEdge(0, 0, 0);
        std::size_t position = 0;
        double before = 0, after = 0;
        std::string exactAfter;    // the exact rounds' sum as written, empty on doubles
        std::vector<double> keys;  // the queue after the change
        std::vector<int> values;
    };
    std::vector<Event> events;
    Event& add(Event::Kind kind) { return events.emplace_back(kind); }
    void vertexTaken(int v, double d) {
        Event& e = add(Event::taken);
        e.v = v;
        e.d = d;
    }
    void edgeRelaxed(const DirectedEdge& edge, std::size_t position, double before, double after, bool /*queued*/) {
        Event& e = add(Event::relaxed);
        e.e = edge;
        e.position = position;
        e.before = before;
        e.after = after;
    }
    void edgeNotRelaxed(const DirectedEdge& edge, std::size_t position) {
        Event& e = add(Event::notRelaxed);
        e.e = edge;
        e.position = position;
    }
    template <typename Queue>
    void queueChanged(const Queue& pq) {
        Event& e = add(Event::queueChanged);
        e.keys = pq.layoutKeys();
        e.values = pq.layoutValues();
    }
    void exactEdge(const DirectedEdge& edge, std::size_t position, const ExactNumber& through, bool relaxed,
                   bool /*queued*/) {
        Event& e = add(relaxed ? Event::relaxed : Event::notRelaxed);
        e.e = edge;
        e.position = position;
        e.before = std::numeric_limits<double>::infinity();  // compared exactly, not as doubles
        e.after = through.nearest();
        e.exactAfter = through.isDouble() ? exactNumber(through.nearest()) : through.decimal();
    }
    void negativeCycleFound(const std::vector<int>& /*cycle*/) { add(Event::cycle); }
    void cycleNotNegative(const std::vector<int>& /*cycle*/) { add(Event::rounding); }
    void boundReached(long long /*relaxations*/, long long /*bound*/) { add(Event::bound); }
    void roundStarted(int /*round*/, const std::vector<int>& /*vertices*/) { add(Event::round); }
};

std::string cellOf(double d) { return d == ShortestPaths::unreachable ? "∞" : exactNumber(d); }

void checkDijkstra(const EdgeWeightedDigraph& G, int s, int t, Verdict& verdict) {
    const Trace trace = traceDijkstra(G, s, t);
    // Planned as the menu plans it (the same search the trace runs).
    const ShortestPaths::RunPlan plan = ShortestPaths::planRun(G, s, t);
    const int stop = plan.stop;
    PathLog log;
    ShortestPaths::Search search;
    ShortestPaths::menuSearch<TieOrderQueue>(G, s, plan, search, log);
    std::vector<int> firstName(G.getV() + 1, 0);
    for (int v = 0; v < G.getV(); ++v) firstName[v + 1] = firstName[v] + static_cast<int>(G.adjacent(v).size());
    std::vector<double> dist(G.getV(), ShortestPaths::unreachable);
    std::vector<std::string> exactCell(G.getV());  // d as the exact rounds write it
    std::vector<DirectedEdge> edgeTo(G.getV(), ShortestPaths::noEdge());
    dist[s] = 0;
    const PathLog::Event* queue = nullptr;  // the queue as the last change left it
    bool rounds = false;
    TraceState state = bareDrawing(trace, G.getV(), G.getE());
    std::size_t k = 0;
    for (const PathLog::Event& e : log.events) {
        if (e.kind == PathLog::Event::queueChanged) {
            queue = &e;
            if (k > 0) continue;
        }
        REQUIRE(k < trace.steps.size());
        const TraceStep& step = trace.steps[k];
        INFO("step " << k + 1 << ": " << step.text);
        Expected x{TraceEvent::dijkstraStart};
        switch (e.kind) {
            case PathLog::Event::queueChanged: break;
            case PathLog::Event::taken:
                if (rounds) {
                    x.event = TraceEvent::roundTake;
                    break;
                }
                x.event = e.v == stop ? TraceEvent::dijkstraTarget : TraceEvent::dijkstraTake;
                x.kind = TraceQuestion::vertex;
                x.answer = e.v;
                x.pop = true;
                x.queued = queue->keys.size();
                for (std::size_t i = 0; i < queue->keys.size(); ++i) {
                    REQUIRE(queue->keys[i] >= e.d);
                    if (queue->keys[i] == e.d) x.candidates.push_back(queue->values[i]);
                }
                break;
            case PathLog::Event::relaxed:
                REQUIRE(e.after < e.before);
                x.event = rounds ? TraceEvent::roundRelax : TraceEvent::dijkstraRelax;
                x.kind = TraceQuestion::choice;
                x.answer = 0;
                dist[e.e.to()] = e.after;
                exactCell[e.e.to()] = e.exactAfter;
                edgeTo[e.e.to()] = e.e;
                REQUIRE(step.edge == firstName[e.e.from()] + static_cast<int>(e.position));
                break;
            case PathLog::Event::notRelaxed:
                x.event = rounds ? TraceEvent::roundNoRelax : TraceEvent::dijkstraNoRelax;
                x.kind = TraceQuestion::choice;
                x.answer = 1;
                REQUIRE(step.edge == firstName[e.e.from()] + static_cast<int>(e.position));
                break;
            case PathLog::Event::cycle: x.event = rounds ? TraceEvent::roundCycle : TraceEvent::dijkstraCycle; break;
            case PathLog::Event::rounding:
            case PathLog::Event::bound:
                x.event = e.kind == PathLog::Event::bound ? TraceEvent::dijkstraBound : TraceEvent::roundingCycle;
                rounds = true;
                dist.assign(G.getV(), ShortestPaths::unreachable);
                exactCell.assign(G.getV(), std::string());
                edgeTo.assign(G.getV(), ShortestPaths::noEdge());
                dist[s] = 0;
                break;
            case PathLog::Event::round: x.event = TraceEvent::roundStart; break;
        }
        checkStep(trace, k, x, std::to_string(e.v), verdict);
        // The table after the step: d and edgeTo as the run has them.
        replayStep(state, step);
        for (int v = 0; v < G.getV(); ++v) {
            INFO("vertex " << v);
            REQUIRE(state.cells[v][0] == (exactCell[v].empty() ? cellOf(dist[v]) : exactCell[v]));
            const DirectedEdge& in = edgeTo[v];
            if (!ShortestPaths::isEdge(in)) {
                REQUIRE(state.cells[v][1].empty());
            } else {
                REQUIRE(state.cells[v][1].rfind(std::to_string(in.from()) + "->" + std::to_string(in.to()) + " [" +
                                                    exactNumber(in.weight()) + "]",
                                                0) == 0);
            }
        }
        ++k;
    }
    REQUIRE(k == trace.steps.size());
    checkEdgeMarks(trace, endsOf(G), true);
}

EdgeWeightedGraph randomGraph(std::mt19937& random, int V, int E, const std::vector<double>& weights) {
    std::uniform_int_distribution<int> vertex(0, V - 1);
    std::uniform_int_distribution<std::size_t> weight(0, weights.size() - 1);
    EdgeWeightedGraph G(V);
    for (int i = 0; i < E; ++i) G.add(Edge(vertex(random), vertex(random), weights[weight(random)]));
    return G;
}

// Negative weights without a cycle on which the keyed search takes vertices
// out again and again (each level's detour is worth more than all below
// it), past V times E successful relaxations: the Bellman-Ford rounds.
EdgeWeightedDigraph pastTheBound(int levels) {
    EdgeWeightedDigraph G(2 * levels + 1);
    for (int k = 0; k < levels; ++k) {
        const double detour = 4.0 * (1 << (levels - k));
        const double gain = 1 << (levels - k);
        G.add(DirectedEdge(2 * k, 2 * k + 2, 0));
        G.add(DirectedEdge(2 * k, 2 * k + 1, detour));
        G.add(DirectedEdge(2 * k + 1, 2 * k + 2, -detour - gain));
    }
    return G;
}

// Tie-heavy, loops, parallel edges, disconnected, whole and fractional
// weights; negative ones for the paths.
const std::vector<std::vector<double>> undirectedWeights = {{0, 1, 1, 2}, {1}, {0.5, 0.25, 0.75, 1.5}, {3, 1, 4, 1, 5}};
const std::vector<std::vector<double>> directedWeights = {{0, 1, 1, 2}, {1}, {-1, 0, 1, 2}, {-2, 1, 3, 3}, {0.5, 0.25}};

// Every algorithm on random graphs of every kind, and the runs past the
// bound.
Verdict checkAll() {
    Verdict verdict;
    std::mt19937 random(2027);
    for (int round = 0; round < 400; ++round) {
        const int V = std::uniform_int_distribution<int>(1, 9)(random);
        const int E = std::uniform_int_distribution<int>(0, 3 * V)(random);
        const int s = std::uniform_int_distribution<int>(0, V - 1)(random);
        const int t = std::uniform_int_distribution<int>(0, V - 1)(random);
        const auto kind = static_cast<std::size_t>(round);
        const EdgeWeightedGraph G = randomGraph(random, V, E, undirectedWeights[kind % undirectedWeights.size()]);
        const EdgeWeightedDigraph D = randomDigraph(random, V, E, directedWeights[kind % directedWeights.size()]);
        INFO("round " << round << ", V " << V << ", E " << E << ", s " << s << ", t " << t);
        checkSearch(G, s, true, verdict);
        checkSearch(G, s, false, verdict);
        checkPrim(G, s, verdict);
        checkKruskal(G, verdict);
        checkDijkstra(D, s, t, verdict);
    }
    for (int levels = 1; levels <= 8; ++levels) checkDijkstra(pastTheBound(levels), 0, 2 * levels, verdict);
    return verdict;
}

}  // namespace

TEST_CASE("Answer key: every question holds against the step it hides, every line against its event") {
    const Verdict verdict = checkAll();
    // Not vacuous: many questions, many of them with equal candidates.
    CHECK(verdict.asked > 1000);
    CHECK(verdict.tiesChecked > 100);
}

// A question needs a choice: a pop from a queue that holds one entry has
// none, and is shown, not asked.
TEST_CASE("Answer key: no question on a pop from a queue of one entry") { REQUIRE(checkAll().singleAsked == 0); }

TEST_CASE("Answer key: a run past the bound reaches Bellman-Ford's rounds") {
    const Trace trace = traceDijkstra(pastTheBound(8), 0, 16);
    REQUIRE(std::any_of(trace.steps.begin(), trace.steps.end(),
                        [](const TraceStep& step) { return step.event == TraceEvent::roundRelax; }));
}
