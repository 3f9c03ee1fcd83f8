// A recorded run of one of the menu's algorithms, step by step, for the
// console trace (writeTraceText) and the page that plays it (TracePage.h).
// The recorders below are observers of the algorithms' event points: each
// turns the events of one run into the list of steps, so both writers tell
// the story of that run and no other. Every step says what happened in
// German and how the drawing changes; the result is the menu's own text.
//
// Edges are named by their position in the graph's edges() list, the order
// in which the drawing lists them too. The recorders implement every event
// of their algorithm and inherit none, so that an event they lack or
// misspell fails to compile instead of passing silently. Recording costs
// time proportional to the queue's size per step that changes it (the
// container line pops a copy, so that it shows the queue's own order among
// equal keys): E^2 for the spanning trees in the worst case, half a second
// for 20,000 edges.
#pragma once

#include <cstddef>
#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DistinctKeyQueue.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphSearch.h"
#include "HeapPrefix.h"
#include "KeyedQueueSearch.h"
#include "KruskalMST.h"
#include "PrimMST.h"
#include "TieOrderQueue.h"

// One change of the drawing or of the state table: a vertex marked or
// queued, an edge joining or leaving the tree, the queue, the dropped ones
// or a negative cycle, a cell of the table, the line below it.
struct TraceChange {
    enum Kind : char {
        mark = 'm',     // vertex filled: visited, in the tree, taken out
        tree = 't',     // edge drawn bold: in the tree or on a path so far
        untree = 'u',   // edge no longer in the tree
        queue = 'q',    // edge waiting in the queue (dashed)
        unqueue = 'x',  // edge left the queue
        drop = 'g',     // edge passed over or thrown away (grey)
        reset = 'r',    // the drawing back to the bare graph; the table stays
        waiting = 'p',  // vertex waiting in the queue (or for the next round)
        unwaiting = 'o',
        cycle = 'k',  // edge on the negative cycle found
        cell = 'c',   // the table's cell of vertex `id` in `column` now reads `label`
        note = 'n',   // the line below the table now reads `label`
    };
    Kind kind;
    int id;  // vertex or edge
    std::string label;
    int column = 0;
};

// The algorithm a trace belongs to, and the event of the algorithm each
// step comes from; the event picks the step's line of pseudo-code.
enum class TraceAlgorithm : char { depthFirst, breadthFirst, prim, kruskal, dijkstra };
enum class TraceEvent : char {
    dfsStart,
    dfsVisit,
    dfsSeen,
    dfsReturn,
    bfsStart,
    bfsTake,
    bfsVisit,
    bfsSeen,
    primStart,
    primJoin,
    primKeep,
    primDrop,
    kruskalQueue,
    kruskalKeep,
    kruskalDrop,
    dijkstraStart,
    dijkstraTake,
    dijkstraTarget,
    dijkstraRelax,
    dijkstraNoRelax,
    dijkstraCycle,
    dijkstraBound,
    roundStart,
    roundTake,
    roundRelax,
    roundNoRelax,
    roundCycle,
};
TraceAlgorithm algorithmOf(TraceEvent event);
// The pseudo-code of the variant this program runs, one line per entry,
// and the line of an event.
const std::vector<std::string>& pseudoCode(TraceAlgorithm algorithm);
std::size_t pseudoCodeLine(TraceEvent event);
// "dfs", "bfs", "prim", "kruskal", "dijkstra", as on the command line.
const char* algorithmName(TraceAlgorithm algorithm);

// What a student in exercise mode is asked before a step: the vertex or
// edge that comes next, or the decision the step makes.
struct TraceQuestion {
    enum Kind : char { none, vertex, edge, choice };
    Kind kind = none;
    int answer = -1;                   // the vertex, the edge, or the index of the right choice
    std::vector<std::string> choices;  // for a decision
    std::vector<int> ties;             // other vertices or edges just as good at that moment
    std::string tieRule;               // why the run took the answer among them
};

