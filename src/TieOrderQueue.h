// The keyed queue of PriorityQueue.h (Utils::PriorityQueue<int>) with the
// same entries in the same heap layout after every operation, so that
// vertices of equal key leave it in the same order, but cheaper per step:
// - keys and values in two arrays, so that the heap steps compare keys that
//   lie side by side and move 12 bytes instead of a padded 16-byte entry;
// - the heap steps are those of libstdc++'s std::push_heap, std::pop_heap and
//   std::make_heap (HeapSteps.h) on these arrays;
// - no contains: the caller keeps a flag per queued value.
// Keys must not be NaN (a search queues only distances that passed a strict
// > test, which NaN never does).
// change still costs what the keyed queue's does, time proportional to the
// queue's size (find, erase, rebuild of the whole heap): the rebuild decides
// the order among equal keys, so no cheaper repair of the heap will do.
#pragma once

#include <cstddef>
#include <vector>

#include "HeapSteps.h"

class TieOrderQueue {
public:
    bool empty() const { return keys.empty(); }
    std::size_t size() const { return keys.size(); }
    int topValue() const { return values.front(); }

    void push(int value, double key) {
        keys.push_back(key);
        values.push_back(value);
        Slots slots{*this};
        HeapSteps::rise(slots, keys.size() - 1, 0, Entry{key, value});
    }

    // Precondition: not empty.
    void pop() {
        const std::size_t last = keys.size() - 1;
        const double key = keys[last];
        const int value = values[last];
        keys[last] = keys[0];
        values[last] = values[0];
        keys.pop_back();
        values.pop_back();
        Slots slots{*this};
        if (!keys.empty()) HeapSteps::adjust(slots, 0, keys.size(), Entry{key, value});
    }

    // Re-keys the first entry holding value, as remove and push do; false
    // when no entry holds it.
    bool change(int value, double key) {
        std::size_t at = 0;
        while (at < values.size() && values[at] != value) ++at;
        if (at == values.size()) return false;
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
        rebuild();
        push(value, key);
        return true;
    }

    // The heap layout, for the tests that hold it against the keyed queue's.
    const std::vector<double>& layoutKeys() const { return keys; }
    const std::vector<int>& layoutValues() const { return values; }

    // std::make_heap's steps over the arrays.
    void rebuild() {
        Slots slots{*this};
        HeapSteps::make(slots, keys.size());
    }

private:
    // The heap's slots over the two arrays; the queue's comparison is the
    // entry's > (neither < nor ==), which is the plain > for keys that are
    // not NaN.
    struct Entry {
        double key;
        int value;
    };
    struct Slots {
        TieOrderQueue& queue;
        bool after(std::size_t i, std::size_t j) const { return queue.keys[i] > queue.keys[j]; }
        bool afterEntry(std::size_t i, const Entry& e) const { return queue.keys[i] > e.key; }
        void move(std::size_t to, std::size_t from) {
            queue.keys[to] = queue.keys[from];
            queue.values[to] = queue.values[from];
        }
        void put(std::size_t i, const Entry& e) {
            queue.keys[i] = e.key;
            queue.values[i] = e.value;
        }
        Entry take(std::size_t i) const { return {queue.keys[i], queue.values[i]}; }
    };

    std::vector<double> keys;  // keys[i] and values[i] form the entry at heap index i
    std::vector<int> values;
};
