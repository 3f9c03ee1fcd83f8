#include "Trace.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

#include "Console.h"
#include "NumberText.h"

namespace {

// Containers show at most this many entries, then how many more there are.
constexpr std::size_t shownEntries = 12;

std::string number(double value) {
    if (value == ShortestPaths::unreachable) return "∞";
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string number(int value) { return std::to_string(value); }

std::string edgeText(int v, int w, double weight) { return number(v) + "-" + number(w) + " [" + number(weight) + "]"; }

std::string edgeText(const Edge& e) { return edgeText(e.either(), e.other(e.either()), e.weight()); }

std::string edgeText(const DirectedEdge& e) {
    return number(e.from()) + "->" + number(e.to()) + " [" + number(e.weight()) + "]";
}

EdgeKey keyOf(const Edge& e) { return {e.either(), e.other(e.either()), e.weight()}; }

// "NAME: a b c ... und K weitere", "NAME: leer".
std::string containerLine(const char* name, const std::vector<std::string>& entries, std::size_t total,
                          const char* separator) {
    std::string line = name;
    line += ":";
    if (total == 0) return line + " leer";
    for (std::size_t k = 0; k < entries.size(); ++k) line += (k == 0 ? " " : separator) + entries[k];
    if (total > entries.size()) line += " ... und " + std::to_string(total - entries.size()) + " weitere";
    return line;
}

// The queue's entries in the order it would yield them.
std::string queueLine(EdgePriorityQueue pq) {
    const std::size_t total = pq.size();
    std::vector<std::string> entries;
    for (; !pq.empty() && entries.size() < shownEntries; pq.pop()) entries.push_back(edgeText(pq.top()));
    return containerLine("Warteschlange", entries, total, ", ");
}

std::string queueLine(Utils::PriorityQueue<int> pq) {
    const std::size_t total = pq.size();
    std::vector<std::string> entries;
    for (; !pq.empty() && entries.size() < shownEntries; pq.pop()) {
        entries.push_back(number(pq.top().value) + " (" + number(pq.top().compareValue) + ")");
    }
    return containerLine("Warteschlange", entries, total, ", ");
}

// Takes the name of a queued edge with e's key out of `waiting`: of equal
// values, the one queued first.
int takeWaiting(std::map<EdgeKey, std::vector<int>>& waiting, const Edge& e) {
    std::vector<int>& names = waiting[keyOf(e)];
    if (names.empty()) return -1;
    const int name = names.front();
    names.erase(names.begin());
    return name;
}

// What the console prints while `print` runs.
template <typename Print>
std::string printed(Print print) {
    std::ostringstream text;
    std::streambuf* const previous = std::cout.rdbuf(text.rdbuf());
    print();
    std::cout.flush();
    std::cout.rdbuf(previous);
    return text.str();
}

double weightOf(const std::vector<Edge>& edges) {
    double gew = 0.0;  // summed in order, as the spanning-tree classes do
    for (const Edge& e : edges) gew += e.weight();
    return gew;
}

// The recorded edges of a spanning tree or forest, in acceptance order.
std::vector<Edge> keptEdges(const Trace& trace, const EdgeWeightedGraph& G) {
    const std::vector<Edge> all = G.edges();
    std::vector<Edge> kept;
    for (const int name : trace.resultEdges) kept.push_back(all[name]);
    return kept;
}

}  // namespace

void writeTraceText(std::ostream& out, const Trace& trace) {
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& step = trace.steps[k];
        out << "Schritt " << k + 1 << ": " << step.text << '\n';
        if (!step.container.empty()) out << step.container << '\n';
    }
    out << trace.result;
}

TraceState bareDrawing(int V, int E) {
    TraceState state;
    state.marked.assign(V, false);
    state.dist.assign(V, "");
    state.tree.assign(E, 0);
    state.queued.assign(E, 0);
    state.drop.assign(E, 0);
    return state;
}

