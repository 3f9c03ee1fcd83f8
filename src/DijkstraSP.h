// Single-source shortest paths in a directed graph by Dijkstra's algorithm
// with a keyed min-queue (decrease-key through change). There is no set of
// finished vertices: a vertex whose distance improves after it was taken out
// is queued again, so negative edge weights work as long as no negative
// cycle is reachable. Such a cycle is detected (a cycle among the tree edges
// proves one) and stops the search. With non-negative weights the time is
// proportional to E * V here, since the queue finds vertices by a linear
// scan. With negative weights a vertex may be queued again and again: on
// graphs built for it the time grows exponentially in V. The cycle check,
// run once every V successful relaxations, costs V log V (the tree edges sit
// in an ordered map). The caller must pass a source inside the graph;
// otherwise no search runs and every vertex counts as unreachable.
#pragma once

#include <map>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "PriorityQueue.h"

class DijkstraSP {
public:
    DijkstraSP();
    DijkstraSP(EdgeWeightedDigraph G, int s);

    // Distance from the source; the largest finite double when unreachable.
    double distTo(int v) const;
    bool hasPathTo(int v) const;
    // Edges from the source to v in travel order; empty for the source
    // itself, for an unreachable v and after a negative cycle was found.
    std::vector<DirectedEdge> pathTo(int v) const;
    // True when the search stopped at a negative cycle; the distances are
    // then meaningless.
    bool hasNegativeCycle() const;

private:
    void relax(const EdgeWeightedDigraph& G, int v);
    bool treeHasCycle() const;

    std::map<int, DirectedEdge> edgeTo;  // edge that enters w on the best path found so far
    std::vector<double> distToVect;      // length of that path
    Utils::PriorityQueue<int> pq;        // vertices waiting, keyed by distToVect
    int relaxations = 0;                 // successful relaxations since the last cycle check
    bool negativeCycle = false;          // the tree edges closed a cycle
};
