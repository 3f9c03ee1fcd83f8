/*
 * Checks that the first entries of a heap can be shown in pop order without popping it, and that
 * the faster queues agree with the plain ones. Random operations are played on two structures side
 * by side, and after each the results are compared with a popped copy or with TieOrderQueue as the
 * reference. Equal keys are the hard part: their pop order depends on how the heap's array is laid
 * out, so the tests either compare identities or track when the first tie appears. The generators
 * have fixed seeds, so a failing run and operation number can be repeated with the same library.
 */
#include <algorithm>
#include <catch2/catch.hpp>
#include <cstddef>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "DistinctKeyQueue.h"
#include "EdgeWeightedGraph.h"
#include "HeapPrefix.h"
#include "HeapSteps.h"
#include "SwitchingKeyQueue.h"
#include "TieOrderQueue.h"

namespace {

// The queue's array, which std::priority_queue keeps to itself.
struct ExposedQueue : EdgePriorityQueue {
    using EdgePriorityQueue::c;
};

// One slot of a keyed queue, joined from its two parallel layout arrays. The value tells apart
// entries whose keys are equal.
struct Keyed {
    double key;
    int value;
};

}  // namespace

TEST_CASE("The first entries of a heap in pop order equal a popped copy's, ties included", "[slow]") {
    std::mt19937 random(7);
    // Only four different weights, so nearly every heap of some size holds ties. Listing a weight
    // more often makes it likelier: 2.0 is drawn in three of seven cases.
    const std::vector<double> weights{0.0, 1.0, 1.0, 2.0, 2.0, 2.0, 3.0};
    // Both helpers serve all runs and every k, so anything they kept from an earlier, larger heap
    // would spoil a later comparison.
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
            // An empty queue always gets a push: there is nothing to pop, and the re-keying branch
            // would take a remainder by a size of zero.
            if (what < 6 || edges.empty()) {
                // The first end counts up and so serves as the edge's identity, which the weight
                // cannot do among ties.
                edges.push(Edge(next, next + 1, w));
                keyed.push(next, w);
                ++next;
            } else if (what < 8) {
                edges.pop();
                keyed.pop();
            } else {
                // Only the keyed queue can change a key, so from here its contents may differ from
                // the edge queue's. The sizes stay equal, and each queue is compared only with a
                // copy of itself.
                keyed.change(keyed.layoutValues()[random() % keyed.size()], w);
            }
            // One entry, a usual length, and one more than the heap holds, where the result has to
            // stop at the heap's size.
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
                // The loop above runs only as far as the prefix goes, so a prefix that ended too
                // early would pass without this check.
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
                    // Slot 0 is the root of the heap and thus holds the key belonging to
                    // topValue().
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
    // The keys 1 to 12 in mixed order, so the smallest ones are not simply those pushed first. An
    // added 12 ties the 12th and 13th entries; two added 13s tie the 13th and 14th.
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
    // Values 12 and 13 now share the key 12 and are the last two of 14 entries. Looking at 13
    // entries sees one of them, looking at 14 sees both.
    REQUIRE(queue.change(13, 12));
    CHECK_FALSE(queue.tieAmongFirst(13));
    CHECK(queue.tieAmongFirst(14));
    // The key 0.5 falls between 0 and 1 and meets no other, so the tie must be gone: the answer
    // has to follow the present keys, not remember an earlier tie.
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
        // Records which of the 40 values are queued, since a queued value must be re-keyed and any
        // other pushed.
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
            // The expected answer is worked out the slow way: sort a copy of all keys, keep the 13
            // smallest, and look for equal neighbours.
            std::vector<double> keys = keyed.layoutKeys();
            std::sort(keys.begin(), keys.end());
            keys.resize(std::min<std::size_t>(keys.size(), 13));
            const bool tied = std::adjacent_find(keys.begin(), keys.end()) != keys.end();
            REQUIRE(fast.tieAmongFirst(13) == tied);
            REQUIRE(fast.size() == keyed.size());
            everTied = everTied || tied;
            // The tie answer is still checked for the operation that made the tie. After it the
            // two queues may rightly hand out different values of equal key, so comparing their
            // tops would prove nothing.
            if (everTied) break;  // from here on the keyed queue's layout decides
        }
    }
}

