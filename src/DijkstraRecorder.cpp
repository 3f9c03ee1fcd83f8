/*
 * Turns the events of the keyed-queue shortest-path search, and of the Bellman-Ford rounds that
 * may follow it, into the steps of a Trace. traceDijkstra plans the run, hands the recorder to
 * menuSearch and then adds the path and result text from the finished search. The recorder mirrors
 * the search in its own distances, tree edges, queue membership and rounds. An event that improves
 * a distance therefore writes its texts first and updates this mirror afterwards, or the texts
 * would show new values as old ones. Two flags, rounds and exact, switch the wording once the
 * queue search has been given up.
 */
#include "DijkstraRecorder.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Console.h"
#include "KeyedQueueSearch.h"
#include "RecordedRuns.h"

namespace {

// ∞ is the sign of an unreachable distance, and of nothing else.
std::string distance(double value) { return value == ShortestPaths::unreachable ? "∞" : number(value); }

// A weight as a term of a sum: in parentheses when it has a minus sign
// (-0 too), "d[1] + (-2)", so that the sum reads as one.
std::string signedWeight(double weight) { return std::signbit(weight) ? "(" + number(weight) + ")" : number(weight); }

}  // namespace

// Edges are named by counting through the adjacency lists in vertex order, and firstName holds the
// running totals. Out-degrees 2, 0 and 3 give firstName 0, 2, 2, 5, so the edge at position 1 of
// vertex 2 has the name 3. The array from is the way back, from a name to the vertex the edge
// leaves.
DijkstraRecorder::DijkstraRecorder(Trace& trace, const EdgeWeightedDigraph& G, int s, int target, std::ostream* text)
    : StepRecorder(trace, text), G(G), s(s), target(target), firstName(G.getV() + 1, 0), marks(endsOf(G), true) {
    for (int v = 0; v < G.getV(); ++v) {
        firstName[v + 1] = firstName[v] + static_cast<int>(G.adjacent(v).size());
        for (std::size_t k = 0; k < G.adjacent(v).size(); ++k) from.push_back(v);
    }
    // Here even s is still at ∞; its distance becomes 0 in begin(), together with the first step.
    dist.assign(G.getV(), ShortestPaths::unreachable);
    taken.assign(G.getV(), false);
    treeEdge.assign(G.getV(), -1);
    inQueue.assign(G.getV(), false);
    out.table({"d", "edgeTo", "Zustand"}, {"d", "edgeTo", "Zustand"}, rows(G.getV(), {"∞", "", ""}));
}

// Puts the mirror and the table back to the state before any edge was looked at, with only s at
// distance 0. It runs for the start step and again whenever Bellman-Ford starts over, after the
// caller has opened the step these cells belong to. roundOf gets its size only here, so no round
// may be recorded before this has run.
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

// The position must be the edge's index in the adjacency list of e.from(), since parallel edges
// can be told apart by nothing else here.
int DijkstraRecorder::nameOf(const DirectedEdge& e, std::size_t position) const {
    return firstName[e.from()] + static_cast<int>(position);
}

// The leading :: is needed: inside the class the plain name finds this two-argument member and
// hides the free function.
std::string DijkstraRecorder::edgeText(const DirectedEdge& e, int name) const { return ::edgeText(e) + marks.of(name); }

// Reads the mirrored distance of the edge's source, so it must run before a relaxation stores the
// new value; for a loop, source and end are the same entry. With d[1] = 7 and weight -2 it gives
// "d[1] + (-2) = 7 + (-2) = 5".
std::string DijkstraRecorder::sumText(const DirectedEdge& e) const {
    const std::string weight = signedWeight(e.weight());
    return "d[" + number(e.from()) + "] + " + weight + " = " + distance(dist[e.from()]) + " + " + weight + " = " +
           number(dist[e.from()] + e.weight());
}

void DijkstraRecorder::state(int v, const std::string& text) { out.cell(v, 2, text); }

// The three queue types differ only in how they are kept; each hands over its heap layout as
// parallel arrays of keys and vertices, which showQueue reads alike.
void DijkstraRecorder::queueChanged(const TieOrderQueue& pq) { showQueue(pq.layoutKeys(), pq.layoutValues()); }

