/*
 * Turns the events of Prim's search into the steps of a trace. A join is spread over several
 * events: vertexJoined opens the step, edgeQueued collects the edges, and queueChanged appends
 * them to the step's text and shows the queue. edgeTaken opens a step of its own and leaves the
 * kept edge's text in `bringing` for the join that follows. The named copy of the queue has to see
 * the same pushes and pops in the same order, since it supplies the name of each edge taken.
 */
#include "PrimRecorder.h"

#include <sstream>

#include "Console.h"
#include "PrimMST.h"
#include "RecordedRuns.h"

PrimRecorder::PrimRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text)
    : StepRecorder(trace, text), names(G), marks(endsOf(G), false), marked(G.getV(), false) {
    out.table({"im Baum", "über Kante"}, {"im Baum", "Kante"}, rows(G.getV(), {"nein", ""}));
}

void PrimRecorder::vertexJoined(int v) {
    // No step exists yet only when the start vertex joins.
    const bool first = out.stepCount() == 0;
    out.step(first ? TraceEvent::primStart : TraceEvent::primJoin, number(v) + " kommt in den Baum", v);
    out.change(TraceChange::mark, v);
    out.cell(v, 0, "ja");
    // Empty for the start vertex, which no edge brings in, so its edge column stays blank.
    if (!bringing.empty()) out.cell(v, 1, bringing);
    bringing.clear();
    out.note("Gewicht bisher: " + number(weight));
    marked[v] = true;
    joined = v;
    queuedNow.clear();
}

void PrimRecorder::edgeQueued(const Edge& e, std::size_t position) {
    // The position counts within the list of the joining vertex, so the name depends on both;
    // vertexJoined has set `joined` just before.
    const int name = names.at(joined, position);
    waiting.push(e, name);
    out.change(TraceChange::queue, name);
    queuedNow.push_back(edgeText(e) + marks.of(name));
}

void PrimRecorder::queueChanged(const EdgePriorityQueue& pq) {
    // True only for the call that ends a join. The call after a take finds -1, leaves the step's
    // text alone and just shows the queue.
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
    waiting.firstOut(shownEntries, first, firstNames);
    queueLine(line, first, pq.size());
    out.container(line);
    out.pageContainer(first, firstNames, pq.size(), marks);
}

void PrimRecorder::edgeTaken(const Edge& e, bool kept) {
    // Ties and size must be read before the pop, after which another edge would be in front.
    std::vector<int> ties = out.forPage() ? waiting.tiesOfTop() : std::vector<int>();
    const bool choice = waiting.size() > 1;  // a queue of one edge is shown, not asked
    const int name = waiting.pop();
    const int v = e.either();
    const int w = e.other(v);
    const std::string text = edgeText(e) + marks.of(name);
    TraceStep* step = nullptr;
    if (kept) {
        // A queued edge had one end in the tree from the start, so a kept edge has exactly one new
        // end: for 3 and 5 with 3 marked, 5 joins. The mark itself is set later, in vertexJoined.
        const int joining = marked[v] ? w : v;
        step = &out.step(TraceEvent::primKeep,
                         text + " aus der Warteschlange: behalten, " + number(joining) + " ist neu", joining, name);
        out.change(TraceChange::tree, name);
        out.trace.resultEdges.push_back(name);
        weight += e.weight();
        bringing = text;
        // The table, the drawing and the weight say what the step did at
        // once; the joining step that follows only queues.
        out.change(TraceChange::mark, joining);
        out.cell(joining, 0, "ja");
        out.cell(joining, 1, text);
        out.note("Gewicht bisher: " + number(weight));
    } else {
        step = &out.step(
            TraceEvent::primDrop,
            text + " aus der Warteschlange: verworfen, " + number(v) + " und " + number(w) + " sind schon im Baum", -1,
            name);
        out.change(TraceChange::drop, name);
    }
    out.change(TraceChange::unqueue, name);
    if (!choice || !out.forPage()) return;  // the question is the page's alone
    step->question.kind = TraceQuestion::edge;
    step->question.answer = name;
    step->question.reason =
        "Die Warteschlange gibt die leichteste ihrer Kanten heraus (gestrichelt gezeichnet), hier " + text +
        "; Kanten außerhalb der Warteschlange kommen nicht in Frage.";
    // Tested before the next line moves the list away.
    if (!ties.empty()) step->question.tieRule = "gleich leicht; die Warteschlange gibt " + text + " zuerst heraus";
    step->question.ties = std::move(ties);
}

Trace tracePrim(const EdgeWeightedGraph& G, int s, std::ostream* text) {
    Trace trace;
    trace.algorithm = TraceAlgorithm::prim;
    trace.start = s;
    trace.title = "Prim ab " + number(s);
    PrimRecorder recorder(trace, G, text);
    // The search runs entirely within this constructor. For a start vertex outside the graph it
    // returns before the first event, so no step is recorded and the report gets no edges and
    // weight 0.
    const PrimMST prim(G, s, recorder);
    recorder.finish();
    std::ostringstream result;
    primReport(result, prim.weight(), prim.edges());
    trace.result = result.str();
    if (text) *text << trace.result;
    return trace;
}
