// The recorder of Prim's search; tracePrim (RecordedRuns.h) runs it.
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

// Recorder of PrimMST's events. The table: in the tree or not, and the edge
// that brought the vertex in; below it, the tree's weight so far.
class PrimRecorder : public StepRecorder {
public:
    PrimRecorder(Trace& trace, const EdgeWeightedGraph& G, std::ostream* text = nullptr);
    void vertexJoined(int v);
    void edgeQueued(const Edge& e, std::size_t position);
    void edgeTaken(const Edge& e, bool kept);
    void queueChanged(const EdgePriorityQueue& pq);

private:
    EdgeNames names;
    EdgeMarks marks;
    int joined = -1;                     // the vertex whose edges are being queued
    std::vector<std::string> queuedNow;  // texts of the edges it queued
    std::vector<bool> marked;            // in the tree
    NamedEdgeQueue waiting;
    double weight = 0.0;      // of the kept edges, summed in their order as PrimMST::weight does
    std::string bringing;     // the kept edge whose new vertex joins next
    std::vector<Edge> first;  // the queue line's edges
    std::vector<int> firstNames;
    std::string line;
};
