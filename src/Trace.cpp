#include "Trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

#include "Console.h"
#include "NumberText.h"

namespace {

// Containers show at most this many entries, then how many more there are.
constexpr std::size_t shownEntries = 12;

void appendExact(std::string& text, double value);

std::string number(double value) { return exactNumber(value); }

// ∞ is the sign of an unreachable distance, and of nothing else.
std::string distance(double value) { return value == ShortestPaths::unreachable ? "∞" : number(value); }

std::string number(int value) {
    std::string text;
    appendNumber(text, static_cast<long long>(value));
    return text;
}

std::string edgeText(int v, int w, double weight) {
    std::string text;
    appendNumber(text, static_cast<long long>(v));
    text += '-';
    appendNumber(text, static_cast<long long>(w));
    text += " [";
    appendExact(text, weight);
    text += ']';
    return text;
}

std::string edgeText(const Edge& e) { return edgeText(e.either(), e.other(e.either()), e.weight()); }

std::string edgeText(const DirectedEdge& e) {
    return number(e.from()) + "->" + number(e.to()) + " [" + number(e.weight()) + "]";
}

// "NAME: a b c ... und K weitere", "NAME: leer", made in `line`, which
// keeps its room from one step to the next: a long trace makes millions of
// these lines. appendEntry(line, k) appends the k-th of the `shown` entries.
template <typename AppendEntry>
void containerLine(std::string& line, const char* name, std::size_t shown, std::size_t total, const char* separator,
                   const AppendEntry& appendEntry) {
    line.assign(name);
    line += ':';
    if (total == 0) {
        line += " leer";
        return;
    }
    for (std::size_t k = 0; k < shown; ++k) {
        line += k == 0 ? " " : separator;
        appendEntry(line, k);
    }
    if (total > shown) {
        line += " ... und ";
        appendNumber(line, static_cast<long long>(total - shown));
        line += " weitere";
    }
}

std::string containerLine(const char* name, const std::vector<std::string>& entries, std::size_t total,
                          const char* separator) {
    std::string line;
    containerLine(line, name, entries.size(), total, separator,
                  [&entries](std::string& text, std::size_t k) { text += entries[k]; });
    return line;
}

// The digits of an exact number (see appendExact) from `at` on; returns
// their end. `at` has room for 32 characters.
char* exactDigits(char* at, double value) {
    if (std::abs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        return std::to_chars(at, at + 32, static_cast<long long>(value)).ptr;
    }
    return std::to_chars(at, at + 32, value).ptr;
}

// "v-w [weight]", made in one piece: queue lines are millions of these.
void appendEdge(std::string& text, const Edge& e) {
    char piece[96];
    char* at = std::to_chars(piece, piece + 12, e.either()).ptr;
    *at++ = '-';
    at = std::to_chars(at, at + 12, e.other(e.either())).ptr;
    *at++ = ' ';
    *at++ = '[';
    at = exactDigits(at, e.weight());
    *at++ = ']';
    text.append(piece, at);
}

// The queue's first entries in the order it would yield them, and how many
// it holds.
void queueLine(std::string& line, const std::vector<Edge>& first, std::size_t total) {
    containerLine(line, "Warteschlange", first.size(), total, ", ",
                  [&first](std::string& text, std::size_t k) { appendEdge(text, first[k]); });
}

// Whole numbers that a double holds exactly read better in full than as
// 1e+06; -0 keeps its sign.
void appendExact(std::string& text, double value) {
    char digits[32];
    text.append(digits, exactDigits(digits, value));
}

}  // namespace

std::string exactNumber(double value) {
    std::string text;
    appendExact(text, value);
    return text;
}

TraceAlgorithm algorithmOf(TraceEvent event) {
    switch (event) {
        case TraceEvent::dfsStart:
        case TraceEvent::dfsVisit:
        case TraceEvent::dfsSeen:
        case TraceEvent::dfsReturn: return TraceAlgorithm::depthFirst;
        case TraceEvent::bfsStart:
        case TraceEvent::bfsTake:
        case TraceEvent::bfsVisit:
        case TraceEvent::bfsSeen: return TraceAlgorithm::breadthFirst;
        case TraceEvent::primStart:
        case TraceEvent::primJoin:
        case TraceEvent::primKeep:
        case TraceEvent::primDrop: return TraceAlgorithm::prim;
        case TraceEvent::kruskalQueue:
        case TraceEvent::kruskalKeep:
        case TraceEvent::kruskalDrop: return TraceAlgorithm::kruskal;
        default: return TraceAlgorithm::dijkstra;
    }
}

const char* algorithmName(TraceAlgorithm algorithm) {
    switch (algorithm) {
        case TraceAlgorithm::depthFirst: return "dfs";
        case TraceAlgorithm::breadthFirst: return "bfs";
        case TraceAlgorithm::prim: return "prim";
        case TraceAlgorithm::kruskal: return "kruskal";
        case TraceAlgorithm::dijkstra: return "dijkstra";
    }
    return "";
}