struct TraceStep {
    std::string text;       // what happened, without "Schritt N: "
    std::string container;  // "Warteschlange: ..." or "Stapel: ..." when this step changed it
    int vertex = -1;        // the vertex in focus, -1 for none
    int edge = -1;          // the edge in focus, -1 for none
    TraceEvent event = TraceEvent::dfsStart;
    std::vector<TraceChange> changes;
    TraceQuestion question;
};

struct Trace {
    TraceAlgorithm algorithm = TraceAlgorithm::depthFirst;
    bool directed = false;  // edges are those of the directed view
    std::string title;      // "Prim ab 0", without the answer
    int start = -1;         // the start vertex, -1 for none
    int target = -1;        // a path's target, -1 for none
    std::vector<TraceStep> steps;
    std::vector<int> order;        // searches: vertices in visiting order
    std::vector<int> resultEdges;  // the result's edges, in the menu's order
    std::vector<int> cycleEdges;   // a negative cycle found, in its order
    std::string result;            // what the menu prints as the result
    // The state table: a row per vertex, its columns' headings and the short
    // names by which a step names a changed cell ("d" for d[4]), and the
    // cells before the first step.
    std::vector<std::string> columns, cellNames;
    std::vector<std::vector<std::string>> firstCells;
};

// A number as the steps write it: the shortest text that reads back to the
// same double.
std::string exactNumber(double value);

// Writes "Schritt N: ..." lines, each followed by its container line when
// it has one, and then the result.
void writeTraceText(std::ostream& out, const Trace& trace);

// The drawing and the table after the first `steps` steps.
struct TraceState {
    std::vector<bool> marked, waiting;            // per vertex
    std::vector<int> tree, queued, drop, cycle;   // per edge: how often it is in that state
    std::vector<std::vector<std::string>> cells;  // per vertex, per column
    std::string note;
};
TraceState replay(const Trace& trace, std::size_t steps, int V, int E);
// The same one step at a time: the bare drawing with the first table, and
// what a step makes of a state.
TraceState bareDrawing(const Trace& trace, int V, int E);
void replayStep(TraceState& state, const TraceStep& step);

// The runs as the menu makes them, recorded. The vertices must be in the
// graph.
// Given a stream, each writes its steps there as they happen and then the
// result, exactly as writeTraceText would write the whole trace, and the
// trace it returns holds no steps.
Trace traceSearch(const EdgeWeightedGraph& G, int s, bool depthFirst, std::ostream* text = nullptr);
Trace tracePrim(const EdgeWeightedGraph& G, int s, std::ostream* text = nullptr);
Trace traceKruskal(const EdgeWeightedGraph& G, std::ostream* text = nullptr);
Trace traceDijkstra(const EdgeWeightedDigraph& G, int s, int t, std::ostream* text = nullptr);

// Edge names of an undirected graph: the edge at a position in a vertex's
// list as its position in edges(). The two entries of an edge in the lists
// of its ends, and the two entries of a loop, get the same name.
class EdgeNames {
public:
    explicit EdgeNames(const EdgeWeightedGraph& G);
    int at(int v, std::size_t position) const { return names[v][position]; }

private:
    std::vector<std::vector<int>> names;
};

// What tells parallel edges and the two list entries of a loop apart in a
// step's text: " (zweite Kante 0-1)", " (Schleife)", " (Schleife, zweiter
// Listeneintrag)"; nothing for the first of its ends' edges.
class EdgeMarks {
public:
    EdgeMarks(const std::vector<std::pair<int, int>>& ends, bool directed);
    std::string of(int name, bool secondLoopEntry = false) const;

private:
    std::vector<std::pair<int, int>> ends;
    std::vector<int> rank;  // 1 for the first edge between its ends in the order of names, 2 for the next, ...
    bool directed;
};

// Steps appended to a trace; the container line goes with a step only when
// it differs from the last one shown, a cell or the note only when it
// changes. Given a stream for the text, it writes each step there as
// writeTraceText would, once the next one begins (finish() writes the last),
// and keeps neither the steps nor what only the page shows (the drawing's
// changes, the table, the questions): memory then stays proportional to the
// graph, whatever the run's length.
class StepWriter {
public:
    explicit StepWriter(Trace& trace, std::ostream* text = nullptr) : trace(trace), sink(text) {}
    StepWriter(const StepWriter&) = delete;
    StepWriter& operator=(const StepWriter&) = delete;
    ~StepWriter() { finish(); }

