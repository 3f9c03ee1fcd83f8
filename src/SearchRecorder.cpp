/*
 * Turns the events of a running depth-first or breadth-first search into trace steps with their
 * texts, drawing changes and table cells. The recorder keeps its own copy of the stack or queue in
 * held: vertexReached appends to it, vertexFinished removes from the back and vertexDequeued from
 * the front, and each then shows the container again. Every handler opens its step with out.step
 * before it adds changes and cells. traceSearch connects the recorder to the search and appends
 * the final report.
 */
#include "SearchRecorder.h"

#include <algorithm>
#include <sstream>

#include "Console.h"
#include "GraphSearch.h"
#include "RecordedRuns.h"

SearchRecorder::SearchRecorder(Trace& trace, const EdgeWeightedGraph& G, bool depthFirst, std::ostream* text)
    : StepRecorder(trace, text),
      G(G),
      names(G),
      marks(endsOf(G), false),
      depthFirst(depthFirst),
      inTree(G.getE(), false),
      reached(G.getV(), false) {
    // The first rows match the arrays traceSearch hands to the search: not marked, edgeTo -1, held
    // nowhere.
    out.table({"marked", "edgeTo", depthFirst ? "Stapel" : "Warteschlange"},
              {"marked", "edgeTo", depthFirst ? "Stapel" : "Warteschlange"}, rows(G.getV(), {"0", "-1", ""}));
}

std::string SearchRecorder::edgeText(int from, std::size_t position) const {
    const std::vector<Edge>& list = G.adjacent(from);
    const Edge& e = list[position];
    const int name = names.at(from, position);
    bool second = false;
    if (e.other(from) == from) {
        // A self-loop can stand twice in its vertex's list under one name. It counts as the second
        // occurrence if an earlier position has the same name: with the loop at positions 0 and 2,
        // position 2 finds it at k = 0.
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
                      // With held = 4, 7, 2 a stack is listed as 2, 7, 4 and a queue as 4, 7, 2.
                      appendNumber(text, static_cast<long long>(depthFirst ? held[total - 1 - k] : held[k]));
                  });  // top or front first
    out.container(line);
    // Only the ends of the stack or queue change, so only they are looked at.
    if (!held.empty()) out.cell(depthFirst ? held.back() : held.front(), 2, depthFirst ? "oben" : "vorn");
    // After a push the former top turns from "oben" to "ja", or the newcomer at the queue's back
    // gets "ja". With a single entry front and back are the same vertex, and without the size test
    // "ja" would overwrite "vorn". The cell of a vertex that leaves is cleared by the caller.
    if (held.size() > 1) out.cell(depthFirst ? held[held.size() - 2] : held.back(), 2, "ja");
}

// The next vertex is asked only where the list of `from`, from this entry
// on, holds more than one vertex not yet marked; the reason is that list in
// the order the search reads it.
void SearchRecorder::ask(TraceStep& step, int v, int from, std::size_t position) const {
    const std::vector<Edge>& list = G.adjacent(from);
    std::vector<int> open;
    std::string order;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const int x = list[k].other(from);
        if (k < shownEntries) order += (k == 0 ? "" : ", ") + number(x);
        // Parallel edges name the same neighbour more than once, so each is collected once. If the
        // list is 4, 1, 6, 1, 3 with 4 marked and position 1, open becomes 1, 6, 3 and the
        // question is asked.
        if (k >= position && !reached[x] && std::find(open.begin(), open.end(), x) == open.end()) open.push_back(x);
    }
    if (list.size() > shownEntries) order += ", …";
    if (open.size() < 2) return;
    step.question.kind = TraceQuestion::vertex;
    step.question.answer = v;
    std::string others;
    // Starts at 1 because open[0] is v itself: the scan collects from position on, and v is the
    // unmarked vertex there.
    for (std::size_t k = 1; k < open.size() && k < shownEntries; ++k) others += (k == 1 ? "" : ", ") + number(open[k]);
    step.question.reason = "Die Liste von " + number(from) + " in der Reihenfolge der Suche: " + order + ". " +
                           number(v) + " steht darin vor " + others + ", den anderen noch nicht markierten Nachbarn.";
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
        // Must come before reached[v] is set below, or v would be missing from the open vertices
        // and the reason would be built from the wrong ones.
        if (out.forPage()) ask(*step, v, from, position);
        out.change(TraceChange::tree, name);
        inTree[name] = true;
        out.cell(v, 1, number(from));
    }
    out.change(TraceChange::mark, v);
    out.change(TraceChange::waiting, v);  // on the stack, or in the queue
    out.cell(v, 0, "1");
    reached[v] = true;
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
    // An undirected edge is met from both ends. After 0-1 has led to vertex 1, the list of 1
    // offers it again with 0 marked, and a tree edge must not be shown as dropped then.
    if (!inTree[name]) out.change(TraceChange::drop, name);
    // The stack or queue stays as it was, and so do its line and cells.
}

void SearchRecorder::vertexFinished(int v) {
    // Removed before the text is made, so that held.back() is the vertex the search returns to.
    // With 0, 3, 5 on the stack, finishing 5 reads "zurück zu 3" and the step belongs to 3;
    // finishing the start vertex empties the stack and gives -1.
    held.pop_back();
    out.step(TraceEvent::dfsReturn,
             number(v) + " fertig, alle Kanten angesehen: " +
                 (held.empty() ? "die Suche endet" : "zurück zu " + number(held.back())),
             // The search goes on at the new top of the stack, as the table shows.
             held.empty() ? -1 : held.back());
    out.change(TraceChange::unwaiting, v);
    out.cell(v, 2, "");
    showContainer();
}

void SearchRecorder::vertexDequeued(int v) {
    // Read before the removal, while v still counts: a queue of 4 and 7 offers a choice, although
    // one vertex remains afterwards.
    const bool choice = held.size() > 1;  // a queue of one vertex is shown, not asked
    held.pop_front();
    TraceStep& step = out.step(TraceEvent::bfsTake, number(v) + " aus der Warteschlange genommen", v);
    if (choice && out.forPage()) {  // the question is the page's alone
        step.question.kind = TraceQuestion::vertex;
        step.question.answer = v;
        step.question.reason = "Die Warteschlange gibt ihren vordersten Knoten heraus, " + number(v) +
                               ": wer zuerst eingereiht wurde, kommt zuerst dran.";
    }
    out.change(TraceChange::unwaiting, v);
    out.cell(v, 2, "");
    showContainer();
}

void SearchRecorder::searchEnded() { out.step(TraceEvent::bfsEnd, "die Warteschlange ist leer: die Suche endet"); }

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
    // Depth-first search already closes with the return from its start vertex. This step has to be
    // recorded before finish.
    if (!depthFirst) recorder.searchEnded();
    recorder.finish();
    std::ostringstream result;
    // Built after the search, since it reads the marked and edgeTo arrays the search filled and
    // the visiting order the recorder collected.
    searchReport(result, s, depthFirst, trace.order, marked, edgeTo);
    trace.result = result.str();
    // Written after finish, so that the result follows the steps in the stream; the trace keeps
    // the same text either way.
    if (text) *text << trace.result;
    return trace;
}
