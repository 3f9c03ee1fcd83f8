// HeapSteps.h against libstdc++'s own heap, which it stands in for on other
// libraries: the same array after every step, on entries of few distinct
// keys that know their place in the sequence, so that any other tie order
// shows. Built with libstdc++ only, where both exist.
#include <algorithm>
#include <catch2/catch.hpp>
#include <cstddef>
#include <functional>
#include <queue>
#include <random>
#include <vector>

#include "HeapSteps.h"

namespace {

// The id comes from a running counter and the orderings ignore it, so items that tie on key can
// still be told apart.
struct Item {
    int key;
    int id;
};
// Compares both fields, unlike the orderings below, so a top or popped item with the right key but
// the wrong id fails.
bool operator==(const Item& a, const Item& b) { return a.key == b.key && a.id == b.id; }
// Comparisons look at the key alone, as the queues' entries do.
struct KeyAfter {
    // Used as a heap's less-than, this puts the smallest key at the front.
    bool operator()(const Item& a, const Item& b) const { return a.key > b.key; }
};
struct KeyBefore {
    // The mirror case: the largest key comes to the front.
    bool operator()(const Item& a, const Item& b) const { return a.key < b.key; }
};

// Ids are unique within a run and stay with their key, so equal id lists mean the same items at
// the same positions.
std::vector<int> ids(const std::vector<Item>& items) {
    std::vector<int> out;
    for (const Item& item : items) out.push_back(item.id);
    return out;
}

// std::priority_queue keeps its container in the protected member c. The using-declaration makes
// it public here, so the tests can compare whole arrays and not just the tops.
template <typename Queue>
struct Exposed : Queue {
    using Queue::Queue;
    using Queue::c;
};

}  // namespace

TEMPLATE_TEST_CASE("The heap steps leave every array as libstdc++'s push_heap, pop_heap and make_heap do", "",
                   KeyAfter, KeyBefore) {
    std::mt19937 random(2024);
    for (int run = 0; run < 1000; ++run) {
        // Cycles through 1 to 5 distinct keys. With one key, as in runs 0, 5 and 10, every
        // comparison is a tie and the order rests on the algorithm's moves alone.
        const int distinct = 1 + run % 5;
        std::uniform_int_distribution<int> key(0, distinct - 1);
        std::vector<Item> ours;
        int next = 0;
        // An arbitrary array first, made a heap by both.
        for (int n = static_cast<int>(random() % 64); n > 0; --n) ours.push_back({key(random), next++});
        std::vector<Item> theirs = ours;
        HeapSteps::makeHeap(ours.begin(), ours.end(), TestType());
        std::make_heap(theirs.begin(), theirs.end(), TestType());
        INFO("run " << run);
        REQUIRE(ids(ours) == ids(theirs));
        for (int op = 0; op < 120; ++op) {
            // Values 0 to 3 push, 4 to 6 pop and 7 removes from the middle. An empty array pushes
            // whatever was drawn, since the other branches need an item.
            const unsigned what = random() % 8;
            INFO("operation " << op << " (" << what << ")");
            if (what < 4 || ours.empty()) {
                const Item item{key(random), next++};
                // The heap step expects the new item already at the back, behind a range that is a
                // heap.
                ours.push_back(item);
                theirs.push_back(item);
                HeapSteps::pushHeap(ours.begin(), ours.end(), TestType());
                std::push_heap(theirs.begin(), theirs.end(), TestType());
            } else if (what < 7) {
                // Popping only moves the top to the back, so the two backs are compared before
                // they are dropped.
                HeapSteps::popHeap(ours.begin(), ours.end(), TestType());
                std::pop_heap(theirs.begin(), theirs.end(), TestType());
                REQUIRE(ours.back() == theirs.back());
                ours.pop_back();
                theirs.pop_back();
            } else {
                // The keyed queue's remove: one entry out, the rest rebuilt.
                const std::size_t at = random() % ours.size();
                ours.erase(ours.begin() + static_cast<std::ptrdiff_t>(at));
                theirs.erase(theirs.begin() + static_cast<std::ptrdiff_t>(at));
                HeapSteps::makeHeap(ours.begin(), ours.end(), TestType());
                std::make_heap(theirs.begin(), theirs.end(), TestType());
            }
            REQUIRE(ids(ours) == ids(theirs));
        }
    }
}

TEST_CASE("The stand-in queue holds std::priority_queue's array through its constructors, push, emplace and pop") {
    using Ours = Exposed<HeapSteps::Queue<Item, std::vector<Item>, KeyAfter>>;
    using Theirs = Exposed<std::priority_queue<Item, std::vector<Item>, KeyAfter>>;
    std::mt19937 random(7);
    for (int run = 0; run < 1000; ++run) {
        std::vector<Item> start;
        for (int n = static_cast<int>(random() % 40); n > 0; --n)
            start.push_back({static_cast<int>(random() % 3), static_cast<int>(start.size())});
        // Odd runs build from an iterator range, even runs from a comparison and a vector.
        Ours ours = run % 2 ? Ours(start.begin(), start.end()) : Ours(KeyAfter(), start);
        Theirs theirs = run % 2 ? Theirs(start.begin(), start.end()) : Theirs(KeyAfter(), start);
        int next = static_cast<int>(start.size());
        INFO("run " << run);
        for (int op = 0; op < 80; ++op) {
            // Checked at the head of the loop, so the constructors' arrays are compared before any
            // operation.
            REQUIRE(ids(ours.c) == ids(theirs.c));
            REQUIRE(ours.size() == theirs.size());
            const unsigned what = random() % 3;
            if (what == 0 || ours.empty()) {
                const Item item{static_cast<int>(random() % 3), next++};
                ours.push(item);
                theirs.push(item);
            } else if (what == 1) {
                const int k = static_cast<int>(random() % 3);
                // The counter advances only in the second call, so both queues receive the same
                // id.
                ours.emplace(Item{k, next});
                theirs.emplace(Item{k, next++});
            } else {
                REQUIRE(ours.top() == theirs.top());
                ours.pop();
                theirs.pop();
            }
        }
    }
}