namespace {

// A heap as std::priority_queue keeps it, of entries that know who they
// are (not where they sit), and the order a popped copy gives.
struct Item {
    double key;
    int id;
};
// The standard heap order puts the entry that comes after no other at the front, so "greater key
// comes later" gives the smallest key first. Equal keys are after neither way, which leaves their
// order to the layout.
bool itemAfter(const Item& a, const Item& b) { return a.key > b.key; }

// Works on its own copy of the heap. The front's id is noted, heapPop moves that item to the back,
// and the loop's step then drops it, so min(k, size) ids come out.
std::vector<int> poppedOrder(std::vector<Item> heap, std::size_t k) {
    std::vector<int> ids;
    for (; !heap.empty() && ids.size() < k; heap.pop_back()) {
        ids.push_back(heap.front().id);
        heapPop(heap.begin(), heap.end(), itemAfter);
    }
    return ids;
}

}  // namespace

TEST_CASE("Followed through its pops, a heap's first entries are a popped copy's, at one played pop per pop") {
    std::mt19937 random(13);
    const std::vector<double> keys{0.0, 1.0, 1.0, 2.0, 2.0, 2.0, 3.0};
    for (int run = 0; run < 300; ++run) {
        std::vector<Item> heap;
        HeapPrefix<Item, int> prefix;  // keeps the ids of the items it played
        int next = 0;
        // Long runs of pops, as Kruskal's queue makes them and Prim's
        // between the joins, with pushes and looks for other k between.
        const unsigned pushShare = run % 3 == 0 ? 0 : 3;
        for (int n = std::uniform_int_distribution<int>(0, 200)(random); n > 0; --n) {
            heap.push_back({keys[random() % keys.size()], next++});
            heapPush(heap.begin(), heap.end(), itemAfter);
        }
        // Every fifth run draws a k from 1 to 20; the others use 12. It stays the same within a
        // run.
        const std::size_t k = run % 5 == 0 ? 1 + random() % 20 : 12;
        for (int op = 0; op < 300; ++op) {
            const unsigned what = random() % 10;
            if (what < pushShare || heap.empty()) {
                heap.push_back({keys[random() % keys.size()], next++});
                heapPush(heap.begin(), heap.end(), itemAfter);
                // A push can put a new item among those already played, so what the prefix has
                // kept no longer holds and must be dropped before the next look.
                prefix.forget();
            } else {
                heapPop(heap.begin(), heap.end(), itemAfter);
                heap.pop_back();
                // Reported once for each pop, after the item has left the heap, so that the prefix
                // can move on by one entry instead of starting again.
                prefix.popped();
            }
            // One draw in ten goes without a look, so the next follow may have several pops to
            // catch up with.
            if (what == 9) continue;  // not looked at after every change
            const std::deque<int>& first = prefix.follow(
                heap.size(), [&](std::size_t i) { return heap[i]; }, itemAfter, k,
                [](const Item& item) { return item.id; });
            // The deque may hold more or fewer than k ids, so the copy takes the smaller of the
            // two lengths.
            const std::vector<int> ids(first.begin(), first.begin() + std::min<std::ptrdiff_t>(k, first.size()));
            INFO("run " << run << ", operation " << op);
            REQUIRE(ids == poppedOrder(heap, k));
        }
    }
    // The cost: a queue popped empty and looked at after every pop. Played
    // anew each time, a look costs k pops; followed, one.
    std::vector<Item> full;
    for (int id = 0; id < 4000; ++id) full.push_back({keys[random() % keys.size()], id});
    heapMake(full.begin(), full.end(), itemAfter);
    long long comparisons[2] = {0, 0};
    for (const bool follow : {false, true}) {
        std::vector<Item> heap = full;
        HeapPrefix<Item> prefix;
        long long& count = comparisons[follow ? 1 : 0];
        // Only the comparisons made by the prefix are counted. The heap's own pops use itemAfter
        // directly, so they do not blur the figures.
        const auto counted = [&count](const Item& a, const Item& b) {
            ++count;
            return itemAfter(a, b);
        };
        const auto read = [&heap](std::size_t i) { return heap[i]; };
        while (!heap.empty()) {
            heapPop(heap.begin(), heap.end(), itemAfter);
            heap.pop_back();
            prefix.popped();
            std::vector<Item> out;
            if (follow) {
                prefix.follow(heap.size(), read, counted, 12, [](const Item& item) { return item; });
            } else {
                prefix.firstOut(heap.size(), read, counted, 12, out);
            }
        }
    }
    INFO("comparisons played anew " << comparisons[0] << ", followed " << comparisons[1]);
    // At twelve pops a look against one, the gap should be near twelvefold; the check asks for
    // more than eightfold, which leaves room for the first look and for pops of differing cost.
    CHECK(comparisons[1] * 8 < comparisons[0]);
}

