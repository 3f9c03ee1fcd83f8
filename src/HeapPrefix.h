// The first k entries of a binary heap in the order its pops would hand
// them out, equal keys included, without copying the heap: the k pops are
// played on the heap array through an overlay that holds only the places
// they write. The steps are those of libstdc++'s std::pop_heap (the hole
// goes down along the child that does not come after the other, the right
// one on a tie, then the former last entry rises), which std::priority_queue
// and TieOrderQueue both take, so the order is theirs exactly. Time
// k log n; the overlay keeps its room between calls, at most the largest
// heap it was asked about.
#pragma once

#include <cstddef>
#include <vector>

template <typename Entry>
class HeapPrefix {
public:
    // Appends to `out` the first k entries of the heap of n entries that
    // `read(i)` gives by heap index; after(a, b) is the heap's comparison,
    // true when b leaves the heap before a.
    template <typename Read, typename After>
    void firstOut(std::size_t n, const Read& read, const After& after, std::size_t k, std::vector<Entry>& out) {
        if (n == 0 || k == 0) return;
        if (slots.size() < n) slots.resize(n, Slot{read(0), 0});
        if (++generation == 0) {  // the stamps wrapped round: forget every old one
            for (Slot& slot : slots) slot.stamp = 0;
            generation = 1;
        }
        const auto at = [&](std::size_t i) { return slots[i].stamp == generation ? slots[i].entry : read(i); };
        const auto put = [&](std::size_t i, const Entry& e) { slots[i] = Slot{e, generation}; };
        for (std::size_t length = n; length > 0 && k > 0; --length, --k) {
            const Entry top = at(0);
            out.push_back(top);
            if (length == 1) break;
            // std::pop_heap: the last entry fills a hole that starts at the
            // top and ends at a leaf, then rises from there.
            const Entry last = at(length - 1);
            const std::size_t size = length - 1;
            std::size_t hole = 0;
            std::size_t child = 0;
            while (child < (size - 1) / 2) {
                child = 2 * (child + 1);
                const Entry right = at(child);
                const Entry left = at(child - 1);
                if (after(right, left)) {
                    --child;
                    put(hole, left);
                } else {
                    put(hole, right);
                }
                hole = child;
            }
            if ((size & 1) == 0 && child == (size - 2) / 2) {
                child = 2 * (child + 1) - 1;
                put(hole, at(child));
                hole = child;
            }
            while (hole > 0) {
                const std::size_t parent = (hole - 1) / 2;
                const Entry above = at(parent);
                if (!after(above, last)) break;
                put(hole, above);
                hole = parent;
            }
            put(hole, last);
        }
    }

private:
    struct Slot {
        Entry entry;
        unsigned stamp;  // entry holds for this call when stamp == generation
    };
    std::vector<Slot> slots;  // the overlay, by heap index
    unsigned generation = 0;
};
