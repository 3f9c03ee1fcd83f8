/*
 * Tests a priority queue that keeps the smallest priority on top and can also find, remove and
 * re-rank entries by value. Fixed cases build one small queue and look at its full order by
 * draining it. A long random run then mirrors each operation in a map from value to priority, and
 * compares return values, tops and sizes.
 */
#include <algorithm>
#include <catch2/catch.hpp>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "PriorityQueue.h"

namespace {

using Queue = Utils::PriorityQueue<int>;
using Entry = Utils::CompareContainer<double, int>;

// Empties the queue it is given, so checks on its contents must come before this call.
std::vector<double> drainPriorities(Queue& queue) {
    std::vector<double> priorities;
    while (!queue.empty()) {
        priorities.push_back(queue.top().compareValue);
        queue.pop();
    }
    return priorities;
}

}  // namespace

TEST_CASE("Queue entries compare by priority alone") {
    const Entry a(5.0, 1);
    const Entry b(5.0, 2);
    const Entry low(4.0, 3);
    CHECK(a == b);
    CHECK_FALSE(a != b);
    CHECK(low < a);
    CHECK(a > low);
    CHECK(b > low);
    CHECK_FALSE(a > b);
    CHECK_FALSE(a < b);
    CHECK(a <= b);
    CHECK(a >= b);
    CHECK(low <= a);
    CHECK_FALSE(low >= a);
}

TEST_CASE("Lookups, removal and change on a small queue") {
    Queue queue;
    // On an empty queue each lookup reports false, and the failed change must not insert the
    // value.
    CHECK_FALSE(queue.contains(1));
    CHECK_FALSE(queue.remove(1));
    CHECK_FALSE(queue.change(1, 0.0));
    CHECK(queue.empty());

    // Catch2 runs the test case afresh for each section, so every section starts from these five
    // entries.
    for (const auto& [value, priority] : std::vector<std::pair<int, double>>{{1, 5}, {2, 3}, {3, 8}, {4, 1}, {5, 6}}) {
        queue.push(value, priority);
    }
    SECTION("change of an absent value leaves the queue as it was") {
        CHECK_FALSE(queue.change(9, 0.0));
        CHECK_FALSE(queue.contains(9));
        CHECK(drainPriorities(queue) == std::vector<double>{1, 3, 5, 6, 8});
    }
    SECTION("removal from the middle keeps the heap in order") {
        CHECK(queue.remove(1));
        CHECK_FALSE(queue.contains(1));
        CHECK(queue.size() == 4);
        CHECK(drainPriorities(queue) == std::vector<double>{1, 3, 6, 8});
    }
    SECTION("a change below the minimum reaches the top") {
        CHECK(queue.change(3, 0.5));
        CHECK(queue.top().value == 3);
        CHECK(queue.size() == 5);
        CHECK(drainPriorities(queue) == std::vector<double>{0.5, 1, 3, 5, 6});
    }
    SECTION("a change upwards moves the value back") {
        // Value 4 held the lowest priority, 1. Raised to 7, it leaves value 2 with priority 3 on
        // top.
        CHECK(queue.change(4, 7));
        CHECK(queue.pop_top() == 2);
        CHECK(drainPriorities(queue) == std::vector<double>{5, 6, 7, 8});
    }
    SECTION("a value pushed twice is held twice and removed once at a time") {
        // Value 2 is now held with priorities 3 and 9. Which of them goes first is not checked,
        // only that one stays.
        queue.push(2, 9);
        CHECK(queue.remove(2));
        CHECK(queue.contains(2));
        CHECK(queue.remove(2));
        CHECK_FALSE(queue.contains(2));
        CHECK(queue.size() == 4);
    }
}

TEST_CASE("The queue agrees with a simple reference under random operations") {
    // Each value queued at most once, as the shortest-path search uses it.
    std::mt19937 random(2026);
    for (int round = 0; round < 200; ++round) {
        Queue queue;
        std::map<int, double> reference;  // value -> priority
        for (int step = 0; step < 80; ++step) {
            const int value = std::uniform_int_distribution<int>(0, 9)(random);
            const double priority = std::uniform_int_distribution<int>(0, 20)(random);
            // Taken before the operation, this is also the result that remove, change and contains
            // must return.
            const bool held = reference.count(value) == 1;
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
                case 0:
                    // Skipped for a held value, because the queue would take a second copy while
                    // the map would overwrite its one.
                    if (!held) {
                        queue.push(value, priority);
                        reference[value] = priority;
                    }
                    break;
                case 1:
                    REQUIRE(queue.remove(value) == held);
                    reference.erase(value);
                    break;
                case 2:
                    REQUIRE(queue.change(value, priority) == held);
                    // Guarded, as the map's index operator would insert an absent value.
                    if (held) reference[value] = priority;
                    break;
                default:
                    REQUIRE(queue.contains(value) == held);
                    if (!queue.empty()) {
                        // Copied, since the entry is still needed after the pop.
                        const Entry top = queue.top();
                        queue.pop();
                        REQUIRE(reference.at(top.value) == top.compareValue);
                        // Priorities often tie among 21 values, so any entry with the lowest one
                        // is accepted.
                        for (const auto& entry : reference) REQUIRE(top.compareValue <= entry.second);
                        reference.erase(top.value);
                    }
            }
            REQUIRE(queue.size() == reference.size());
        }
    }
}
