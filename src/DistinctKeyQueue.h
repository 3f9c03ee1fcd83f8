// A keyed min-queue of vertices with the place of each vertex in its heap,
// so that change costs log n instead of the keyed queue's rebuild, and an
// ordered count of its keys. Among equal keys only the keyed queue's heap
// layout (PriorityQueue.h, TieOrderQueue.h) decides which comes out first;
// as long as the k + 1 smallest keys are all different, the first k entries
// in pop order are the same in every queue of the same entries. So a search
// that never looks further than the first k entries (a pop looks at one, a
// queue line at 12) makes exactly the keyed queue's steps on this queue
// while tieAmongFirst(k + 1) stays false after every change. Keys must not
// be NaN. Time log n per operation.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

class DistinctKeyQueue {
public:
    bool empty() const { return keys.empty(); }
    std::size_t size() const { return keys.size(); }
    int topValue() const { return values.front(); }
    // Whether two of the k smallest queued entries have equal keys. Time k.
    bool tieAmongFirst(std::size_t k) const {
        std::size_t before = 0;  // entries of smaller keys, each key held once so far
        for (auto key = queued.begin(); key != queued.end() && before + 1 < k; ++key) {
            if (key->second > 1) return true;
            ++before;
        }
        return false;
    }

    void push(int value, double key) {
        if (static_cast<std::size_t>(value) >= place.size()) place.resize(static_cast<std::size_t>(value) + 1, none);
        keys.push_back(key);
        values.push_back(value);
        place[static_cast<std::size_t>(value)] = keys.size() - 1;
        count(key, +1);
        up(keys.size() - 1);
    }

    // Precondition: not empty.
    void pop() {
        count(keys.front(), -1);
        place[static_cast<std::size_t>(values.front())] = none;
        const std::size_t last = keys.size() - 1;
        if (last > 0) move(0, last);
        keys.pop_back();
        values.pop_back();
        if (!keys.empty()) down(0);
    }

    // Gives a queued value a new key; false when it is not queued.
    bool change(int value, double key) {
        const auto v = static_cast<std::size_t>(value);
        if (v >= place.size() || place[v] == none) return false;
        const std::size_t at = place[v];
        count(keys[at], -1);
        count(key, +1);
        keys[at] = key;
        up(at);
        down(place[v]);
        return true;
    }

    // The heap, for the first entries in pop order.
    const std::vector<double>& layoutKeys() const { return keys; }
    const std::vector<int>& layoutValues() const { return values; }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    void count(double key, int by) {
        int& n = queued[key];
        n += by;
        if (n == 0) queued.erase(key);
    }

    void move(std::size_t to, std::size_t from) {
        keys[to] = keys[from];
        values[to] = values[from];
        place[static_cast<std::size_t>(values[to])] = to;
    }

    void swap(std::size_t a, std::size_t b) {
        std::swap(keys[a], keys[b]);
        std::swap(values[a], values[b]);
        place[static_cast<std::size_t>(values[a])] = a;
        place[static_cast<std::size_t>(values[b])] = b;
    }

    void up(std::size_t at) {
        while (at > 0 && keys[(at - 1) / 2] > keys[at]) {
            swap(at, (at - 1) / 2);
            at = (at - 1) / 2;
        }
    }

    void down(std::size_t at) {
        for (;;) {
            std::size_t least = at;
            for (const std::size_t child : {2 * at + 1, 2 * at + 2}) {
                if (child < keys.size() && keys[child] < keys[least]) least = child;
            }
            if (least == at) return;
            swap(at, least);
            at = least;
        }
    }

    std::vector<double> keys;  // keys[i] and values[i] form the entry at heap index i
    std::vector<int> values;
    std::vector<std::size_t> place;  // place[v]: heap index of v's entry, none when not queued
    std::map<double, int> queued;    // how many queued entries hold each key (-0 and 0 are one key)
};