const std::vector<std::string>& pseudoCode(TraceAlgorithm algorithm) {
    static const std::vector<std::string> depthFirst = {
        "dfs(v):",
        "  markiere v, lege v auf den Stapel",
        "  für jede Kante v-w, in der Reihenfolge der Liste von v:",
        "    wenn w markiert ist: nichts zu tun",
        "    sonst: edgeTo[w] = v; dfs(w)",
        "  v ist fertig: nimm v vom Stapel, zurück zum Aufrufer",
    };
    static const std::vector<std::string> breadthFirst = {
        "markiere s, reihe s in die Warteschlange ein", "solange die Warteschlange nicht leer ist:",
        "  nimm den vordersten Knoten v heraus",        "  für jede Kante v-w, in der Reihenfolge der Liste von v:",
        "    wenn w markiert ist: nichts zu tun",       "    sonst: markiere w, edgeTo[w] = v, reihe w hinten ein",
    };
    static const std::vector<std::string> prim = {
        "nimm s in den Baum, reihe seine Kanten ein",
        "solange die Warteschlange nicht leer ist:",
        "  nimm die leichteste Kante v-w heraus",
        "  wenn v und w schon im Baum sind: verwirf sie",
        "  sonst: behalte sie",
        "    nimm den neuen Knoten in den Baum, reihe seine Kanten zu Knoten außerhalb ein",
    };
    static const std::vector<std::string> kruskal = {
        "reihe alle Kanten in die Warteschlange ein; jeder Knoten ist ein Baum für sich",
        "solange die Warteschlange nicht leer ist:",
        "  nimm die leichteste Kante v-w heraus",
        "  wenn v und w im selben Baum liegen (Union-Find): verwirf sie, sie schlösse einen Kreis",
        "  sonst: behalte sie, vereinige die Bäume von v und w",
    };
    static const std::vector<std::string> dijkstra = {
        "d[s] = 0, alle anderen d = ∞; reihe s ein",
        "solange die Warteschlange nicht leer ist:",
        "  nimm den Knoten v mit dem kleinsten d heraus",
        "  wenn v das Ziel ist: die Suche endet",
        "  für jede Kante v->w mit Gewicht g:",
        "    wenn d[v] + g < d[w]: d[w] = d[v] + g, edgeTo[w] = v->w; reihe w ein oder change(w, d[w])",
        "    sonst: keine Verbesserung",
        "  (negative Gewichte) schließen die Baumkanten einen Kreis: negativer Zyklus",
        "  (negative Gewichte) nach V·E Verbesserungen: Schranke, weiter mit Bellman-Ford von vorn",
        "Bellman-Ford: d[s] = 0, alle anderen d = ∞; Runde 1 mit s; jede Runde:",
        "  für jeden Knoten v der Runde:",
        "    für jede Kante v->w: wenn d[v] + g < d[w]: d[w] = d[v] + g, w für die nächste Runde vormerken",
        "    sonst: keine Verbesserung",
        "  noch Verbesserungen in Runde V: negativer Zyklus",
    };
    switch (algorithm) {
        case TraceAlgorithm::depthFirst: return depthFirst;
        case TraceAlgorithm::breadthFirst: return breadthFirst;
        case TraceAlgorithm::prim: return prim;
        case TraceAlgorithm::kruskal: return kruskal;
        case TraceAlgorithm::dijkstra: break;
    }
    return dijkstra;
}

std::size_t pseudoCodeLine(TraceEvent event) {
    switch (event) {
        case TraceEvent::dfsStart: return 1;
        case TraceEvent::dfsVisit: return 4;
        case TraceEvent::dfsSeen: return 3;
        case TraceEvent::dfsReturn: return 5;
        case TraceEvent::bfsStart: return 0;
        case TraceEvent::bfsTake: return 2;
        case TraceEvent::bfsVisit: return 5;
        case TraceEvent::bfsSeen: return 4;
        case TraceEvent::primStart: return 0;
        case TraceEvent::primJoin: return 5;
        case TraceEvent::primKeep: return 4;
        case TraceEvent::primDrop: return 3;
        case TraceEvent::kruskalQueue: return 0;
        case TraceEvent::kruskalKeep: return 4;
        case TraceEvent::kruskalDrop: return 3;
        case TraceEvent::dijkstraStart: return 0;
        case TraceEvent::dijkstraTake: return 2;
        case TraceEvent::dijkstraTarget: return 3;
        case TraceEvent::dijkstraRelax: return 5;
        case TraceEvent::dijkstraNoRelax: return 6;
        case TraceEvent::dijkstraCycle: return 7;
        case TraceEvent::dijkstraBound: return 8;
        case TraceEvent::roundStart: return 9;
        case TraceEvent::roundTake: return 10;
        case TraceEvent::roundRelax: return 11;
        case TraceEvent::roundNoRelax: return 12;
        case TraceEvent::roundCycle: return 13;
    }
    return 0;
}

void writeTraceText(std::ostream& out, const Trace& trace) {
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& step = trace.steps[k];
        out << "Schritt " << k + 1 << ": " << step.text << '\n';
        if (!step.container.empty()) out << step.container << '\n';
    }
    out << trace.result;
}

