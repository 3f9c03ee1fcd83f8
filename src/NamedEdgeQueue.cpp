#include "NamedEdgeQueue.h"

#include <algorithm>

void NamedEdgeQueue::push(const Edge& e, int name) {
    heap.push_back({e, name});
    std::push_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return a.edge > b.edge; });
}

int NamedEdgeQueue::pop() {
    std::pop_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return a.edge > b.edge; });
    const int name = heap.back().name;
    heap.pop_back();
    return name;
}

void NamedEdgeQueue::firstOut(std::size_t k, std::vector<Edge>& edges) {
    shown.clear();
    prefix.firstOut(
        heap.size(),
        [this](std::size_t i) {
            return Place{heap[i].edge.weight(), i};
        },
        [](const Place& a, const Place& b) { return a.weight > b.weight; }, k, shown);
    edges.clear();
    for (const Place& place : shown) edges.push_back(heap[place.at].edge);
}

std::vector<int> NamedEdgeQueue::tiesOfTop() const {
    std::vector<int> ties;
    for (std::size_t k = 1; k < heap.size(); ++k) {
        if (!(heap[k].edge > heap.front().edge)) ties.push_back(heap[k].name);
    }
    std::sort(ties.begin(), ties.end());
    return ties;
}
