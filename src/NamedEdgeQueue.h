// The spanning trees' edge queue with each edge's name, as Prim's and
// Kruskal's recorders follow it.
#pragma once

#include <cstddef>
#include <vector>

#include "EdgeWeightedGraph.h"
#include "HeapPrefix.h"

// The spanning trees' edge queue as the recorders follow it: the same heap
// steps on the same weights as EdgePriorityQueue, so each entry of the copy
// sits where the queue holds the same edge, and the copy knows which of
// several equal edges the queue hands out.
class NamedEdgeQueue {
public:
    void push(const Edge& e, int name);
    // The name of the edge the queue hands out next. Precondition: not empty.
    int pop();
    // The names of the other queued edges as light as the next one.
    std::vector<int> tiesOfTop() const;
    std::size_t size() const { return heap.size(); }
    // The first k edges in the order the queue hands them out, without
    // taking them out: time k log E after a push (HeapPrefix.h), log E
    // after a pop, which only moves the order on by one. Kruskal's queue
    // only pops once it is full, Prim's pops more often than it joins.
    void firstOut(std::size_t k, std::vector<Edge>& edges);
    // The same with their names.
    void firstOut(std::size_t k, std::vector<Edge>& edges, std::vector<int>& names);

private:
    struct Entry {
        Edge edge;
        int name;
    };
    std::vector<Entry> entries;  // every edge ever queued, in the order of pushes
    // The heap holds weights and the places of their entries, which compare
    // as the edges do, copy in less time, and stay put when a pop moves the
    // heap's entries.
    struct Place {
        double weight;
        std::size_t at;  // index in entries
    };
    std::vector<Place> heap;
    HeapPrefix<Place, std::size_t> prefix;  // keeps the entries of the places it played
};
