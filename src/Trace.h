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
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphSearch.h"
#include "KeyedQueueSearch.h"
#include "KruskalMST.h"
#include "PrimMST.h"

// One change of the drawing: a vertex marked or given a distance, an edge
// joining or leaving the tree, the queue, or the dropped ones.
struct TraceChange {
    enum Kind : char {
        mark = 'm',     // vertex filled: visited, in the tree, taken out
        tree = 't',     // edge drawn bold: in the tree or on a path so far
        untree = 'u',   // edge no longer in the tree
        queue = 'q',    // edge waiting in the queue (dashed)
        unqueue = 'x',  // edge left the queue
        drop = 'g',     // edge passed over or thrown away (grey)
        dist = 'd',     // vertex labelled with its distance `label`
        reset = 'r',    // everything back to the bare graph
    };
    Kind kind;
    int id;  // vertex or edge
    std::string label;
};

struct TraceStep {
    std::string text;       // what happened, without "Schritt N: "
    std::string container;  // "Warteschlange: ..." or "Stapel: ..." when this step changed it
    int vertex = -1;        // the vertex in focus, -1 for none
    int edge = -1;          // the edge in focus, -1 for none
    std::vector<TraceChange> changes;
};

struct Trace {
    bool directed = false;  // edges are those of the directed view
    std::string title;      // "Prim ab 0"
    int start = -1;         // the start vertex, -1 for none
    int target = -1;        // a path's target, -1 for none
    std::vector<TraceStep> steps;
    std::vector<int> order;        // searches: vertices in visiting order
    std::vector<int> resultEdges;  // the result's edges, in the menu's order
    std::string result;            // what the menu prints as the result
};

// Writes "Schritt N: ..." lines, each followed by its container line when
// it has one, and then the result.
void writeTraceText(std::ostream& out, const Trace& trace);

// The drawing after the first `steps` steps.
struct TraceState {
    std::vector<bool> marked;             // per vertex
    std::vector<std::string> dist;        // per vertex; empty for no label
    std::vector<int> tree, queued, drop;  // per edge: how often it is in that state
};
TraceState replay(const Trace& trace, std::size_t steps, int V, int E);
// The same one step at a time: the bare drawing, and what a step makes of a
// drawing.
TraceState bareDrawing(int V, int E);
void replayStep(TraceState& state, const TraceStep& step);

// The runs as the menu makes them, recorded. The vertices must be in the
// graph.
Trace traceSearch(const EdgeWeightedGraph& G, int s, bool depthFirst);
Trace tracePrim(const EdgeWeightedGraph& G, int s);
Trace traceKruskal(const EdgeWeightedGraph& G);
Trace traceDijkstra(const EdgeWeightedDigraph& G, int s, int t);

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

// Steps appended to a trace; the container line goes with a step only when
// it differs from the last one shown.
class StepWriter {
public:
    explicit StepWriter(Trace& trace) : trace(trace) {}
    TraceStep& step(std::string text, int vertex = -1, int edge = -1);
    void change(TraceChange::Kind kind, int id, std::string label = "");
    void container(const std::string& line);
    Trace& trace;

private:
    std::string shown = "\n";  // the container line last shown; none yet
};

// Recorder of depthFirst or breadthFirst (GraphSearch.h).
class SearchRecorder {
public:
    SearchRecorder(Trace& trace, const EdgeWeightedGraph& G, bool depthFirst);
    void vertexReached(int v, int from, std::size_t position);
    void edgeToMarked(int from, std::size_t position);
    void vertexLeft(int v);

private:
    void showContainer();
    std::string edgeText(int from, std::size_t position) const;

    StepWriter out;
    const EdgeWeightedGraph& G;
    EdgeNames names;
    bool depthFirst;
    std::deque<int> held;      // stack bottom first, or queue front first
    std::vector<bool> inTree;  // per edge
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

private:
    struct Entry {
        Edge edge;
        int name;
    };
    std::vector<Entry> heap;
};

// Recorder of PrimMST's events.
class PrimRecorder {
public:
    PrimRecorder(Trace& trace, const EdgeWeightedGraph& G);
    void vertexJoined(int v);
    void edgeQueued(const Edge& e, std::size_t position);
    void edgeTaken(const Edge& e, bool kept);
    void queueChanged(const EdgePriorityQueue& pq);

private:
    StepWriter out;
    EdgeNames names;
    int joined = -1;                     // the vertex whose edges are being queued
    std::vector<std::string> queuedNow;  // texts of the edges it queued
    std::vector<bool> marked;            // in the tree
    NamedEdgeQueue waiting;
};

// Recorder of KruskalMST's events.
class KruskalRecorder {
public:
    KruskalRecorder(Trace& trace, const EdgeWeightedGraph& G);
    void edgeQueued(const Edge& e, std::size_t position);
    void edgeTaken(const Edge& e, bool kept);
    void queueChanged(const EdgePriorityQueue& pq);

private:
    StepWriter out;
    int edgeCount;
    bool started = false;
    std::vector<bool> marked;  // an end of a kept edge
    NamedEdgeQueue waiting;
};

// Recorder of keyedQueueSearch and bellmanFord (KeyedQueueSearch.h).
class DijkstraRecorder {
public:
    DijkstraRecorder(Trace& trace, const EdgeWeightedDigraph& G, int s);
    void vertexTaken(int v, double dist);
    void edgeRelaxed(const DirectedEdge& e, std::size_t position, double before, double after, bool queued);
    void edgeNotRelaxed(const DirectedEdge& e, std::size_t position);
    void queueChanged(const Utils::PriorityQueue<int>& pq);
    void negativeCycleFound();
    void boundReached(long long relaxations);
    void roundStarted(int round, const std::vector<int>& vertices);

    // What the events told so far: each vertex's distance, and the name of
    // the tree edge into it (-1 for none).
    const std::vector<double>& distances() const { return dist; }
    const std::vector<int>& treeEdges() const { return treeEdge; }

private:
    int nameOf(const DirectedEdge& e, std::size_t position) const;
    void begin();

    StepWriter out;
    const EdgeWeightedDigraph& G;
    int s;
    std::vector<int> firstName;  // name of the first edge leaving each vertex
    bool rounds = false;         // Bellman-Ford after the bound
    std::vector<double> dist;
    std::vector<bool> taken;
    std::vector<int> treeEdge;  // name of the tree edge into each vertex, -1 for none
};
