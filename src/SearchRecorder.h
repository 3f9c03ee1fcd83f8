// The recorder of the depth-first and breadth-first searches; traceSearch
// (RecordedRuns.h) runs a search with it.
#pragma once

#include <cstddef>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "EdgeWeightedGraph.h"
#include "RecordedRuns.h"
#include "StepTexts.h"
#include "StepWriter.h"

// Recorder of depthFirst or breadthFirst (GraphSearch.h). The table: marked
// and edgeTo as the menu prints them, and where the vertex is held.
class SearchRecorder : public StepRecorder {
public:
    SearchRecorder(Trace& trace, const EdgeWeightedGraph& G, bool depthFirst, std::ostream* text = nullptr);
    void vertexReached(int v, int from, std::size_t position);
    void edgeToMarked(int from, std::size_t position);
    void vertexFinished(int v);
    void vertexDequeued(int v);
    // Breadth-first search's closing step, as depth-first search's last return.
    void searchEnded();

private:
    void showContainer();
    void ask(TraceStep& step, int v, int from, std::size_t position) const;
    std::string edgeText(int from, std::size_t position) const;

    const EdgeWeightedGraph& G;
    EdgeNames names;
    EdgeMarks marks;
    bool depthFirst;
    std::deque<int> held;       // stack bottom first, or queue front first
    std::vector<bool> inTree;   // per edge
    std::vector<bool> reached;  // per vertex: marked by the search
    std::string line;           // the container line, its room kept from step to step
};
