/*
 * Turns the events of Kruskal's search into the steps of a trace. The events carry edges and a
 * queue but neither edge names nor tree names, so the recorder keeps its own named copy of the
 * queue and its own union-find. edgeQueued fills the copy, the first queueChanged opens the
 * starting step, and after that each edgeTaken opens a step which the following queueChanged
 * completes with the queue's new content.
 */
#include "KruskalRecorder.h"

#include <algorithm>
#include <sstream>

#include "Console.h"
#include "KruskalMST.h"
#include "RecordedRuns.h"

KruskalRecorder::KruskalRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text)
    : StepRecorder(trace, text),
      edgeCount(G.getE()),
      marks(endsOf(G), false),
      marked(G.getV(), false),
      tree(G.getV()),
      parent(G.getV()),
      smallest(G.getV()) {
    // This local hides the member `first`, which holds the queue line's edges. Without a page it
    // stays empty, so the table gets no rows.
    std::vector<std::vector<std::string>> first;
    for (int v = 0; v < G.getV(); ++v) {
        tree[v] = parent[v] = smallest[v] = v;
        if (out.forPage()) first.push_back({number(v)});
    }
    out.table({"Baum"}, {"Baum"}, std::move(first));
}

// Which vertex is the root depends on the order of joins, so the name is read from `smallest` at
// the root: after keeping an edge with v = 4 and w = 2 the root is 4, but the tree is called 2.
int KruskalRecorder::treeName(int v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];  // path halving
        v = parent[v];
    }
    return smallest[v];
}

// The position in G.edges() becomes the edge's name, which is why the names run from 0 to
// edgeCount - 1.
void KruskalRecorder::edgeQueued(const Edge& e, std::size_t position) { waiting.push(e, static_cast<int>(position)); }

void KruskalRecorder::queueChanged(const EdgePriorityQueue& pq) {
    // The search first calls this after its last push and before its first take, even for a graph
    // without edges. Later calls add to the step that edgeTaken has just opened.
    if (!started) {
        started = true;
        out.step(TraceEvent::kruskalQueue, "alle Kanten in die Warteschlange: " + number(edgeCount));
        for (int name = 0; name < edgeCount; ++name) out.change(TraceChange::queue, name);
        out.note("Gewicht bisher: 0");
    }
    waiting.firstOut(shownEntries, first, firstNames);
    queueLine(line, first, pq.size());
    out.container(line);
    out.pageContainer(first, firstNames, pq.size(), marks);
}

void KruskalRecorder::edgeTaken(const Edge& e, bool kept) {
    // The search has already popped e, so the copy must pop exactly once here too; otherwise its
    // names and the queue line that follows would belong to other edges.
    const int name = waiting.pop();
    const int v = e.either();
    const int w = e.other(v);
    // Both names are read before the join below, since afterwards the two ends share one name.
    const int a = treeName(v);
    const int b = treeName(w);
    const std::string text = edgeText(e) + marks.of(name) + " aus der Warteschlange: ";
    TraceStep* step = nullptr;
    if (kept) {
        // The smaller name survives: joining trees 3 and 1 gives tree 1, and 3 is the name that
        // goes.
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
        // The root of w's tree goes under the root of v's tree whatever their sizes; path halving
        // in treeName shortens the walks. The old entry smallest[rootB] may go stale, because
        // names are read only at roots.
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
    if (!out.forPage()) return;  // the question is the page's alone
    step->question.kind = TraceQuestion::choice;
    step->question.choices = {"behalten", "verworfen"};
    // The answer is an index into the choices above: 0 for kept, 1 for dropped.
    step->question.answer = kept ? 0 : 1;
    step->question.reason = kept ? number(v) + " liegt in Baum " + number(a) + ", " + number(w) + " in Baum " +
                                       number(b) + ": verschiedene Bäume, die Kante schließt keinen Kreis."
                                 : number(v) + " und " + number(w) + " liegen beide in Baum " + number(a) +
                                       ": die Kante schlösse einen Kreis.";
}

Trace traceKruskal(const EdgeWeightedGraph& G, std::ostream* text) {
    Trace trace;
    trace.algorithm = TraceAlgorithm::kruskal;
    trace.title = "Kruskal";
    KruskalRecorder recorder(trace, G, text);
    // The whole search runs inside this constructor and reports to this very recorder, passed by
    // reference, so the steps are complete when finish is called.
    const KruskalMST kruskal(G, recorder);
    recorder.finish();
    std::ostringstream result;
    kruskalReport(result, kruskal.weight(), kruskal.edges());
    trace.result = result.str();
    if (text) *text << trace.result;
    return trace;
}