TraceState bareDrawing(const Trace& trace, int V, int E) {
    TraceState state;
    state.marked.assign(V, false);
    state.waiting.assign(V, false);
    state.tree.assign(E, 0);
    state.queued.assign(E, 0);
    state.drop.assign(E, 0);
    state.cycle.assign(E, 0);
    state.cells = trace.firstCells;
    state.cells.resize(V, std::vector<std::string>(trace.columns.size()));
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
            case TraceChange::waiting: state.waiting[c.id] = true; break;
            case TraceChange::unwaiting: state.waiting[c.id] = false; break;
            case TraceChange::cycle: ++state.cycle[c.id]; break;
            case TraceChange::cell: state.cells[c.id][c.column] = c.label; break;
            case TraceChange::note: state.note = c.label; break;
            case TraceChange::reset: {
                const std::size_t V = state.marked.size();
                const std::size_t E = state.tree.size();
                state.marked.assign(V, false);
                state.waiting.assign(V, false);
                for (std::vector<int>* edges : {&state.tree, &state.queued, &state.drop, &state.cycle}) {
                    edges->assign(E, 0);
                }
                break;
            }
        }
    }
}

TraceState replay(const Trace& trace, std::size_t steps, int V, int E) {
    TraceState state = bareDrawing(trace, V, E);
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

EdgeMarks::EdgeMarks(const std::vector<std::pair<int, int>>& ends, bool directed)
    : ends(ends), rank(ends.size(), 1), directed(directed) {
    std::vector<std::pair<std::pair<int, int>, int>> keyed;  // (ends as the key, name)
    for (std::size_t name = 0; name < ends.size(); ++name) {
        auto key = ends[name];
        if (!directed && key.first > key.second) std::swap(key.first, key.second);
        keyed.push_back({key, static_cast<int>(name)});
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t k = 1; k < keyed.size(); ++k) {
        if (keyed[k].first == keyed[k - 1].first) rank[keyed[k].second] = rank[keyed[k - 1].second] + 1;
    }
}

std::string EdgeMarks::of(int name, bool secondLoopEntry) const {
    static const char* const ordinals[] = {"",        "erste",  "zweite", "dritte", "vierte", "fünfte",
                                           "sechste", "siebte", "achte",  "neunte", "zehnte"};
    const int v = std::min(ends[name].first, directed ? ends[name].first : ends[name].second);
    const int w = v == ends[name].first ? ends[name].second : ends[name].first;
    const bool loop = v == w;
    std::string text;
    if (rank[name] > 1) {
        text = rank[name] <= 10 ? ordinals[rank[name]] : std::to_string(rank[name]) + ".";
        text += loop ? " Schleife an " + number(v) : " Kante " + number(v) + (directed ? "->" : "-") + number(w);
    } else if (loop) {
        text = "Schleife";
    }
    if (secondLoopEntry) text += ", zweiter Listeneintrag";
    return text.empty() ? "" : " (" + text + ")";
}

TraceStep& StepWriter::step(TraceEvent event, std::string stepText, int vertex, int edge) {
    if (!forPage()) {
        writePending();
        pending.event = event;
        pending.text = std::move(stepText);
        pending.container.clear();
        pending.vertex = vertex;
        pending.edge = edge;
        pending.question = TraceQuestion();
        hasPending = true;
        return pending;
    }
    TraceStep step;
    step.event = event;
    step.text = std::move(stepText);
    step.vertex = vertex;
    step.edge = edge;
    trace.steps.push_back(std::move(step));
    return trace.steps.back();
}

void StepWriter::writePending() {
    if (!hasPending) return;
    ++written;
    buffer += "Schritt ";
    buffer += std::to_string(written);
    buffer += ": ";
    buffer += pending.text;
    buffer += '\n';
    if (!pending.container.empty()) {
        buffer += pending.container;
        buffer += '\n';
    }
    hasPending = false;
    // Handed over in large pieces: a stream insertion per line costs more
    // than the line.
    if (buffer.size() >= 1 << 16) {
        sink->write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
    }
}

void StepWriter::finish() {
    if (forPage()) return;
    writePending();
    sink->write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
}

void StepWriter::change(TraceChange::Kind kind, int id, std::string label) {
    if (!forPage()) return;
    trace.steps.back().changes.push_back({kind, id, std::move(label)});
}

void StepWriter::container(const std::string& line) {
    if (stepCount() == 0 || line == shown) return;
    current().container = line;
    shown = line;
}

void StepWriter::table(std::vector<std::string> columns, std::vector<std::string> names,
                       std::vector<std::vector<std::string>> first) {
    if (!forPage()) return;
    trace.columns = std::move(columns);
    trace.cellNames = std::move(names);
    trace.firstCells = first;
    cells = std::move(first);
}

void StepWriter::cell(int v, int column, const std::string& text) {
    if (!forPage() || cells[v][column] == text) return;
    cells[v][column] = text;
    trace.steps.back().changes.push_back({TraceChange::cell, v, text, column});
}

void StepWriter::note(const std::string& text) {
    if (!forPage() || noted == text) return;
    noted = text;
    change(TraceChange::note, 0, text);
}

namespace {

std::vector<std::pair<int, int>> endsOf(const EdgeWeightedGraph& G) {
    std::vector<std::pair<int, int>> ends;
    for (const Edge& e : G.edges()) ends.emplace_back(e.either(), e.other(e.either()));
    return ends;
}

std::vector<std::pair<int, int>> endsOf(const EdgeWeightedDigraph& G) {
    std::vector<std::pair<int, int>> ends;
    for (const DirectedEdge& e : G.edges()) ends.emplace_back(e.from(), e.to());
    return ends;
}

std::vector<std::vector<std::string>> rows(int V, const std::vector<std::string>& row) {
    return std::vector<std::vector<std::string>>(V, row);
}

}  // namespace

SearchRecorder::SearchRecorder(Trace& trace, const EdgeWeightedGraph& G, bool depthFirst, std::ostream* text)
    : out(trace, text), G(G), names(G), marks(endsOf(G), false), depthFirst(depthFirst), inTree(G.getE(), false) {
    out.table({"marked", "edgeTo", depthFirst ? "Stapel" : "Warteschlange"},
              {"marked", "edgeTo", depthFirst ? "Stapel" : "Warteschlange"}, rows(G.getV(), {"0", "-1", ""}));
}

std::string SearchRecorder::edgeText(int from, std::size_t position) const {
    const std::vector<Edge>& list = G.adjacent(from);
    const Edge& e = list[position];
    const int name = names.at(from, position);
    bool second = false;
    if (e.other(from) == from) {
        for (std::size_t k = 0; k < position && !second; ++k) second = names.at(from, k) == name;
    }
    // Made in one string: a search's trace has a step for every list entry.
    std::string text;
    appendEdge(text, Edge(from, e.other(from), e.weight()));
    text += marks.of(name, second);
    return text;
}

void SearchRecorder::showContainer() {
    const std::size_t total = held.size();
    containerLine(line, depthFirst ? "Stapel" : "Warteschlange", std::min(total, shownEntries), total, " ",
                  [this, total](std::string& text, std::size_t k) {
                      appendNumber(text, static_cast<long long>(depthFirst ? held[total - 1 - k] : held[k]));
                  });  // top or front first
    out.container(line);
    // Only the ends of the stack or queue change, so only they are looked at.
    if (!held.empty()) out.cell(depthFirst ? held.back() : held.front(), 2, depthFirst ? "oben" : "vorn");
    if (held.size() > 1) out.cell(depthFirst ? held[held.size() - 2] : held.back(), 2, "ja");
}

void SearchRecorder::vertexReached(int v, int from, std::size_t position) {
    TraceStep* step = nullptr;
    if (from < 0) {
        step = &out.step(
            depthFirst ? TraceEvent::dfsStart : TraceEvent::bfsStart,
            number(v) + (depthFirst ? " besucht (Startknoten)" : " ist der Startknoten: markiert und eingereiht"), v);
    } else {
        const int name = names.at(from, position);
        step = &out.step(depthFirst ? TraceEvent::dfsVisit : TraceEvent::bfsVisit,
                         depthFirst ? number(v) + " besucht über " + edgeText(from, position)
                                    : edgeText(from, position) + ": " + number(v) + " neu markiert und eingereiht",
                         v, name);
        step->question.kind = TraceQuestion::vertex;
        step->question.answer = v;
        out.change(TraceChange::tree, name);
        inTree[name] = true;
        out.cell(v, 1, number(from));
    }
    out.change(TraceChange::mark, v);
    if (!depthFirst) out.change(TraceChange::waiting, v);
    out.cell(v, 0, "1");
    out.trace.order.push_back(v);
    if (from >= 0) out.trace.resultEdges.push_back(names.at(from, position));  // the search tree
    held.push_back(v);
    showContainer();
}

void SearchRecorder::edgeToMarked(int from, std::size_t position) {
    const int name = names.at(from, position);
    const int w = G.adjacent(from)[position].other(from);
    out.step(depthFirst ? TraceEvent::dfsSeen : TraceEvent::bfsSeen,
             edgeText(from, position).append(": ").append(number(w)).append(" ist schon markiert"), from, name);
    if (!inTree[name]) out.change(TraceChange::drop, name);
    // The stack or queue stays as it was, and so do its line and cells.
}

void SearchRecorder::vertexLeft(int v) {
    if (depthFirst) {
        held.pop_back();
        out.step(TraceEvent::dfsReturn,
                 number(v) + " fertig, alle Kanten angesehen: " +
                     (held.empty() ? "die Suche endet" : "zurück zu " + number(held.back())),
                 v);
    } else {
        held.pop_front();
        TraceStep& step = out.step(TraceEvent::bfsTake, number(v) + " aus der Warteschlange genommen", v);
        step.question.kind = TraceQuestion::vertex;
        step.question.answer = v;
        out.change(TraceChange::unwaiting, v);
    }
    out.cell(v, 2, "");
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

void NamedEdgeQueue::firstOut(std::size_t k, std::vector<Edge>& edges) {
    shown.clear();
    prefix.firstOut(
        heap.size(),
        [this](std::size_t i) {
            return Place{heap[i].edge.weight(), i};
        },
        [](const Place& a, const Place& b) { return a.weight > b.weight; }, k, shown);
    edges.clear();
    for (const Place& place : shown) edges.push_back(heap[place.at].edge);
}

std::vector<int> NamedEdgeQueue::tiesOfTop() const {
    std::vector<int> ties;
    for (std::size_t k = 1; k < heap.size(); ++k) {
        if (!(heap[k].edge > heap.front().edge)) ties.push_back(heap[k].name);
    }
    std::sort(ties.begin(), ties.end());
    return ties;
}

PrimRecorder::PrimRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text)
    : out(trace, text), names(G), marks(endsOf(G), false), marked(G.getV(), false) {
    out.table({"im Baum", "über Kante"}, {"im Baum", "Kante"}, rows(G.getV(), {"nein", ""}));
}

void PrimRecorder::vertexJoined(int v) {
    const bool first = out.stepCount() == 0;
    out.step(first ? TraceEvent::primStart : TraceEvent::primJoin, number(v) + " kommt in den Baum", v);
    out.change(TraceChange::mark, v);
    out.cell(v, 0, "ja");
    if (!bringing.empty()) out.cell(v, 1, bringing);
    bringing.clear();
    out.note("Gewicht bisher: " + number(weight));
    marked[v] = true;
    joined = v;
    queuedNow.clear();
}

void PrimRecorder::edgeQueued(const Edge& e, std::size_t position) {
    const int name = names.at(joined, position);
    waiting.push(e, name);
    out.change(TraceChange::queue, name);
    queuedNow.push_back(edgeText(e) + marks.of(name));
}

void PrimRecorder::queueChanged(const EdgePriorityQueue& pq) {
    if (joined >= 0) {
        std::string& text = out.current().text;
        if (queuedNow.empty()) {
            text += "; keine Kante eingereiht";
        } else {
            text += "; eingereiht:";
            for (std::size_t k = 0; k < queuedNow.size(); ++k) text += (k == 0 ? " " : ", ") + queuedNow[k];
        }
        joined = -1;
    }
    waiting.firstOut(shownEntries, first);
    queueLine(line, first, pq.size());
    out.container(line);
}

void PrimRecorder::edgeTaken(const Edge& e, bool kept) {
    std::vector<int> ties = out.forPage() ? waiting.tiesOfTop() : std::vector<int>();
    const int name = waiting.pop();
    const int v = e.either();
    const int w = e.other(v);
    const std::string text = edgeText(e) + marks.of(name);
    TraceStep* step = nullptr;
    if (kept) {
        const int joining = marked[v] ? w : v;
        step = &out.step(TraceEvent::primKeep,
                         text + " aus der Warteschlange: behalten, " + number(joining) + " ist neu", joining, name);
        out.change(TraceChange::tree, name);
        out.trace.resultEdges.push_back(name);
        weight += e.weight();
        bringing = text;
    } else {
        step = &out.step(
            TraceEvent::primDrop,
            text + " aus der Warteschlange: verworfen, " + number(v) + " und " + number(w) + " sind schon im Baum", -1,
            name);
        out.change(TraceChange::drop, name);
    }
    out.change(TraceChange::unqueue, name);
    step->question.kind = TraceQuestion::edge;
    step->question.answer = name;
    if (!ties.empty()) step->question.tieRule = "gleich leicht; die Warteschlange gibt " + text + " zuerst heraus";
    step->question.ties = std::move(ties);
}

KruskalRecorder::KruskalRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text)
    : out(trace, text),
      edgeCount(G.getE()),
      marks(endsOf(G), false),
      marked(G.getV(), false),
      tree(G.getV()),
      parent(G.getV()),
      smallest(G.getV()) {
    std::vector<std::vector<std::string>> first;
    for (int v = 0; v < G.getV(); ++v) {
        tree[v] = parent[v] = smallest[v] = v;
        if (out.forPage()) first.push_back({number(v)});
    }
    out.table({"Baum"}, {"Baum"}, std::move(first));
}