void replayStep(TraceState& state, const TraceStep& step) {
    for (const TraceChange& c : step.changes) {
        switch (c.kind) {
            case TraceChange::mark: state.marked[c.id] = true; break;
            case TraceChange::tree: ++state.tree[c.id]; break;
            case TraceChange::untree: --state.tree[c.id]; break;
            case TraceChange::queue: ++state.queued[c.id]; break;
            case TraceChange::unqueue: --state.queued[c.id]; break;
            case TraceChange::drop: ++state.drop[c.id]; break;
            case TraceChange::dist: state.dist[c.id] = c.label; break;
            case TraceChange::reset:
                state = bareDrawing(static_cast<int>(state.marked.size()), static_cast<int>(state.tree.size()));
                break;
        }
    }
}

TraceState replay(const Trace& trace, std::size_t steps, int V, int E) {
    TraceState state = bareDrawing(V, E);
    for (std::size_t k = 0; k < steps && k < trace.steps.size(); ++k) replayStep(state, trace.steps[k]);
    return state;
}

EdgeNames::EdgeNames(const EdgeWeightedGraph& G) : names(G.getV()) {
    // Parallel edges of the same key sit in the same order in the lists of
    // both ends and in edges(), so the j-th of a key in a list is the j-th
    // of that key in edges(); a loop sits twice in a row.
    std::map<EdgeKey, std::vector<int>> byKey;
    const std::vector<Edge> all = G.edges();
    for (int name = 0; name < static_cast<int>(all.size()); ++name) {
        const int v = all[name].either();
        const int w = all[name].other(v);
        byKey[{std::min(v, w), std::max(v, w), all[name].weight()}].push_back(name);
    }
    for (int v = 0; v < G.getV(); ++v) {
        std::map<EdgeKey, std::size_t> seen;
        for (const Edge& e : G.adjacent(v)) {
            const int w = e.other(v);
            const EdgeKey key{std::min(v, w), std::max(v, w), e.weight()};
            const std::size_t j = seen[key]++;
            names[v].push_back(byKey[key][v == w ? j / 2 : j]);
        }
    }
}

TraceStep& StepWriter::step(std::string text, int vertex, int edge) {
    TraceStep step;
    step.text = std::move(text);
    step.vertex = vertex;
    step.edge = edge;
    trace.steps.push_back(std::move(step));
    return trace.steps.back();
}

void StepWriter::change(TraceChange::Kind kind, int id, std::string label) {
    trace.steps.back().changes.push_back({kind, id, std::move(label)});
}

void StepWriter::container(const std::string& line) {
    if (trace.steps.empty() || line == shown) return;
    trace.steps.back().container = line;
    shown = line;
}

SearchRecorder::SearchRecorder(Trace& trace, const EdgeWeightedGraph& G, bool depthFirst)
    : out(trace), G(G), names(G), depthFirst(depthFirst), inTree(G.getE(), false) {}

std::string SearchRecorder::edgeText(int from, std::size_t position) const {
    const Edge& e = G.adjacent(from)[position];
    return ::edgeText(from, e.other(from), e.weight());
}

void SearchRecorder::showContainer() {
    std::vector<std::string> entries;
    const std::size_t total = held.size();
    for (std::size_t k = 0; k < total && entries.size() < shownEntries; ++k) {
        entries.push_back(number(depthFirst ? held[total - 1 - k] : held[k]));  // top or front first
    }
    out.container(containerLine(depthFirst ? "Stapel" : "Warteschlange", entries, total, " "));
}

void SearchRecorder::vertexReached(int v, int from, std::size_t position) {
    if (from < 0) {
        out.step(number(v) + (depthFirst ? " besucht (Startknoten)" : " ist der Startknoten: markiert und eingereiht"),
                 v);
    } else {
        const int name = names.at(from, position);
        out.step(depthFirst ? number(v) + " besucht über " + edgeText(from, position)
                            : edgeText(from, position) + ": " + number(v) + " neu markiert und eingereiht",
                 v, name);
        out.change(TraceChange::tree, name);
        inTree[name] = true;
    }
    out.change(TraceChange::mark, v);
    out.trace.order.push_back(v);
    if (from >= 0) out.trace.resultEdges.push_back(names.at(from, position));  // the search tree
    held.push_back(v);
    showContainer();
}

