// The recorder of the shortest-path search and the Bellman-Ford rounds past
// its bound; traceDijkstra (RecordedRuns.h) runs it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "DistinctKeyQueue.h"
#include "EdgeWeightedDigraph.h"
#include "ExactSum.h"
#include "HeapPrefix.h"
#include "RecordedRuns.h"
#include "StepTexts.h"
#include "StepWriter.h"
#include "SwitchingKeyQueue.h"
#include "TieOrderQueue.h"

// Recorder of keyedQueueSearch, bellmanFord and exactBellmanFord
// (KeyedQueueSearch.h). The table: d[v], the edge into v on the best path so
// far, and whether v waits in the queue or was taken out, or (past the bound
// or a cycle rounding closed) its round.
class DijkstraRecorder : public StepRecorder {
public:
    // `target`: the vertex at which the search stops, -1 for none.
    DijkstraRecorder(Trace& trace, const EdgeWeightedDigraph& G, int s, int target = -1, std::ostream* text = nullptr);
    void vertexTaken(int v, double dist);
    void edgeRelaxed(const DirectedEdge& e, std::size_t position, double before, double after, bool queued);
    void edgeNotRelaxed(const DirectedEdge& e, std::size_t position);
    void queueChanged(const TieOrderQueue& pq);
    void queueChanged(const DistinctKeyQueue& pq);
    void queueChanged(const SwitchingKeyQueue& pq);
    void negativeCycleFound(const std::vector<int>& cycle);
    void cycleNotNegative(const std::vector<int>& cycle);
    void exactEdge(const DirectedEdge& e, std::size_t position, const ExactNumber& through, bool relaxed, bool queued);
    void boundReached(long long relaxations, long long bound);
    void roundStarted(int round, const std::vector<int>& vertices);
    // The target of a search that goes on past it (negative weights); its
    // step says why.
    int goal = -1;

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
    // The tree edges into `cycle`'s vertices (given against their direction)
    // in their order, from the one that leaves the smallest vertex; their
    // text "1 -> 2 -> 1, Gewicht 0" appended to `text`.
    std::vector<int> cycleNames(const std::vector<int>& cycle, std::string& text) const;
    // A distance of the exact rounds as a text: the double's text when it is one.
    std::string exactText(const ExactNumber& value) const;
    void state(int v, const std::string& text);

    const EdgeWeightedDigraph& G;
    int s;
    int target;
    std::vector<int> firstName;  // name of the first edge leaving each vertex
    std::vector<int> from;       // per edge name: the vertex it leaves
    EdgeMarks marks;
    bool rounds = false;                 // Bellman-Ford after the bound
    bool exact = false;                  // its rounds on exact sums, after a cycle rounding closed
    std::vector<std::string> exactDist;  // in those rounds: each vertex's distance as a text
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
