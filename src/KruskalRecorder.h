// The recorder of Kruskal's search; traceKruskal (RecordedRuns.h) runs it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "EdgeWeightedGraph.h"
#include "NamedEdgeQueue.h"
#include "RecordedRuns.h"
#include "StepTexts.h"
#include "StepWriter.h"

// Recorder of KruskalMST's events. The table: each vertex's tree, named by
// its smallest vertex; below it, the forest's weight so far.
class KruskalRecorder : public StepRecorder {
public:
    KruskalRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text = nullptr);
    void edgeQueued(const Edge& e, std::size_t position);
    void edgeTaken(const Edge& e, bool kept);
    void queueChanged(const EdgePriorityQueue& pq);

private:
    // The smallest vertex of v's tree of kept edges, by a union-find.
    int treeName(int v);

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
    std::vector<int> firstNames;
    std::string line;
};
