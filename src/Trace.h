// A recorded run of one of the menu's algorithms, step by step, for the
// console trace (writeTraceText) and the page that plays it (TracePage.h).
// The recorders below are observers of the algorithms' event points: each
// turns the events of one run into the list of steps, so both writers tell
// the story of that run and no other. Every step says what happened in
// German and how the drawing changes; the result is the menu's own text.
//
// Edges are named by their position in the graph's edges() list, the order
// in which the drawing lists them too. The recorders (SearchRecorder.h,
// PrimRecorder.h, KruskalRecorder.h, DijkstraRecorder.h) implement every
// event of their algorithm and inherit none, so that an event they lack or
// misspell fails to compile instead of passing silently. A step that changes
// the queue costs time k log E for its container line (the first k = 12
// entries in the queue's order without taking them out, HeapPrefix.h), and
// log E where the queue only lost its top since the last line (the
// spanning trees' pops); for the page, whose graphs are small, a spanning
// tree's pop also looks through the queue for equal edges.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"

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
    bfsEnd,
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
    roundingCycle,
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
    std::string reason;                // what decides the answer, for a wrong one's verdict
};

struct TraceStep {
    std::string text;       // what happened, without "Schritt N: "
    std::string container;  // "Warteschlange: ..." or "Stapel: ..." when this step changed it
    // The page's container line where it tells parallel edges and loops
    // apart as the steps' lines do; empty where it is the container line.
    std::string pageContainer;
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
    std::vector<int> order;          // searches: vertices in visiting order
    std::vector<int> resultEdges;    // the result's edges, in the menu's order
    std::vector<int> cycleEdges;     // a negative cycle found, in its order
    std::string result;              // what the menu prints as the result
    bool negativeReachable = false;  // shortest paths: a negative edge is reachable from the start
    bool negativeCycle = false;      // shortest paths: the run ended on a negative cycle
    bool targetReached = false;      // shortest paths: the menu prints a path (resultEdges) to the target
    // The state table: a row per vertex, its columns' headings and the short
    // names by which a step names a changed cell ("d" for d[4]), and the
    // cells before the first step.
    std::vector<std::string> columns, cellNames;
    std::vector<std::vector<std::string>> firstCells;
};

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