void DijkstraRecorder::queueChanged(const DistinctKeyQueue& pq) { showQueue(pq.layoutKeys(), pq.layoutValues()); }

void DijkstraRecorder::queueChanged(const SwitchingKeyQueue& pq) { showQueue(pq.layoutKeys(), pq.layoutValues()); }

void DijkstraRecorder::showQueue(const std::vector<double>& keys, const std::vector<int>& values) {
    // No event announces the start of the search, so the first report of the queue opens the
    // trace. begin() clears inQueue, which is why s is entered after it.
    if (out.stepCount() == 0) {
        out.step(TraceEvent::dijkstraStart, "d[" + number(s) + "] = 0, " + number(s) + " eingereiht", s);
        begin();
        inQueue[s] = true;
        out.change(TraceChange::waiting, s);
        state(s, "wartet");
    }
    shown.clear();
    // Fetches at most shownEntries entries in the order they would leave the queue. The comparison
    // says that a leaves after b, which puts the smallest key first. The full size goes to
    // containerLine separately, because shown may be shorter than the queue.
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
        out.step(TraceEvent::roundTake,
                 number(v) + " bearbeitet, d[" + number(v) + "] = " + (exact ? exactDist[v] : distance(d)), v);
        // A vertex of this round may have been improved again before its turn. If round 2 handles
        // 3 and then 5, and 3 queues 5 anew, roundOf[5] is already 3; taking 5 out must then leave
        // it waiting with its text "für Runde 3".
        if (roundOf[v] <= round) {
            out.change(TraceChange::unwaiting, v);
            state(v, "bearbeitet (Runde " + number(round) + ")");
        }
    } else {
        // target is where the search really stops, goal the target of a search that has to go on
        // because of negative weights. Only the first ends the run, so the two get different
        // texts.
        const bool last = v == target;
        TraceStep& step = out.step(last ? TraceEvent::dijkstraTarget : TraceEvent::dijkstraTake,
                                   number(v) + " herausgenommen, d[" + number(v) + "] = " + distance(d) +
                                       (last        ? ": das Ziel, hier endet die Suche"
                                        : v == goal ? ": das Ziel; mit negativen Gewichten geht die Suche weiter, "
                                                      "ein späterer Weg kann noch kürzer sein"
                                                    : ""),
                                   v);
        // Cleared before the loop below, so that v counts neither as another waiting vertex nor as
        // its own tie.
        inQueue[v] = false;
        int others = 0;  // still queued: a queue of one vertex is shown, not asked
        // Runs only for the page; otherwise others stays 0 and the step gets neither question nor
        // tie rule. If v leaves with d = 4 while two vertices wait at 4 and 9, others is 2 and
        // ties holds just the one at 4.
        for (int u = 0; out.forPage() && u < G.getV(); ++u) {
            if (!inQueue[u]) continue;
            ++others;
            if (dist[u] == d) step.question.ties.push_back(u);
        }
        if (others > 0) {
            step.question.kind = TraceQuestion::vertex;
            step.question.answer = v;
            step.question.reason = "Die Warteschlange gibt den Knoten mit dem kleinsten d heraus: d[" + number(v) +
                                   "] = " + distance(d) + ", kein anderer wartender Knoten hat ein kleineres d.";
        }
        if (!step.question.ties.empty()) {
            step.question.tieRule =
                "gleich nah (d = " + distance(d) + "); die Warteschlange gibt " + number(v) + " zuerst heraus";
        }
        out.change(TraceChange::unwaiting, v);
        state(v, "heraus");
    }
    // With negative weights, or in later rounds, a vertex can be taken out more than once, but it
    // is marked only the first time. begin() clears taken, so the marks start afresh after a
    // reset.
    if (!taken[v]) out.change(TraceChange::mark, v);
    taken[v] = true;
}