int KruskalRecorder::treeName(int v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];  // path halving
        v = parent[v];
    }
    return smallest[v];
}

void KruskalRecorder::edgeQueued(const Edge& e, std::size_t position) { waiting.push(e, static_cast<int>(position)); }

void KruskalRecorder::queueChanged(const EdgePriorityQueue& pq) {
    if (!started) {
        started = true;
        out.step(TraceEvent::kruskalQueue, "alle Kanten in die Warteschlange: " + number(edgeCount));
        for (int name = 0; name < edgeCount; ++name) out.change(TraceChange::queue, name);
        out.note("Gewicht bisher: 0");
    }
    waiting.firstOut(shownEntries, first);
    queueLine(line, first, pq.size());
    out.container(line);
}

void KruskalRecorder::edgeTaken(const Edge& e, bool kept) {
    const int name = waiting.pop();
    const int v = e.either();
    const int w = e.other(v);
    const int a = treeName(v);
    const int b = treeName(w);
    const std::string text = edgeText(e) + marks.of(name) + " aus der Warteschlange: ";
    TraceStep* step = nullptr;
    if (kept) {
        const int joined = std::min(a, b);
        const int gone = std::max(a, b);
        step = &out.step(
            TraceEvent::kruskalKeep,
            text + "behalten, verbindet Baum " + number(a) + " und Baum " + number(b) + " zu Baum " + number(joined),
            -1, name);
        out.change(TraceChange::tree, name);
        for (const int x : {v, w}) {
            if (!marked[x]) out.change(TraceChange::mark, x);
            marked[x] = true;
        }
        int rootA = v;
        int rootB = w;
        while (parent[rootA] != rootA) rootA = parent[rootA];
        while (parent[rootB] != rootB) rootB = parent[rootB];
        parent[rootB] = rootA;
        smallest[rootA] = joined;
        // The table names every vertex's tree: renaming the vertices of the
        // tree whose name goes costs V per kept edge, for the page alone,
        // whose graphs are small.
        if (out.forPage()) {
            for (std::size_t x = 0; x < tree.size(); ++x) {
                if (tree[x] != gone) continue;
                tree[x] = joined;
                out.cell(static_cast<int>(x), 0, number(joined));
            }
        }
        out.trace.resultEdges.push_back(name);
        weight += e.weight();
        out.note("Gewicht bisher: " + number(weight));
    } else {
        step =
            &out.step(TraceEvent::kruskalDrop,
                      text + "verworfen, " +
                          (v == w ? "eine Schleife an " + number(v) + " schließt in Baum " + number(a) + " einen Kreis"
                                  : number(v) + " und " + number(w) + " liegen schon in Baum " + number(a) +
                                        ": würde einen Kreis schließen"),
                      -1, name);
        out.change(TraceChange::drop, name);
    }
    out.change(TraceChange::unqueue, name);
    step->question.kind = TraceQuestion::choice;
    step->question.choices = {"behalten", "verworfen"};
    step->question.answer = kept ? 0 : 1;
}

