// Single-source shortest paths in a directed graph by Dijkstra's algorithm.
// The result is defined by the keyed-queue search: vertices leave a keyed
// min-queue (PriorityQueue.h, decrease-key through change) in order of their
// distance, a vertex whose distance improves after it was taken out is
// queued again, and an edge becomes the tree edge into w only when it makes
// w strictly closer. Among several equally short paths, pathTo gives the one
// that search finds first, and distances are those it computes.
//
// How the constructor reaches that result (the queries only look it up):
// - No negative edge reachable from the source: a binary-heap search with
//   lazy deletion gives the distances in time E log V. The keyed queue then
//   takes vertices out by distance, so the tree edge into x is the tight edge
//   (dist[v] + weight == dist[x]) whose v is closest, and among tight edges
//   from that v the first in its list: one more pass over the edges, time E.
//   Only when two different vertices tie for closest does the keyed queue's
//   heap layout decide. Then, when the target's path meets such a tie (or for
//   every target), the constructor runs the keyed-queue search with the same
//   heap layout (TieOrderQueue.h) for the tree edges, up to the moment the
//   target leaves its queue: time E log V plus, for every re-keying, the
//   queue's size (each one rebuilds the heap), so up to E * V.
// - A negative edge reachable from the source: the keyed-queue search itself,
//   which may queue a vertex again and again (exponential time on graphs
//   built for it). After V * E successful relaxations it gives way to
//   Bellman-Ford with a FIFO queue, which gives the same distances and a
//   shortest path in time V * E, though among equally short paths perhaps
//   another one. A negative cycle reachable from the source is detected by
//   either and stops the search; a cycle counts as negative only when its
//   weight, summed exactly, is below 0. Where rounding closed one that is
//   not, Bellman-Ford's rounds on exact sums decide (ExactSum.h), and the
//   distances are the nearest doubles of theirs.
// No copy of the graph is kept; space is V.
//
// The caller must pass a source inside the graph; otherwise no search runs
// and every vertex counts as unreachable.
#pragma once

#include <functional>
#include <vector>

#include "EdgeWeightedDigraph.h"

class DijkstraSP {
public:
    // Told now and then how many vertices the searches took out so far (a
    // vertex taken out again counts again), for a progress display.
    using Progress = std::function<void(long long taken)>;

    DijkstraSP();
    // Paths to every vertex.
    DijkstraSP(const EdgeWeightedDigraph& G, int s);
    // The path to target alone is asked for: a tie is settled only as far as
    // that path needs. Distances stay exact for every vertex, and pathTo of
    // another vertex is still a shortest path, but among equally short ones
    // perhaps not the keyed-queue search's when a tie lies on it. A target
    // outside the graph asks for every vertex.
    DijkstraSP(const EdgeWeightedDigraph& G, int s, int target, const Progress& progress = {});

    // Distance from the source; the largest finite double when unreachable.
    double distTo(int v) const;
    bool hasPathTo(int v) const;
    // Edges from the source to v in travel order; empty for the source
    // itself, for an unreachable v and after a negative cycle was found.
    // Time: the path's length.
    std::vector<DirectedEdge> pathTo(int v) const;
    // True when the search stopped at a negative cycle; the distances are
    // then meaningless.
    bool hasNegativeCycle() const;

private:
    std::vector<double> distToVect;    // length of the best path found from the source
    std::vector<DirectedEdge> edgeTo;  // edge that enters w on that path; from() -1 for none
    bool negativeCycle = false;        // the tree edges closed a cycle
};