// Records a successful relaxation. `queued` says that w gets a new entry; if false, the queue
// search only re-keys the entry w has, and in the rounds w is already listed for the next one.
// With d[1] = 7, an edge 1 -> 2 of weight 8 and d[2] = 20, the text compares 15 < 20, and only
// then does dist[2] become 15.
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
    if (out.forPage()) {  // the question is the page's alone, and a streamed trace has millions of steps
        step.question.kind = TraceQuestion::choice;
        step.question.choices = {"verbessert", "keine Verbesserung"};
        // The answer is an index into choices: 0 for an improvement, 1 in the steps for edges that
        // bring none.
        step.question.answer = 0;
        step.question.reason = sumText(e) + " < d[" + number(w) + "] = " + distance(before) + ".";
    }
    // A vertex has at most one tree edge into it, so the old one leaves the tree before the new
    // one joins. The name -1 means there was none to remove.
    if (treeEdge[w] >= 0) out.change(TraceChange::untree, treeEdge[w]);
    out.change(TraceChange::tree, name);
    treeEdge[w] = name;
    dist[w] = after;
    out.cell(w, 0, distance(after));
    out.cell(w, 1, edgeText(e, name));
    if (rounds) {
        // When w was already listed for the next round, its status text and roundOf are right as
        // they stand.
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

// Records a comparison that changed nothing, so neither the table nor the mirror is touched. The
// event brings no old distance; d[w] comes from the mirror, which must therefore have followed
// every earlier relaxation.
void DijkstraRecorder::edgeNotRelaxed(const DirectedEdge& e, std::size_t position) {
    const int name = nameOf(e, position);
    const int w = e.to();
    // An unreached d is the largest double, shown as ∞: a sum that does not
    // improve on it is not "≥ ∞", it is merely not smaller.
    const std::string compared = dist[w] == ShortestPaths::unreachable
                                     ? sumText(e) + ", nicht kleiner als d[" + number(w) + "] (unerreicht)"
                                     : sumText(e) + " ≥ d[" + number(w) + "] = " + distance(dist[w]);
    TraceStep& step = out.step(rounds ? TraceEvent::roundNoRelax : TraceEvent::dijkstraNoRelax,
                               edgeText(e, name) + ": " + compared + ": keine Verbesserung", -1, name);
    if (!out.forPage()) return;
    step.question.kind = TraceQuestion::choice;
    step.question.choices = {"verbessert", "keine Verbesserung"};
    step.question.answer = 1;
    step.question.reason = compared + ".";
}

// Walks the cycle backwards to get the edges in their own direction, then rotates them so that the
// same cycle reads the same wherever it was entered. For the vertices 3, 2, 1 the edges come out
// as 3 -> 1, 1 -> 2, 2 -> 3 and are turned to "1 -> 2 -> 3 -> 1". Each vertex given must have a
// tree edge, as its name is used as an index.
std::vector<int> DijkstraRecorder::cycleNames(const std::vector<int>& cycle, std::string& text) const {
    std::vector<int> names;
    for (auto x = cycle.rbegin(); x != cycle.rend(); ++x) names.push_back(treeEdge[*x]);
    // An empty cycle has no smallest edge, and names.front() below would be undefined.
    if (names.empty()) return names;
    const auto smallest = std::min_element(names.begin(), names.end(), [&](int a, int b) { return from[a] < from[b]; });
    std::rotate(names.begin(), smallest, names.end());
    // Edge names serve as indices into G.edges(), so that list must follow the same vertex and
    // adjacency order as the numbering in the constructor.
    const std::vector<DirectedEdge> all = G.edges();
    std::vector<double> weights;
    for (const int name : names) {
        text += number(from[name]) + " -> ";
        weights.push_back(all[name].weight());
    }
    text += number(from[names.front()]) + ", Gewicht " + exactText(ExactNumber::sumOf(weights));
    return names;
}

// An exact sum need not be a double: 1 + 2 is one and prints as usual, while the exact sum of the
// doubles nearest 0.1 and 0.2 is not and is written out in decimal.
std::string DijkstraRecorder::exactText(const ExactNumber& value) const {
    return value.isDouble() ? number(value.nearest()) : value.decimal();
}

// Without a negative cycle a shortest path needs at most V - 1 edges, so with 4 vertices an
// improvement still found in round 4 calls for a look at the tree edges. In the queue search the
// cycle is found in the tree itself, hence the other wording.
void DijkstraRecorder::negativeCycleFound(const std::vector<int>& cycle) {
    std::string text = rounds ? "in Runde " + number(G.getV()) + " noch Verbesserungen: Negativer Zyklus gefunden: "
                              : "die Baumkanten schließen einen Kreis: Negativer Zyklus gefunden: ";
    const std::vector<int> names = cycleNames(cycle, text);
    out.step(rounds ? TraceEvent::roundCycle : TraceEvent::dijkstraCycle, text);
    for (const int name : names) out.change(TraceChange::cycle, name);
    out.trace.cycleEdges = names;
}

// Handles a suspicion that exact summing did not confirm, and starts over with exact rounds. The
// cycle may be empty when improvements went on although the tree edges close no circle.
void DijkstraRecorder::cycleNotNegative(const std::vector<int>& cycle) {
    std::string text;
    if (cycle.empty()) {
        text = "in Runde " + number(G.getV()) + " noch Verbesserungen, doch die Baumkanten schließen keinen Kreis";
    } else {
        text = rounds ? "in Runde " + number(G.getV()) + " noch Verbesserungen; die Baumkanten schließen einen Kreis: "
                      : "die Baumkanten schließen einen Kreis: ";
        // Must come before begin(), which wipes the tree edges the cycle's text is read from.
        cycleNames(cycle, text);
        text += ", genau summiert nicht negativ";
    }
    out.step(TraceEvent::roundingCycle,
             text + ": das war die Rundung; weiter mit Bellman-Ford von vorn, genau gerechnet");
    out.change(TraceChange::reset, 0);
    begin();
    rounds = true;
    exact = true;
    // The exact rounds print distances from these texts instead of from dist, so they need the
    // same start as the table: ∞ everywhere and 0 at s.
    exactDist.assign(G.getV(), "∞");
    exactDist[s] = "0";
    out.container("Warteschlange: keine mehr; es folgen die Runden von Bellman-Ford, genau gerechnet");
    out.note("Bellman-Ford, genau gerechnet");
}

// The counterpart of edgeRelaxed and edgeNotRelaxed for the exact rounds. `through` is the exact
// length of the way to w over this edge, and `relaxed` the verdict already reached on it; nothing
// is compared again here. An edge without improvement returns before any state changes.
void DijkstraRecorder::exactEdge(const DirectedEdge& e, std::size_t position, const ExactNumber& through, bool relaxed,
                                 bool queued) {
    const int name = nameOf(e, position);
    const int w = e.to();
    const std::string weight = signedWeight(e.weight());
    const std::string after = exactText(through);
    const std::string sum =
        "d[" + number(e.from()) + "] + " + weight + " = " + exactDist[e.from()] + " + " + weight + " = " + after;
    if (!relaxed) {
        TraceStep& step = out.step(
            TraceEvent::roundNoRelax,
            edgeText(e, name) + ": " + sum + " ≥ d[" + number(w) + "] = " + exactDist[w] + ": keine Verbesserung", -1,
            name);
        step.question.kind = TraceQuestion::choice;
        step.question.choices = {"verbessert", "keine Verbesserung"};
        step.question.answer = 1;
        step.question.reason = sum + " ≥ d[" + number(w) + "] = " + exactDist[w] + ".";
        return;
    }
    const std::string text =
        edgeText(e, name) + ": " + sum + " < d[" + number(w) + "] = " + exactDist[w] + ": d[" + number(w) +
        "] = " + after + ", " +
        (queued ? number(w) + " kommt in die nächste Runde" : number(w) + " ist für die nächste Runde vorgemerkt");
    TraceStep& step = out.step(TraceEvent::roundRelax, text, w, name);
    step.question.kind = TraceQuestion::choice;
    step.question.choices = {"verbessert", "keine Verbesserung"};
    step.question.answer = 0;
    step.question.reason = sum + " < d[" + number(w) + "] = " + exactDist[w] + ".";
    if (treeEdge[w] >= 0) out.change(TraceChange::untree, treeEdge[w]);
    out.change(TraceChange::tree, name);
    treeEdge[w] = name;
    // dist keeps only the nearest double, for readers of distances(); the exact value lives on as
    // text in exactDist, from which later sums are written.
    dist[w] = through.nearest();
    exactDist[w] = after;
    out.cell(w, 0, after);
    out.cell(w, 1, edgeText(e, name));
    if (queued) {
        roundOf[w] = round + 1;
        out.change(TraceChange::waiting, w);
        state(w, "für Runde " + number(round + 1));
    }
}

void DijkstraRecorder::boundReached(long long relaxations, long long bound) {
    // The bound is looked at before each take-out, so the count may be past it.
    out.step(TraceEvent::dijkstraBound, "Schranke erreicht: " + std::to_string(relaxations) +
                                            " erfolgreiche Verbesserungen, mindestens Knoten mal Kanten (" +
                                            std::to_string(bound) + "); weiter mit Bellman-Ford von vorn");
    // Bellman-Ford uses nothing of the queue search's results. The reset drops what the trace
    // shows so far, and begin() does the same for the mirror, so both start again from s.
    out.change(TraceChange::reset, 0);
    begin();
    rounds = true;
    out.container("Warteschlange: keine mehr; es folgen die Runden von Bellman-Ford");
    out.note("Bellman-Ford");
}

void DijkstraRecorder::roundStarted(int which, const std::vector<int>& vertices) {
    // Set before any vertex of the round is taken out, because vertexTaken compares roundOf with
    // it and edgeRelaxed derives the next round from it.
    round = which;
    std::vector<std::string> entries;
    // Only the text is cut to shownEntries; the full count is passed on beside it, and the loop
    // below still updates the status of all vertices of the round.
    for (std::size_t k = 0; k < vertices.size() && k < shownEntries; ++k) entries.push_back(number(vertices[k]));
    out.step(TraceEvent::roundStart,
             "Bellman-Ford-" + containerLine(("Runde " + number(round)).c_str(), entries, vertices.size(), " "));
    out.note("Bellman-Ford, Runde " + number(round) + (exact ? ", genau gerechnet" : ""));
    for (const int v : vertices) {
        out.change(TraceChange::waiting, v);
        state(v, "in Runde " + number(round));
    }
}

// Both s and t must be vertices of G, since they are used as indices without a check. The steps go
// to the returned trace and, if `text` is not null, the result text is also written there.
Trace traceDijkstra(const EdgeWeightedDigraph& G, int s, int t, std::ostream* text) {
    Trace trace;
    trace.algorithm = TraceAlgorithm::dijkstra;
    trace.directed = true;
    trace.start = s;
    trace.target = t;
    trace.title = "Dijkstra von " + number(s) + " nach " + number(t);
    ShortestPaths::Search search;
    const ShortestPaths::RunPlan plan = ShortestPaths::planRun(G, s, t);
    // The recorder gets the vertex at which the plan stops, not t itself, so that its "hier endet
    // die Suche" appears only when the search does end there.
    DijkstraRecorder recorder(trace, G, s, plan.stop, text);
    trace.negativeReachable = plan.negativeReachable;
    recorder.goal = plan.negativeReachable ? t : -1;
    // The keyed queue decides among equal keys by its heap layout, and a
    // re-keying rebuilds it. Where no two of the first 13 entries are ever
    // equal (a pop looks at the first, a queue line at the first 12, and a
    // 13th as near as the 12th could take its place), every queue makes the
    // same steps, and a queue that re-keys in log time makes them in E log V
    // rather than E V; SwitchingKeyQueue is that queue until such keys meet,
    // and the keyed queue's layout from then on.
    static_assert(SwitchingKeyQueue::watched == shownEntries + 1);
    ShortestPaths::menuSearch<SwitchingKeyQueue>(G, s, plan, search, recorder);
    recorder.finish();
    trace.negativeCycle = search.negativeCycle;
    trace.targetReached = !search.negativeCycle && search.dist[t] != ShortestPaths::unreachable;
    std::vector<DirectedEdge> path;
    // A negative cycle leaves no path to report, and following edgeTo into such a cycle would
    // never end.
    if (!search.negativeCycle) {
        // Goes from t back to the source, whose missing tree edge ends the walk, so both lists are
        // filled in reverse: 0 -> 2 -> 6 is collected as 2 -> 6, 0 -> 2 and turned round below.
        // The recorder's tree edge for x has to be the same edge as the search's, or the names
        // would not match the path. If t is s, the path is empty although the target counts as
        // reached.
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