DijkstraRecorder::DijkstraRecorder(Trace& trace, const EdgeWeightedDigraph& G, int s, int target, std::ostream* text)
    : out(trace, text), G(G), s(s), target(target), firstName(G.getV() + 1, 0), marks(endsOf(G), true) {
    for (int v = 0; v < G.getV(); ++v) {
        firstName[v + 1] = firstName[v] + static_cast<int>(G.adjacent(v).size());
        for (std::size_t k = 0; k < G.adjacent(v).size(); ++k) from.push_back(v);
    }
    dist.assign(G.getV(), ShortestPaths::unreachable);
    taken.assign(G.getV(), false);
    treeEdge.assign(G.getV(), -1);
    inQueue.assign(G.getV(), false);
    out.table({"d", "edgeTo", "Zustand"}, {"d", "edgeTo", "Zustand"}, rows(G.getV(), {"∞", "", ""}));
}

void DijkstraRecorder::begin() {
    dist.assign(G.getV(), ShortestPaths::unreachable);
    taken.assign(G.getV(), false);
    treeEdge.assign(G.getV(), -1);
    inQueue.assign(G.getV(), false);
    roundOf.assign(G.getV(), 0);
    dist[s] = 0.0;
    for (int v = 0; v < G.getV(); ++v) {
        out.cell(v, 0, v == s ? "0" : "∞");
        out.cell(v, 1, "");
        out.cell(v, 2, "");
    }
}

