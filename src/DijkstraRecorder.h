// The recorder of the shortest-path search and the Bellman-Ford rounds past
// its bound; traceDijkstra (Trace.h) runs it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "DistinctKeyQueue.h"
#include "EdgeWeightedDigraph.h"
#include "HeapPrefix.h"
#include "StepTexts.h"
#include "StepWriter.h"
#include "TieOrderQueue.h"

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