    // Whether the page's data is kept; recorders skip working it out when not.
    bool forPage() const { return sink == nullptr; }
    TraceStep& step(TraceEvent event, std::string text, int vertex = -1, int edge = -1);
    // The step begun last. Precondition: one was begun.
    TraceStep& current() { return forPage() ? trace.steps.back() : pending; }
    std::size_t stepCount() const { return forPage() ? trace.steps.size() : written + (hasPending ? 1 : 0); }
    void change(TraceChange::Kind kind, int id, std::string label = "");
    void container(const std::string& line);
    const std::string& shownContainer() const { return shown; }
    // The table's columns and its cells before the first step.
    void table(std::vector<std::string> columns, std::vector<std::string> names,
               std::vector<std::vector<std::string>> first);
    void cell(int v, int column, const std::string& text);
    void note(const std::string& text);
    // Writes the last step to the text, and what is still held back.
    void finish();
    Trace& trace;

private:
    void writePending();

    std::ostream* sink;  // where the steps go as they happen; null: into trace.steps
    TraceStep pending;   // with a text: the step begun last, not yet written
    bool hasPending = false;
    std::size_t written = 0;   // steps written to the text
    std::string buffer;        // text not yet handed to the stream
    std::string shown = "\n";  // the container line last shown; none yet
    std::vector<std::vector<std::string>> cells;
    std::string noted;
};

// Recorder of depthFirst or breadthFirst (GraphSearch.h). The table: marked
// and edgeTo as the menu prints them, and where the vertex is held.
class SearchRecorder {
public:
    SearchRecorder(Trace& trace, const EdgeWeightedGraph& G, bool depthFirst, std::ostream* text = nullptr);
    void vertexReached(int v, int from, std::size_t position);
    void edgeToMarked(int from, std::size_t position);
    void vertexLeft(int v);
    void finish() { out.finish(); }

private:
    void showContainer();
    std::string edgeText(int from, std::size_t position) const;

    StepWriter out;
    const EdgeWeightedGraph& G;
    EdgeNames names;
    EdgeMarks marks;
    bool depthFirst;
    std::deque<int> held;      // stack bottom first, or queue front first
    std::vector<bool> inTree;  // per edge
    std::string line;          // the container line, its room kept from step to step
};

// The spanning trees' edge queue as the recorders follow it: the same heap
// steps on the same weights as EdgePriorityQueue, so each entry of the copy
// sits where the queue holds the same edge, and the copy knows which of
// several equal edges the queue hands out.
class NamedEdgeQueue {
public:
    void push(const Edge& e, int name);
    // The name of the edge the queue hands out next. Precondition: not empty.
    int pop();
    // The names of the other queued edges as light as the next one.
    std::vector<int> tiesOfTop() const;
    std::size_t size() const { return heap.size(); }
    // The first k edges in the order the queue hands them out, without
    // taking them out: time k log E (HeapPrefix.h).
    void firstOut(std::size_t k, std::vector<Edge>& edges);

private:
    struct Entry {
        Edge edge;
        int name;
    };
    std::vector<Entry> heap;
    // The pops are played on weights and places alone, which compare as the
    // edges do and copy in half the time.
    struct Place {
        double weight;
        std::size_t at;  // index in heap
    };
    HeapPrefix<Place> prefix;
    std::vector<Place> shown;
};

// Recorder of PrimMST's events. The table: in the tree or not, and the edge
// that brought the vertex in; below it, the tree's weight so far.
class PrimRecorder {
public:
    PrimRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text = nullptr);
    void vertexJoined(int v);
    void edgeQueued(const Edge& e, std::size_t position);
    void edgeTaken(const Edge& e, bool kept);
    void queueChanged(const EdgePriorityQueue& pq);
    // Writes what is held back of a streamed text.
    void finish() { out.finish(); }
    const std::string& shownContainer() const { return out.shownContainer(); }