int DijkstraRecorder::nameOf(const DirectedEdge& e, std::size_t position) const {
    return firstName[e.from()] + static_cast<int>(position);
}

std::string DijkstraRecorder::edgeText(const DirectedEdge& e, int name) const { return ::edgeText(e) + marks.of(name); }

std::string DijkstraRecorder::sumText(const DirectedEdge& e) const {
    const std::string weight = e.weight() < 0 ? "(" + number(e.weight()) + ")" : number(e.weight());
    return "d[" + number(e.from()) + "] + " + weight + " = " + distance(dist[e.from()]) + " + " + weight + " = " +
           number(dist[e.from()] + e.weight());
}

void DijkstraRecorder::state(int v, const std::string& text) { out.cell(v, 2, text); }

void DijkstraRecorder::queueChanged(const TieOrderQueue& pq) { showQueue(pq.layoutKeys(), pq.layoutValues()); }

void DijkstraRecorder::queueChanged(const DistinctKeyQueue& pq) { showQueue(pq.layoutKeys(), pq.layoutValues()); }

void DijkstraRecorder::showQueue(const std::vector<double>& keys, const std::vector<int>& values) {
    if (out.stepCount() == 0) {
        out.step(TraceEvent::dijkstraStart, "d[" + number(s) + "] = 0, " + number(s) + " eingereiht", s);
        begin();
        inQueue[s] = true;
        out.change(TraceChange::waiting, s);
        state(s, "wartet");
    }
    shown.clear();
    prefix.firstOut(
        keys.size(),
        [&](std::size_t i) {
            return Keyed{keys[i], values[i]};
        },
        [](const Keyed& a, const Keyed& b) { return a.key > b.key; }, shownEntries, shown);
    containerLine(line, "Warteschlange", shown.size(), keys.size(), ", ", [this](std::string& text, std::size_t k) {
        appendNumber(text, static_cast<long long>(shown[k].vertex));
        text += " (";
        if (shown[k].key == ShortestPaths::unreachable) {
            text += "∞";
        } else {
            appendExact(text, shown[k].key);
        }
        text += ')';
    });
    out.container(line);
}

