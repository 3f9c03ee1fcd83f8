// Single-source shortest paths in a directed graph by Dijkstra's algorithm.
// The result is defined by the keyed-queue search: vertices leave a keyed
// min-queue (PriorityQueue.h, decrease-key through change) in order of their
// distance, a vertex whose distance improves after it was taken out is
// queued again, and an edge becomes the tree edge into w only when it makes
// w strictly closer. Among several equally short paths, pathTo gives the one
// that search finds first, and distances are those it computes.
//
// How that result is reached:
// - No negative edge reachable from the source: a binary-heap search with
//   lazy deletion gives the distances in time E log V. The keyed queue then
//   takes vertices out by distance, so the tree edge into x is the tight edge
//   (dist[v] + weight == dist[x]) whose v is closest, and among tight edges
//   from that v the first in its list. Only when two different vertices tie
//   for closest does the keyed queue's heap layout decide; pathTo then runs
//   the keyed-queue search once (time up to E * V) for those vertices.
// - A negative edge reachable from the source: the keyed-queue search itself,
//   which may queue a vertex again and again (exponential time on graphs
//   built for it). After V * E successful relaxations it gives way to
//   Bellman-Ford with a FIFO queue, which gives the same distances and a
//   shortest path in time V * E, though among equally short paths perhaps
//   another one. A negative cycle reachable from the source is detected by
//   either and stops the search.
//
// The caller must pass a source inside the graph; otherwise no search runs
// and every vertex counts as unreachable.
#pragma once

#include <optional>
#include <vector>

#include "EdgeWeightedDigraph.h"

class DijkstraSP {
public:
    DijkstraSP();
    DijkstraSP(const EdgeWeightedDigraph& G, int s);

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
    const std::vector<DirectedEdge>& keyedQueueTree() const;

    int source = -1;                   // -1 when no search ran
    std::vector<double> distToVect;    // length of the best path found from the source
    std::vector<DirectedEdge> edgeTo;  // edge that enters w on that path; from() -1 for none
    std::vector<bool> tied;            // two closest tight sources: the queue layout decides edgeTo[w]
    bool negativeCycle = false;        // the tree edges closed a cycle
    // For a tied vertex on a path: the graph, kept only when some vertex is
    // tied, and the keyed-queue search's tree, made on first need.
    std::optional<EdgeWeightedDigraph> graphForTies;
    mutable std::optional<std::vector<DirectedEdge>> tieTree;
};