TEST_CASE("The switching queue hands out and shows what the keyed queue does, before and after its first tie",
          "[slow]") {
    std::mt19937 random(17);
    HeapPrefix<Keyed> prefix;
    // Turns a queue's layout into its first 12 entries in pop order. Before the switch the two
    // layouts may differ while this order agrees. Pairs are returned because they can be compared
    // with ==, which Keyed does not offer.
    const auto firstOut = [&prefix](const std::vector<double>& keys, const std::vector<int>& values) {
        std::vector<Keyed> first;
        prefix.firstOut(
            keys.size(),
            [&](std::size_t i) {
                return Keyed{keys[i], values[i]};
            },
            [](const Keyed& a, const Keyed& b) { return a.key > b.key; }, 12, first);
        std::vector<std::pair<double, int>> entries;
        for (const Keyed& k : first) entries.emplace_back(k.key, k.value);
        return entries;
    };
    int switched = 0;
    for (int run = 0; run < 600; ++run) {
        // Keys from a wide range, then (from a random operation on, or
        // never) from a few values, so that the first tie comes late, or
        // from a few hundred, so that it may come first among entries 12 to
        // 14, where only a line's end or its count looks.
        const int narrowFrom = std::uniform_int_distribution<int>(0, run % 4 == 0 ? 1000 : 300)(random);
        const unsigned narrow = run % 2 == 0 ? 5 : 300;
        SwitchingKeyQueue queue;
        TieOrderQueue keyed;
        std::vector<bool> queued(60, false);
        for (int op = 0; op < 300; ++op) {
            const int v = static_cast<int>(random() % queued.size());
            const double k = op < narrowFrom ? random() % 1000000 : random() % narrow;
            const unsigned what = random() % 3;
            INFO("run " << run << ", operation " << op);
            if (what == 0 && !keyed.empty()) {
                REQUIRE(queue.topValue() == keyed.topValue());
                queued[static_cast<std::size_t>(keyed.topValue())] = false;
                queue.pop();
                keyed.pop();
            } else if (queued[static_cast<std::size_t>(v)]) {
                REQUIRE(queue.change(v, k));
                REQUIRE(keyed.change(v, k));
            } else {
                queue.push(v, k);
                keyed.push(v, k);
                queued[static_cast<std::size_t>(v)] = true;
            }
            REQUIRE(queue.size() == keyed.size());
            REQUIRE(queue.empty() == keyed.empty());
            // An empty queue has no top to compare, which is why the emptiness of both is checked
            // first.
            if (!keyed.empty()) REQUIRE(queue.topValue() == keyed.topValue());
            REQUIRE(firstOut(queue.layoutKeys(), queue.layoutValues()) ==
                    firstOut(keyed.layoutKeys(), keyed.layoutValues()));
            // Switched no later than the first tie among the 13 smallest.
            std::vector<double> keys = keyed.layoutKeys();
            std::sort(keys.begin(), keys.end());
            // Thirteen is one more than the 12 entries shown: if the 12th and 13th keys are equal,
            // the layout decides which of the two is shown last.
            keys.resize(std::min<std::size_t>(keys.size(), 13));
            // This holds in one direction only. The queue may switch before such a tie, but once
            // one exists it must have switched, and layoutMatters() has to say so.
            if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) REQUIRE(queue.layoutMatters());
            if (queue.layoutMatters()) {
                // From the switch on the layout is the keyed queue's own.
                REQUIRE(queue.layoutKeys() == keyed.layoutKeys());
                REQUIRE(queue.layoutValues() == keyed.layoutValues());
            }
        }
        if (queue.layoutMatters()) ++switched;
    }
    // Both kinds of run were made, and the switch came at every stage.
    CHECK(switched > 100);
    // Fewer than 550 of the 600 runs may switch, so at least 51 end without it and the state
    // before the switch is tested over whole runs too.
    CHECK(switched < 550);
}