void DijkstraRecorder::vertexTaken(int v, double d) {
    if (rounds) {
        out.step(TraceEvent::roundTake, number(v) + " bearbeitet, d[" + number(v) + "] = " + distance(d), v);
        if (roundOf[v] <= round) {
            out.change(TraceChange::unwaiting, v);
            state(v, "bearbeitet (Runde " + number(round) + ")");
        }
    } else {
        const bool last = v == target;
        TraceStep& step = out.step(last ? TraceEvent::dijkstraTarget : TraceEvent::dijkstraTake,
                                   number(v) + " herausgenommen, d[" + number(v) + "] = " + distance(d) +
                                       (last ? ": das Ziel, hier endet die Suche" : ""),
                                   v);
        step.question.kind = TraceQuestion::vertex;
        step.question.answer = v;
        inQueue[v] = false;
        for (int u = 0; out.forPage() && u < G.getV(); ++u) {
            if (inQueue[u] && dist[u] == d) step.question.ties.push_back(u);
        }
        if (!step.question.ties.empty()) {
            step.question.tieRule =
                "gleich nah (d = " + distance(d) + "); die Warteschlange gibt " + number(v) + " zuerst heraus";
        }
        out.change(TraceChange::unwaiting, v);
        state(v, "heraus");
    }
    if (!taken[v]) out.change(TraceChange::mark, v);
    taken[v] = true;
}

void DijkstraRecorder::edgeRelaxed(const DirectedEdge& e, std::size_t position, double before, double after,
                                   bool queued) {
    const int name = nameOf(e, position);
    const int w = e.to();
    std::string text = edgeText(e, name) + ": " + sumText(e) + " < d[" + number(w) + "] = " + distance(before) +
                       ": d[" + number(w) + "] = " + distance(after) + ", ";
    if (rounds) {
        text +=
            queued ? number(w) + " kommt in die nächste Runde" : number(w) + " ist für die nächste Runde vorgemerkt";
    } else if (!queued) {
        text += "Eintrag von " + number(w) + " neu geschlüsselt";
    } else {
        text += number(w) + (taken[w] ? " wieder eingereiht" : " eingereiht");
    }
    TraceStep& step = out.step(rounds ? TraceEvent::roundRelax : TraceEvent::dijkstraRelax, text, w, name);
    step.question.kind = TraceQuestion::choice;
    step.question.choices = {"verbessert", "keine Verbesserung"};
    step.question.answer = 0;
    if (treeEdge[w] >= 0) out.change(TraceChange::untree, treeEdge[w]);
    out.change(TraceChange::tree, name);
    treeEdge[w] = name;
    dist[w] = after;
    out.cell(w, 0, distance(after));
    out.cell(w, 1, edgeText(e, name));
    if (rounds) {
        if (queued) {
            roundOf[w] = round + 1;
            out.change(TraceChange::waiting, w);
            state(w, "für Runde " + number(round + 1));
        }
    } else {
        if (!inQueue[w]) out.change(TraceChange::waiting, w);
        inQueue[w] = true;
        state(w, "wartet");
    }
}

void DijkstraRecorder::edgeNotRelaxed(const DirectedEdge& e, std::size_t position) {
    const int name = nameOf(e, position);
    const int w = e.to();
    TraceStep& step = out.step(rounds ? TraceEvent::roundNoRelax : TraceEvent::dijkstraNoRelax,
                               edgeText(e, name) + ": " + sumText(e) + " ≥ d[" + number(w) +
                                   "] = " + distance(dist[w]) + ": keine Verbesserung",
                               -1, name);
    step.question.kind = TraceQuestion::choice;
    step.question.choices = {"verbessert", "keine Verbesserung"};
    step.question.answer = 1;
}

std::vector<int> DijkstraRecorder::cycleOfTree() const {
    enum class Seen { no, onWalk, done };
    std::vector<Seen> seen(G.getV(), Seen::no);
    for (int start = 0; start < G.getV(); ++start) {
        std::vector<int> walk;
        int x = start;
        while (seen[x] == Seen::no) {
            seen[x] = Seen::onWalk;
            walk.push_back(x);
            if (treeEdge[x] < 0) break;
            x = from[treeEdge[x]];
        }
        // Stopped at x again: the walk went back along tree edges, so the
        // cycle runs forward from x through the walk's end; it is told from
        // its smallest vertex on.
        if (seen[x] == Seen::onWalk && treeEdge[x] >= 0) {
            const auto at = static_cast<std::size_t>(std::find(walk.begin(), walk.end(), x) - walk.begin());
            std::vector<int> cycle;
            for (std::size_t k = walk.size(); k-- > at;) cycle.push_back(treeEdge[walk[k]]);
            const auto smallest =
                std::min_element(cycle.begin(), cycle.end(), [&](int a, int b) { return from[a] < from[b]; });
            std::rotate(cycle.begin(), smallest, cycle.end());
            return cycle;
        }
        for (const int y : walk) seen[y] = Seen::done;
    }
    return {};
}

void DijkstraRecorder::negativeCycleFound() {
    const std::vector<int> cycle = cycleOfTree();
    std::string text = rounds ? "in Runde " + number(G.getV()) + " noch Verbesserungen: Negativer Zyklus gefunden"
                              : "die Baumkanten schließen einen Kreis: Negativer Zyklus gefunden";
    if (!cycle.empty()) {
        const std::vector<DirectedEdge> all = G.edges();
        double weight = 0.0;
        text += ": ";
        for (const int name : cycle) {
            text += number(from[name]) + " -> ";
            weight += all[name].weight();
        }
        text += number(from[cycle.front()]) + ", Gewicht " + number(weight);
    }
    out.step(rounds ? TraceEvent::roundCycle : TraceEvent::dijkstraCycle, text);
    for (const int name : cycle) out.change(TraceChange::cycle, name);
    out.trace.cycleEdges = cycle;
}

