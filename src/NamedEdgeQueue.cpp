/*
 * Follows an edge queue with a heap of weights and indices into a list that only grows, so that a
 * popped weight leads back to its edge and name. push and pop also notify `prefix`, which firstOut
 * relies on for the order of the next edges.
 */
#include "NamedEdgeQueue.h"

#include <algorithm>
#include <deque>

#include "HeapSteps.h"

namespace {

// EdgePriorityQueue's comparison: std::greater on edges, which compare by
// their weights.
struct After {
    template <typename Place>
    bool operator()(const Place& a, const Place& b) const {
        // Puts the lightest edge in front. Equal weights compare as neither after the other, so
        // the heap steps alone decide between them.
        return a.weight > b.weight;
    }
};

}  // namespace

void NamedEdgeQueue::push(const Edge& e, int name) {
    // The index is taken before the entry is appended, so it is the place the entry is about to
    // get.
    heap.push_back({e.weight(), entries.size()});
    entries.push_back({e, name});
    heapPush(heap.begin(), heap.end(), After());
    prefix.forget();
}

int NamedEdgeQueue::pop() {
    heapPop(heap.begin(), heap.end(), After());
    // heapPop has moved the top to the back, where its name must be read before pop_back removes
    // it.
    const int name = entries[heap.back().at].name;
    heap.pop_back();
    prefix.popped();
    return name;
}

void NamedEdgeQueue::firstOut(std::size_t k, std::vector<Edge>& edges) {
    const std::deque<Edge>& first = prefix.follow(
        heap.size(), [this](std::size_t i) { return heap[i]; }, After(), k,
        [this](const Place& place) { return entries[place.at].edge; });
    edges.assign(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(std::min(k, first.size())));
}

std::vector<int> NamedEdgeQueue::tiesOfTop() const {
    std::vector<int> ties;
    for (std::size_t k = 1; k < heap.size(); ++k) {
        // Nothing in the heap is lighter than the front, so "not after it" means equally light:
        // weights 2, 2, 5 yield just the second edge's name.
        if (!After()(heap[k], heap.front())) ties.push_back(entries[heap[k].at].name);
    }
    std::sort(ties.begin(), ties.end());
    return ties;
}