void SearchRecorder::edgeToMarked(int from, std::size_t position) {
    const int name = names.at(from, position);
    const int w = G.adjacent(from)[position].other(from);
    out.step(edgeText(from, position) + ": " + number(w) + " ist schon markiert", from, name);
    if (!inTree[name]) out.change(TraceChange::drop, name);
    showContainer();
}

void SearchRecorder::vertexLeft(int v) {
    if (depthFirst) {
        held.pop_back();
        return;
    }
    held.pop_front();
    out.step(number(v) + " aus der Warteschlange genommen", v);
    showContainer();
}

PrimRecorder::PrimRecorder(Trace& trace, const EdgeWeightedGraph& G)
    : out(trace), G(G), names(G), marked(G.getV(), false) {}

void PrimRecorder::vertexJoined(int v) {
    out.step(number(v) + " kommt in den Baum", v);
    out.change(TraceChange::mark, v);
    marked[v] = true;
    joined = v;
    cursor = 0;
    queuedNow.clear();
}

void PrimRecorder::edgeQueued(const Edge& e) {
    // The queued edges are a part of the joined vertex's list, in order.
    const std::vector<Edge>& list = G.adjacent(joined);
    while (cursor < list.size() && keyOf(list[cursor]) != keyOf(e)) ++cursor;
    const int name = names.at(joined, cursor++);
    waiting[keyOf(e)].push_back(name);
    out.change(TraceChange::queue, name);
    queuedNow.push_back(edgeText(e));
}

void PrimRecorder::queueChanged(const EdgePriorityQueue& pq) {
    if (joined >= 0) {
        std::string& text = out.trace.steps.back().text;
        if (queuedNow.empty()) {
            text += "; keine Kante eingereiht";
        } else {
            text += "; eingereiht:";
            for (std::size_t k = 0; k < queuedNow.size(); ++k) text += (k == 0 ? " " : ", ") + queuedNow[k];
        }
        joined = -1;
    }
    out.container(queueLine(pq));
}

void PrimRecorder::edgeTaken(const Edge& e, bool kept) {
    const int name = takeWaiting(waiting, e);
    const int v = e.either();
    const int w = e.other(v);
    if (kept) {
        const int joining = marked[v] ? w : v;
        out.step(edgeText(e) + " aus der Warteschlange: behalten, " + number(joining) + " ist neu", joining, name);
        out.change(TraceChange::tree, name);
        out.trace.resultEdges.push_back(name);
    } else {
        out.step(edgeText(e) + " aus der Warteschlange: verworfen, " + number(v) + " und " + number(w) +
                     " sind schon im Baum",
                 -1, name);
        out.change(TraceChange::drop, name);
    }
    out.change(TraceChange::unqueue, name);
}

KruskalRecorder::KruskalRecorder(Trace& trace, const EdgeWeightedGraph& G)
    : out(trace), edgeCount(G.getE()), marked(G.getV(), false) {
    const std::vector<Edge> all = G.edges();
    for (int name = 0; name < static_cast<int>(all.size()); ++name) waiting[keyOf(all[name])].push_back(name);
}

void KruskalRecorder::queueChanged(const EdgePriorityQueue& pq) {
    if (!started) {
        started = true;
        out.step("alle Kanten in die Warteschlange: " + number(edgeCount));
        for (int name = 0; name < edgeCount; ++name) out.change(TraceChange::queue, name);
    }
    out.container(queueLine(pq));
}

void KruskalRecorder::edgeTaken(const Edge& e, bool kept) {
    const int name = takeWaiting(waiting, e);
    const int v = e.either();
    const int w = e.other(v);
    if (kept) {
        out.step(edgeText(e) + " aus der Warteschlange: behalten, verbindet zwei Bäume", -1, name);
        out.change(TraceChange::tree, name);
        for (const int x : {v, w}) {
            if (!marked[x]) out.change(TraceChange::mark, x);
            marked[x] = true;
        }
        out.trace.resultEdges.push_back(name);
    } else {
        out.step(edgeText(e) + " aus der Warteschlange: verworfen, würde einen Kreis schließen", -1, name);
        out.change(TraceChange::drop, name);
    }
    out.change(TraceChange::unqueue, name);
}