private:
    StepWriter out;
    EdgeNames names;
    EdgeMarks marks;
    int joined = -1;                     // the vertex whose edges are being queued
    std::vector<std::string> queuedNow;  // texts of the edges it queued
    std::vector<bool> marked;            // in the tree
    NamedEdgeQueue waiting;
    double weight = 0.0;      // of the kept edges, summed in their order as PrimMST::weight does
    std::string bringing;     // the kept edge whose new vertex joins next
    std::vector<Edge> first;  // the queue line's edges
    std::string line;
};

// Recorder of KruskalMST's events. The table: each vertex's tree, named by
// its smallest vertex; below it, the forest's weight so far.
class KruskalRecorder {
public:
    KruskalRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text = nullptr);
    void edgeQueued(const Edge& e, std::size_t position);
    void edgeTaken(const Edge& e, bool kept);
    void queueChanged(const EdgePriorityQueue& pq);
    void finish() { out.finish(); }
    const std::string& shownContainer() const { return out.shownContainer(); }

private:
    // The smallest vertex of v's tree of kept edges, by a union-find.
    int treeName(int v);

    StepWriter out;
    int edgeCount;
    EdgeMarks marks;
    bool started = false;
    std::vector<bool> marked;   // an end of a kept edge
    std::vector<int> tree;      // for the page: the smallest vertex of each vertex's tree
    std::vector<int> parent;    // union-find of the kept edges: next vertex towards the root
    std::vector<int> smallest;  // of a root: the smallest vertex of its tree
    NamedEdgeQueue waiting;
    double weight = 0.0;
    std::vector<Edge> first;  // the queue line's edges
    std::string line;
};

// Recorder of keyedQueueSearch and bellmanFord (KeyedQueueSearch.h). The
// table: d[v], the edge into v on the best path so far, and whether v waits
// in the queue or was taken out, or (past the bound) its round.
class DijkstraRecorder {
public:
    // `target`: the vertex at which the search stops, -1 for none.
    DijkstraRecorder(Trace& trace, const EdgeWeightedDigraph& G, int s, int target = -1, std::ostream* text = nullptr);
    void vertexTaken(int v, double dist);
    void edgeRelaxed(const DirectedEdge& e, std::size_t position, double before, double after, bool queued);
    void edgeNotRelaxed(const DirectedEdge& e, std::size_t position);
    void queueChanged(const TieOrderQueue& pq);
    void queueChanged(const DistinctKeyQueue& pq);
    void negativeCycleFound();
    void boundReached(long long relaxations);
    void roundStarted(int round, const std::vector<int>& vertices);
    void finish() { out.finish(); }
    const std::string& shownContainer() const { return out.shownContainer(); }

    // What the events told so far: each vertex's distance, and the name of
    // the tree edge into it (-1 for none).
    const std::vector<double>& distances() const { return dist; }
    const std::vector<int>& treeEdges() const { return treeEdge; }

private:
    int nameOf(const DirectedEdge& e, std::size_t position) const;
    void begin();
    void showQueue(const std::vector<double>& keys, const std::vector<int>& values);
    std::string edgeText(const DirectedEdge& e, int name) const;
    // The sum an edge's relaxation compares, "d[1] + 8 = 7 + 8 = 15".
    std::string sumText(const DirectedEdge& e) const;
    std::vector<int> cycleOfTree() const;
    void state(int v, const std::string& text);

    StepWriter out;
    const EdgeWeightedDigraph& G;
    int s;
    int target;
    std::vector<int> firstName;  // name of the first edge leaving each vertex
    std::vector<int> from;       // per edge name: the vertex it leaves
    EdgeMarks marks;
    bool rounds = false;  // Bellman-Ford after the bound
    int round = 0;
    std::vector<double> dist;
    std::vector<bool> taken;
    std::vector<int> treeEdge;  // name of the tree edge into each vertex, -1 for none
    std::vector<bool> inQueue;  // the keyed queue holds the vertex, keyed by its distance
    std::vector<int> roundOf;   // past the bound: the last round the vertex was queued for
    struct Keyed {
        double key;
        int vertex;
    };
    HeapPrefix<Keyed> prefix;  // the queue line's entries without a copy of the queue
    std::vector<Keyed> shown;
    std::string line;
};