void DijkstraRecorder::boundReached(long long relaxations) {
    out.step(TraceEvent::dijkstraBound, "Schranke erreicht: " + std::to_string(relaxations) +
                                            " erfolgreiche Verbesserungen (Knoten mal Kanten); weiter mit "
                                            "Bellman-Ford von vorn");
    out.change(TraceChange::reset, 0);
    begin();
    rounds = true;
    out.container("Warteschlange: keine mehr; es folgen die Runden von Bellman-Ford");
    out.note("Bellman-Ford");
}

void DijkstraRecorder::roundStarted(int which, const std::vector<int>& vertices) {
    round = which;
    std::vector<std::string> entries;
    for (std::size_t k = 0; k < vertices.size() && k < shownEntries; ++k) entries.push_back(number(vertices[k]));
    out.step(TraceEvent::roundStart,
             "Bellman-Ford-" + containerLine(("Runde " + number(round)).c_str(), entries, vertices.size(), " "));
    out.note("Bellman-Ford, Runde " + number(round));
    for (const int v : vertices) {
        out.change(TraceChange::waiting, v);
        state(v, "in Runde " + number(round));
    }
}

Trace traceSearch(const EdgeWeightedGraph& G, int s, bool depthFirst, std::ostream* text) {
    Trace trace;
    trace.algorithm = depthFirst ? TraceAlgorithm::depthFirst : TraceAlgorithm::breadthFirst;
    trace.title = (depthFirst ? "Tiefensuche ab " : "Breitensuche ab ") + number(s);
    trace.start = s;
    std::vector<bool> marked(G.getV(), false);
    std::vector<int> edgeTo(G.getV(), -1);
    SearchRecorder recorder(trace, G, depthFirst, text);
    if (depthFirst) {
        Graphsearch::depthFirst(G, s, marked, edgeTo, recorder);
    } else {
        Graphsearch::breadthFirst(G, s, marked, edgeTo, recorder);
    }
    recorder.finish();
    std::ostringstream result;
    searchReport(result, s, depthFirst, trace.order, marked, edgeTo);
    trace.result = result.str();
    if (text) *text << trace.result;
    return trace;
}

Trace tracePrim(const EdgeWeightedGraph& G, int s, std::ostream* text) {
    Trace trace;
    trace.algorithm = TraceAlgorithm::prim;
    trace.start = s;
    trace.title = "Prim ab " + number(s);
    PrimRecorder recorder(trace, G, text);
    const PrimMST prim(G, s, recorder);
    recorder.finish();
    std::ostringstream result;
    primReport(result, prim.weight(), prim.edges());
    trace.result = result.str();
    if (text) *text << trace.result;
    return trace;
}

Trace traceKruskal(const EdgeWeightedGraph& G, std::ostream* text) {
    Trace trace;
    trace.algorithm = TraceAlgorithm::kruskal;
    trace.title = "Kruskal";
    KruskalRecorder recorder(trace, G, text);
    const KruskalMST kruskal(G, recorder);
    recorder.finish();
    std::ostringstream result;
    kruskalReport(result, kruskal.weight(), kruskal.edges());
    trace.result = result.str();
    if (text) *text << trace.result;
    return trace;
}

Trace traceDijkstra(const EdgeWeightedDigraph& G, int s, int t, std::ostream* text) {
    Trace trace;
    trace.algorithm = TraceAlgorithm::dijkstra;
    trace.directed = true;
    trace.start = s;
    trace.target = t;
    trace.title = "Dijkstra von " + number(s) + " nach " + number(t);
    ShortestPaths::Search search;
    // As in the menu: without negative weights the search ends once the
    // target is out; with them it runs to the end.
    const bool negative = ShortestPaths::reachesNegativeEdge(G, s);
    const int stop = negative ? -1 : t;
    DijkstraRecorder recorder(trace, G, s, stop, text);
    // The keyed queue decides among equal keys by its heap layout, and a
    // re-keying rebuilds it. Where the trace never meets two equal keys among
    // the entries it looks at (a pop the first, a queue line the first 12
    // and whether more follow), every queue makes the same steps, and a
    // queue that re-keys in log time makes them in E log V rather than E V;
    // a silent run on it tells which case this is.
    struct TieWatch : ShortestPaths::NoSearchEvents {
        bool tied = false;
        void queueChanged(const DistinctKeyQueue& pq) { tied = tied || pq.tieAmongFirst(shownEntries + 1); }
    } watch;
    ShortestPaths::menuSearch<DistinctKeyQueue>(G, s, stop, negative, search, watch);
    if (watch.tied) {
        ShortestPaths::menuSearch<TieOrderQueue>(G, s, stop, negative, search, recorder);
    } else {
        ShortestPaths::menuSearch<DistinctKeyQueue>(G, s, stop, negative, search, recorder);
    }
    recorder.finish();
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
    if (text) *text << trace.result;
    return trace;
}