DijkstraRecorder::DijkstraRecorder(Trace& trace, const EdgeWeightedDigraph& G, int s)
    : out(trace), G(G), s(s), firstName(G.getV() + 1, 0) {
    for (int v = 0; v < G.getV(); ++v) firstName[v + 1] = firstName[v] + static_cast<int>(G.adjacent(v).size());
    dist.assign(G.getV(), ShortestPaths::unreachable);
    taken.assign(G.getV(), false);
    treeEdge.assign(G.getV(), -1);
}

void DijkstraRecorder::begin() {
    dist.assign(G.getV(), ShortestPaths::unreachable);
    taken.assign(G.getV(), false);
    treeEdge.assign(G.getV(), -1);
    dist[s] = 0.0;
    out.change(TraceChange::dist, s, number(0.0));
}

int DijkstraRecorder::nameOf(const DirectedEdge& e) {
    // Both searches report a vertex's edges in list order, right after it.
    const std::vector<DirectedEdge>& list = G.adjacent(e.from());
    const auto same = [&e](const DirectedEdge& f) {
        return f.from() == e.from() && f.to() == e.to() && f.weight() == e.weight();
    };
    if (scanned == e.from() && cursor < list.size() && same(list[cursor])) {
        return firstName[e.from()] + static_cast<int>(cursor++);
    }
    const auto found = std::find_if(list.begin(), list.end(), same);
    return firstName[e.from()] + static_cast<int>(found - list.begin());
}

void DijkstraRecorder::queueChanged(const Utils::PriorityQueue<int>& pq) {
    if (out.trace.steps.empty()) {
        out.step("d[" + number(s) + "] = 0, " + number(s) + " eingereiht", s);
        begin();
    }
    out.container(queueLine(pq));
}

void DijkstraRecorder::vertexTaken(int v, double d) {
    out.step(number(v) + (rounds ? " bearbeitet" : " herausgenommen") + ", d[" + number(v) + "] = " + number(d), v);
    if (!taken[v]) out.change(TraceChange::mark, v);
    taken[v] = true;
    scanned = v;
    cursor = 0;
}

void DijkstraRecorder::edgeRelaxed(const DirectedEdge& e, double before, double after, bool queued) {
    const int name = nameOf(e);
    const int w = e.to();
    std::string text = edgeText(e) + ": d[" + number(w) + "] " + number(before) + " -> " + number(after) + ", ";
    if (rounds) {
        text +=
            queued ? number(w) + " kommt in die nächste Runde" : number(w) + " ist für die nächste Runde vorgemerkt";
    } else if (!queued) {
        text += "Eintrag von " + number(w) + " neu geschlüsselt";
    } else {
        text += number(w) + (taken[w] ? " wieder eingereiht" : " eingereiht");
    }
    out.step(text, w, name);
    out.change(TraceChange::dist, w, number(after));
    if (treeEdge[w] >= 0) out.change(TraceChange::untree, treeEdge[w]);
    out.change(TraceChange::tree, name);
    treeEdge[w] = name;
    dist[w] = after;
}

void DijkstraRecorder::edgeNotRelaxed(const DirectedEdge& e) {
    const int name = nameOf(e);
    const int w = e.to();
    out.step(edgeText(e) + ": keine Verbesserung, d[" + number(w) + "] = " + number(dist[w]) + " bleibt", -1, name);
}

void DijkstraRecorder::negativeCycleFound() {
    out.step(rounds ? "in Runde " + number(G.getV()) + " noch Verbesserungen: Negativer Zyklus gefunden"
                    : "die Baumkanten schließen einen Kreis: Negativer Zyklus gefunden");
}

