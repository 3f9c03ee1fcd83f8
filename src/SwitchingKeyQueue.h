// The keyed queue of a traced shortest-path search, in one pass whether or
// not equal keys ever show. While the 13 smallest queued keys are all
// different (a queue line shows 12 entries and whether a 13th follows, a
// pop takes the first), every queue of the same entries shows the same, and
// DistinctKeyQueue re-keys in log time. At the first operation after which
// it finds two of them equal (tieAmongFirst), the order among equal keys
// may start to matter, and only the keyed queue's heap layout gives it: the
// queue then becomes a TieOrderQueue built by replaying every operation so
// far, and stays one.
// So the search never runs twice, and a tie-free one pays log n per
// operation plus a record of the operations (16 bytes each); a tied one
// pays the replay once, what a TieOrderQueue from the start would have
// cost. Keys must not be NaN.
#pragma once

#include <cstddef>
#include <vector>

#include "DistinctKeyQueue.h"
#include "TieOrderQueue.h"

class SwitchingKeyQueue {
public:
    // The entries that must differ in key: those a queue line shows, and
    // the one that tells whether more follow.
    static constexpr std::size_t watched = 13;

    bool empty() const { return size() == 0; }
    std::size_t size() const { return tied ? keyed.size() : fast.size(); }
    int topValue() const { return tied ? keyed.topValue() : fast.topValue(); }
    // Whether the keyed queue's layout has taken over.
    bool layoutMatters() const { return tied; }

    void push(int value, double key) {
        if (tied) {
            keyed.push(value, key);
            return;
        }
        fast.push(value, key);
        record(Operation::push, value, key);
    }

    // Precondition: not empty.
    void pop() {
        if (tied) {
            keyed.pop();
            return;
        }
        fast.pop();
        record(Operation::pop, 0, 0.0);
    }

    bool change(int value, double key) {
        if (tied) return keyed.change(value, key);
        if (!fast.change(value, key)) return false;
        record(Operation::change, value, key);
        return true;
    }

    // The heap of the queue in use, for the first entries in pop order.
    const std::vector<double>& layoutKeys() const { return tied ? keyed.layoutKeys() : fast.layoutKeys(); }
    const std::vector<int>& layoutValues() const { return tied ? keyed.layoutValues() : fast.layoutValues(); }

private:
    struct Operation {
        enum Kind : char { push, pop, change };
        Kind kind;
        int value;
        double key;
    };

    void record(Operation::Kind kind, int value, double key) {
        operations.push_back({kind, value, key});
        if (fast.tieAmongFirst(watched)) switchToLayout();
    }

    void switchToLayout() {
        for (const Operation& op : operations) {
            switch (op.kind) {
                case Operation::push: keyed.push(op.value, op.key); break;
                case Operation::pop: keyed.pop(); break;
                case Operation::change: keyed.change(op.value, op.key); break;
            }
        }
        tied = true;
        operations = {};
        fast = DistinctKeyQueue();
    }

    bool tied = false;
    DistinctKeyQueue fast;  // while no tie showed
    std::vector<Operation> operations;
    TieOrderQueue keyed;  // from the first tie on
};

// As ShortestPaths' other queues, for its searches.
inline int topValue(const SwitchingKeyQueue& pq) { return pq.topValue(); }
