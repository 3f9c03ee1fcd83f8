#include "Trace.h"

#include <algorithm>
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
    // edges() takes each edge from the list of its smaller end, and a loop
    // from the first of its two entries, which sit in a row. Both ends of an
    // edge get their entries in the same order, and a deletion takes the
    // first of each, so the j-th entry of w's list that leads to a smaller v
    // is the edge of the j-th entry of v's list that leads to w.
    std::vector<std::vector<std::pair<int, int>>> fromSmaller(G.getV());  // (v, name) by v, then v's list order
    int next = 0;
    for (int v = 0; v < G.getV(); ++v) {
        const std::vector<Edge>& list = G.adjacent(v);
        names[v].assign(list.size(), -1);
        bool secondLoopEntry = false;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int w = list[k].other(v);
            if (w == v) {
                names[v][k] = secondLoopEntry ? next - 1 : next++;
                secondLoopEntry = !secondLoopEntry;
            } else if (w > v) {
                names[v][k] = next;
                fromSmaller[w].emplace_back(v, next++);
            }
        }
    }
    for (int w = 0; w < G.getV(); ++w) {
        const std::vector<std::pair<int, int>>& pending = fromSmaller[w];
        std::vector<std::size_t> used(pending.size(), 0);  // at the first entry of each v: how many were paired
        const std::vector<Edge>& list = G.adjacent(w);
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int v = list[k].other(w);
            if (v >= w) continue;
            const auto group = std::lower_bound(pending.begin(), pending.end(), std::make_pair(v, -1));
            const auto first = static_cast<std::size_t>(group - pending.begin());
            names[w][k] = pending[first + used[first]++].second;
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

void NamedEdgeQueue::push(const Edge& e, int name) {
    heap.push_back({e, name});
    std::push_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return a.edge > b.edge; });
}

int NamedEdgeQueue::pop() {
    std::pop_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return a.edge > b.edge; });
    const int name = heap.back().name;
    heap.pop_back();
    return name;
}

PrimRecorder::PrimRecorder(Trace& trace, const EdgeWeightedGraph& G) : out(trace), names(G), marked(G.getV(), false) {}

void PrimRecorder::vertexJoined(int v) {
    out.step(number(v) + " kommt in den Baum", v);
    out.change(TraceChange::mark, v);
    marked[v] = true;
    joined = v;
    queuedNow.clear();
}

void PrimRecorder::edgeQueued(const Edge& e, std::size_t position) {
    const int name = names.at(joined, position);
    waiting.push(e, name);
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
    const int name = waiting.pop();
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
    : out(trace), edgeCount(G.getE()), marked(G.getV(), false) {}

void KruskalRecorder::edgeQueued(const Edge& e, std::size_t position) { waiting.push(e, static_cast<int>(position)); }

void KruskalRecorder::queueChanged(const EdgePriorityQueue& pq) {
    if (!started) {
        started = true;
        out.step("alle Kanten in die Warteschlange: " + number(edgeCount));
        for (int name = 0; name < edgeCount; ++name) out.change(TraceChange::queue, name);
    }
    out.container(queueLine(pq));
}

void KruskalRecorder::edgeTaken(const Edge& e, bool kept) {
    const int name = waiting.pop();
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

int DijkstraRecorder::nameOf(const DirectedEdge& e, std::size_t position) const {
    return firstName[e.from()] + static_cast<int>(position);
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
}

void DijkstraRecorder::edgeRelaxed(const DirectedEdge& e, std::size_t position, double before, double after,
                                   bool queued) {
    const int name = nameOf(e, position);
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

void DijkstraRecorder::edgeNotRelaxed(const DirectedEdge& e, std::size_t position) {
    const int name = nameOf(e, position);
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
    std::ostringstream result;
    searchReport(result, s, depthFirst, trace.order, marked, edgeTo);
    trace.result = result.str();
    return trace;
}

Trace tracePrim(const EdgeWeightedGraph& G, int s) {
    Trace trace;
    trace.start = s;
    PrimRecorder recorder(trace, G);
    const PrimMST prim(G, s, recorder);
    trace.title = "Prim ab " + number(s) + ": Gewicht " + number(prim.weight());
    std::ostringstream result;
    primReport(result, prim.weight(), prim.edges());
    trace.result = result.str();
    return trace;
}

Trace traceKruskal(const EdgeWeightedGraph& G) {
    Trace trace;
    KruskalRecorder recorder(trace, G);
    const KruskalMST kruskal(G, recorder);
    trace.title = "Kruskal: Gewicht " + number(kruskal.weight());
    std::ostringstream result;
    kruskalReport(result, kruskal.weight(), kruskal.edges());
    trace.result = result.str();
    return trace;
}

Trace traceDijkstra(const EdgeWeightedDigraph& G, int s, int t) {
    Trace trace;
    trace.directed = true;
    trace.start = s;
    trace.target = t;
    trace.title = "Dijkstra von " + number(s) + " nach " + number(t);
    ShortestPaths::Search search;
    DijkstraRecorder recorder(trace, G, s);
    ShortestPaths::menuSearch<Utils::PriorityQueue<int>>(G, s, -1, ShortestPaths::reachesNegativeEdge(G, s), search,
                                                         recorder);
    std::vector<DirectedEdge> path;
    if (!search.negativeCycle) {
        for (int x = t; ShortestPaths::isEdge(search.edgeTo[x]); x = search.edgeTo[x].from()) {
            path.push_back(search.edgeTo[x]);
            trace.resultEdges.push_back(recorder.treeEdges()[x]);
        }
        std::reverse(path.begin(), path.end());
        std::reverse(trace.resultEdges.begin(), trace.resultEdges.end());
    }
    std::ostringstream result;
    pathReport(result, path, search.dist[t] != ShortestPaths::unreachable, search.negativeCycle, t);
    trace.result = result.str();
    return trace;
}