void DijkstraRecorder::boundReached(long long relaxations) {
    out.step("Schranke erreicht: " + std::to_string(relaxations) +
             " erfolgreiche Verbesserungen (Knoten mal Kanten); weiter mit Bellman-Ford von vorn");
    out.change(TraceChange::reset, 0);
    begin();
    rounds = true;
}

void DijkstraRecorder::roundStarted(int round, const std::vector<int>& vertices) {
    std::vector<std::string> entries;
    for (std::size_t k = 0; k < vertices.size() && k < shownEntries; ++k) entries.push_back(number(vertices[k]));
    out.step("Bellman-Ford-" + containerLine(("Runde " + number(round)).c_str(), entries, vertices.size(), " "));
}

Trace traceSearch(const EdgeWeightedGraph& G, int s, bool depthFirst) {
    Trace trace;
    trace.title = (depthFirst ? "Tiefensuche ab " : "Breitensuche ab ") + number(s);
    trace.start = s;
    std::vector<bool> marked(G.getV(), false);
    std::vector<int> edgeTo(G.getV(), -1);
    SearchRecorder recorder(trace, G, depthFirst);
    if (depthFirst) {
        Graphsearch::depthFirst(G, s, marked, edgeTo, recorder);
    } else {
        Graphsearch::breadthFirst(G, s, marked, edgeTo, recorder);
    }
    trace.result = printed([&] { searchReport(G, s, depthFirst ? 2 : 3); });
    return trace;
}

Trace tracePrim(const EdgeWeightedGraph& G, int s) {
    Trace trace;
    trace.start = s;
    PrimRecorder recorder(trace, G);
    const PrimMST prim(G, s, recorder);
    const std::vector<Edge> tree = keptEdges(trace, G);
    trace.title = "Prim ab " + number(s) + ": Gewicht " + number(weightOf(tree));
    trace.result = printed([&] { primReport(weightOf(tree), tree); });
    return trace;
}

Trace traceKruskal(const EdgeWeightedGraph& G) {
    Trace trace;
    KruskalRecorder recorder(trace, G);
    const KruskalMST kruskal(G, recorder);
    const std::vector<Edge> forest = keptEdges(trace, G);
    trace.title = "Kruskal: Gewicht " + number(weightOf(forest));
    trace.result = printed([&] { kruskalReport(weightOf(forest), forest); });
    return trace;
}

Trace traceDijkstra(const EdgeWeightedDigraph& G, int s, int t) {
    Trace trace;
    trace.directed = true;
    trace.start = s;
    trace.target = t;
    trace.title = "Dijkstra von " + number(s) + " nach " + number(t);
    // As DijkstraSP settles its result: the keyed-queue search, bounded
    // when weights are negative, then Bellman-Ford. Without negative weights
    // DijkstraSP's faster search gives the keyed-queue search's result.
    ShortestPaths::Search search;
    DijkstraRecorder recorder(trace, G, s);
    const std::vector<DirectedEdge> edges = G.edges();
    const bool negative = std::any_of(edges.begin(), edges.end(), [](const DirectedEdge& e) { return e.weight() < 0; });
    const long long bound =
        negative ? static_cast<long long>(G.getV()) * G.getE() : std::numeric_limits<long long>::max();
    if (!ShortestPaths::keyedQueueSearch(G, s, bound, search, recorder)) {
        ShortestPaths::bellmanFord(G, s, search, recorder);
    }
    const bool negativeCycle = search.negativeCycle || ShortestPaths::treeHasCycle(search.edgeTo);
    const bool reached = recorder.distances()[t] != ShortestPaths::unreachable;
    std::vector<DirectedEdge> path;
    if (!negativeCycle) {
        for (int x = t; recorder.treeEdges()[x] >= 0; x = edges[recorder.treeEdges()[x]].from()) {
            trace.resultEdges.push_back(recorder.treeEdges()[x]);
        }
        std::reverse(trace.resultEdges.begin(), trace.resultEdges.end());
        for (const int name : trace.resultEdges) path.push_back(edges[name]);
    }
    trace.result = printed([&] { pathReport(path, reached, negativeCycle, t); });
    return trace;
}
