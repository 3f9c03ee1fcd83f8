#include <algorithm>
#include <catch2/catch.hpp>
#include <cstddef>
#include <random>
#include <vector>

#include "DistinctKeyQueue.h"
#include "EdgeWeightedGraph.h"
#include "HeapPrefix.h"
#include "TieOrderQueue.h"

namespace {

// The queue's array, which std::priority_queue keeps to itself.
struct ExposedQueue : EdgePriorityQueue {
    using EdgePriorityQueue::c;
};

struct Keyed {
    double key;
    int value;
};

}  // namespace

TEST_CASE("The first entries of a heap in pop order equal a popped copy's, ties included", "[slow]") {
    std::mt19937 random(7);
    const std::vector<double> weights{0.0, 1.0, 1.0, 2.0, 2.0, 2.0, 3.0};
    HeapPrefix<Edge> edgePrefix;
    HeapPrefix<Keyed> keyedPrefix;
    for (int run = 0; run < 400; ++run) {
        ExposedQueue edges;
        TieOrderQueue keyed;
        int next = 0;
        const int operations = std::uniform_int_distribution<int>(0, 300)(random);
        for (int op = 0; op < operations; ++op) {
            const double w = weights[random() % weights.size()];
            const unsigned what = random() % 10;
            if (what < 6 || edges.empty()) {
                edges.push(Edge(next, next + 1, w));
                keyed.push(next, w);
                ++next;
            } else if (what < 8) {
                edges.pop();
                keyed.pop();
            } else {
                keyed.change(keyed.layoutValues()[random() % keyed.size()], w);
            }
            for (const std::size_t k : {std::size_t{1}, std::size_t{12}, edges.size() + 1}) {
                std::vector<Edge> fromPrefix;
                edgePrefix.firstOut(
                    edges.c.size(), [&](std::size_t i) { return edges.c[i]; },
                    [](const Edge& a, const Edge& b) { return a > b; }, k, fromPrefix);
                EdgePriorityQueue copy = edges;
                for (std::size_t j = 0; j < fromPrefix.size(); ++j, copy.pop()) {
                    INFO("run " << run << ", operation " << op << ", entry " << j);
                    REQUIRE(fromPrefix[j].either() == copy.top().either());
                    REQUIRE(fromPrefix[j].weight() == copy.top().weight());
                }
                REQUIRE(fromPrefix.size() == std::min(k, edges.size()));

                std::vector<Keyed> keyedOut;
                keyedPrefix.firstOut(
                    keyed.size(),
                    [&](std::size_t i) {
                        return Keyed{keyed.layoutKeys()[i], keyed.layoutValues()[i]};
                    },
                    [](const Keyed& a, const Keyed& b) { return a.key > b.key; }, k, keyedOut);
                TieOrderQueue keyedCopy = keyed;
                for (std::size_t j = 0; j < keyedOut.size(); ++j, keyedCopy.pop()) {
                    INFO("run " << run << ", operation " << op << ", keyed entry " << j);
                    REQUIRE(keyedOut[j].value == keyedCopy.topValue());
                    REQUIRE(keyedOut[j].key == keyedCopy.layoutKeys()[0]);
                }
                REQUIRE(keyedOut.size() == std::min(k, keyed.size()));
            }
        }
    }
}

TEST_CASE("A tie among the first k entries: two of the k smallest keys equal, counted in entries") {
    struct Case {
        std::vector<double> keys;
        std::size_t k;
        bool tied;
    };
    const std::vector<double> distinct12 = {12, 1, 11, 2, 10, 3, 9, 4, 8, 5, 7, 6};
    auto with = [&distinct12](std::vector<double> more) {
        std::vector<double> keys = distinct12;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const Case cases[] = {
        {with({13, 13}), 13, false},                           // 14 entries: the tie is between the 13th and the 14th
        {with({13, 13}), 14, true},  {with({12}), 12, false},  // 13 entries: the 12th and the 13th tie
        {with({12}), 13, true},      {{0, 0}, 1, false},      {{0, 0}, 2, true}, {{5}, 13, false}, {{}, 13, false},
        {{3, 1, 3, 1}, 2, true},
    };
    for (const Case& c : cases) {
        INFO(c.keys.size() << " entries, k " << c.k);
        DistinctKeyQueue queue;
        for (std::size_t v = 0; v < c.keys.size(); ++v) queue.push(static_cast<int>(v), c.keys[v]);
        CHECK(queue.tieAmongFirst(c.k) == c.tied);
    }
    // A re-keying that makes the tie, and one that ends it.
    DistinctKeyQueue queue;
    for (int v = 0; v < 14; ++v) queue.push(v, v);
    CHECK_FALSE(queue.tieAmongFirst(14));
    REQUIRE(queue.change(13, 12));
    CHECK_FALSE(queue.tieAmongFirst(13));
    CHECK(queue.tieAmongFirst(14));
    REQUIRE(queue.change(13, 0.5));
    CHECK_FALSE(queue.tieAmongFirst(14));
}

TEST_CASE("The queue that re-keys in log time hands out what the keyed queue does while its first keys differ") {
    std::mt19937 random(11);
    for (int run = 0; run < 600; ++run) {
        // Keys from a wide range rarely meet; from a few values, often.
        const int range = run % 2 == 0 ? 1000000 : 6;
        std::uniform_int_distribution<int> key(0, range);
        DistinctKeyQueue fast;
        TieOrderQueue keyed;
        std::vector<bool> queued(40, false);
        bool everTied = false;  // two of the 13 smallest keys were equal
        for (int op = 0; op < 200; ++op) {
            const int v = static_cast<int>(random() % queued.size());
            const double k = key(random);
            const unsigned what = random() % 3;
            if (what == 0 && !fast.empty()) {
                INFO("run " << run << ", operation " << op);
                REQUIRE(fast.topValue() == keyed.topValue());
                queued[static_cast<std::size_t>(fast.topValue())] = false;
                fast.pop();
                keyed.pop();
            } else if (queued[static_cast<std::size_t>(v)]) {
                REQUIRE(fast.change(v, k));
                REQUIRE(keyed.change(v, k));
            } else {
                fast.push(v, k);
                keyed.push(v, k);
                queued[static_cast<std::size_t>(v)] = true;
            }
            std::vector<double> keys = keyed.layoutKeys();
            std::sort(keys.begin(), keys.end());
            keys.resize(std::min<std::size_t>(keys.size(), 13));
            const bool tied = std::adjacent_find(keys.begin(), keys.end()) != keys.end();
            REQUIRE(fast.tieAmongFirst(13) == tied);
            REQUIRE(fast.size() == keyed.size());
            everTied = everTied || tied;
            if (everTied) break;  // from here on the keyed queue's layout decides
        }
    }
}
