// The keyed queue of PriorityQueue.h (Utils::PriorityQueue<int>) with the
// same entries in the same heap layout after every operation, so that
// vertices of equal key leave it in the same order, but cheaper per step:
// - keys and values in two arrays, so that the heap steps compare keys that
//   lie side by side and move 12 bytes instead of a padded 16-byte entry;
// - the heap steps are those of libstdc++'s std::push_heap, std::pop_heap and
//   std::make_heap, written out for these arrays (tests compare them with the
//   library's on arrays full of equal keys);
// - no contains: the caller keeps a flag per queued value.
// Keys must not be NaN (a search queues only distances that passed a strict
// > test, which NaN never does).
// change still costs what the keyed queue's does, time proportional to the
// queue's size (find, erase, rebuild of the whole heap): the rebuild decides
// the order among equal keys, so no cheaper repair of the heap will do.
#pragma once

#include <cstddef>
#include <vector>

class TieOrderQueue {
public:
    bool empty() const { return keys.empty(); }
    std::size_t size() const { return keys.size(); }
    int topValue() const { return values.front(); }

    void push(int value, double key) {
        keys.push_back(key);
        values.push_back(value);
        siftUp(keys.size() - 1, 0, key, value);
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
        if (!keys.empty()) adjust(0, keys.size(), key, value);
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
        const std::size_t length = keys.size();
        if (length < 2) return;
        for (std::size_t parent = (length - 2) / 2;; --parent) {
            adjust(parent, length, keys[parent], values[parent]);
            if (parent == 0) return;
        }
    }

private:
    // The queue's comparison, the entry's > (neither < nor ==), which is the
    // plain > for keys that are not NaN.
    static bool after(double a, double b) { return a > b; }

    void move(std::size_t to, std::size_t from) {
        keys[to] = keys[from];
        values[to] = values[from];
    }

    // libstdc++'s __push_heap: the hole rises while its parent comes after
    // the new entry.
    void siftUp(std::size_t hole, std::size_t top, double key, int value) {
        while (hole > top) {
            const std::size_t parent = (hole - 1) / 2;
            if (!after(keys[parent], key)) break;
            move(hole, parent);
            hole = parent;
        }
        keys[hole] = key;
        values[hole] = value;
    }

    // libstdc++'s __adjust_heap: the hole goes down to a leaf along the child
    // that does not come after the other (the right one on equal keys), then
    // the entry rises from there.
    void adjust(std::size_t hole, std::size_t length, double key, int value) {
        const std::size_t top = hole;
        std::size_t child = hole;
        while (child < (length - 1) / 2) {
            child = 2 * (child + 1);
            if (after(keys[child], keys[child - 1])) --child;
            move(hole, child);
            hole = child;
        }
        if ((length & 1) == 0 && child == (length - 2) / 2) {
            child = 2 * (child + 1) - 1;
            move(hole, child);
            hole = child;
        }
        siftUp(hole, top, key, value);
    }

    std::vector<double> keys;  // keys[i] and values[i] form the entry at heap index i
    std::vector<int> values;
};
