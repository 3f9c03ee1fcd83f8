// Depth-first and breadth-first search over an undirected graph from one
// start vertex, reporting what they do to an observer at a few event points
// (as the Boost Graph Library's visitors do). The console prints the
// visiting order through such an observer; NoVisitEvents does nothing.
//
// depthFirst: an explicit stack of (vertex, next list position) with the
// visiting order of the recursive search, so a long path cannot overflow
// the call stack. breadthFirst: a FIFO queue; a vertex is marked when it is
// queued, so none is queued twice. Both take time proportional to V + E,
// need marked and edgeTo sized for G and v inside the graph, and leave
// marked[x] (reached) and edgeTo[x] (the vertex whose list x was first
// reached from) filled in.
#pragma once

#include <cstddef>
#include <queue>
#include <vector>

#include "EdgeWeightedGraph.h"

namespace Graphsearch {

// Event points of both searches; every default does nothing.
struct NoVisitEvents {
    // v was reached for the first time, through the edge at `position` in
    // the list of `from`; from is -1 for the start vertex.
    void vertexReached(int /*v*/, int /*from*/, std::size_t /*position*/) {}
    // The edge at `position` in the list of `from` leads to a marked vertex.
    void edgeToMarked(int /*from*/, std::size_t /*position*/) {}
    // Depth first: every edge of v was looked at, v leaves the stack.
    void vertexFinished(int /*v*/) {}
    // Breadth first: v was taken out of the queue, its edges are looked at
    // next.
    void vertexDequeued(int /*v*/) {}
};

template <typename Events = NoVisitEvents>
void depthFirst(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo,
                Events&& events = Events()) {
    struct Frame {
        int vertex;
        std::size_t next;  // position in the vertex's list to look at next
    };

    marked[v] = true;
    events.vertexReached(v, -1, 0);
    std::vector<Frame> stack{{v, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<Edge>& edges = G.adjacent(frame.vertex);
        if (frame.next == edges.size()) {
            events.vertexFinished(frame.vertex);
            stack.pop_back();
            continue;
        }
        const int from = frame.vertex;
        const std::size_t position = frame.next++;
        const int w = edges[position].other(from);
        if (marked[w]) {
            events.edgeToMarked(from, position);
            continue;
        }
        edgeTo[w] = from;
        marked[w] = true;
        events.vertexReached(w, from, position);
        stack.push_back({w, 0});
    }
}

template <typename Events = NoVisitEvents>
void breadthFirst(const EdgeWeightedGraph& G, int v, std::vector<bool>& marked, std::vector<int>& edgeTo,
                  Events&& events = Events()) {
    std::queue<int> queue;
    marked[v] = true;
    queue.push(v);
    events.vertexReached(v, -1, 0);
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop();
        events.vertexDequeued(u);
        const std::vector<Edge>& edges = G.adjacent(u);
        for (std::size_t position = 0; position < edges.size(); ++position) {
            const int w = edges[position].other(u);
            if (marked[w]) {
                events.edgeToMarked(u, position);
                continue;
            }
            edgeTo[w] = u;
            marked[w] = true;  // on enqueueing, so that no vertex is queued twice
            queue.push(w);
            events.vertexReached(w, u, position);
        }
    }
}

}  // namespace Graphsearch
