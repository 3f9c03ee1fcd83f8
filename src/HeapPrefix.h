// The first k entries of a binary heap in the order its pops would hand
// them out, equal keys included, without copying the heap: the k pops are
// played on the heap array through an overlay that holds only the places
// they write. The steps are those of libstdc++'s std::pop_heap (HeapSteps.h:
// the hole goes down along the child that does not come after the other,
// the right one on a tie, then the former last entry rises), which the
// queues and TieOrderQueue all take, so the order is theirs exactly. Time
// k log n; the overlay keeps its room between calls, at most the largest
// heap it was asked about.
//
// A heap that only loses its top between two looks goes on in the order
// played already: its next pops are the played ones after the first. So
// follow() keeps what it played, and after popped() it plays one pop more
// instead of k: the overlay's untouched places are still the heap's own,
// since the real pop writes only where the first played pop wrote. What it
// keeps of an entry is what show(entry) makes of it once, when it is played
// (Shown), so that a caller who looks entries up does so once per entry.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "HeapSteps.h"

template <typename Entry, typename Shown = Entry>
class HeapPrefix {
public:
    // Appends to `out` the first k entries of the heap of n entries that
    // `read(i)` gives by heap index; after(a, b) is the heap's comparison,
    // true when b leaves the heap before a.
    template <typename Read, typename After>
    void firstOut(std::size_t n, const Read& read, const After& after, std::size_t k, std::vector<Entry>& out) {
        forget();
        play(n, read, after, k, [](const Entry& e) { return e; });
        out.insert(out.end(), played.begin(),
                   played.begin() + static_cast<std::ptrdiff_t>(played.size() < k ? played.size() : k));
    }

    // The same for a heap that, since the last call, was only popped (each
    // pop told by popped()) or changed otherwise (told by forget()). The
    // entries are valid until the next call. An entry must not refer to its
    // place in the heap, which a pop may fill with another.
    template <typename Read, typename After, typename Show>
    const std::deque<Shown>& follow(std::size_t n, const Read& read, const After& after, std::size_t k,
                                    const Show& show) {
        if (!following || length + played.size() != n) forget();
        play(n, read, after, k, show);
        return played;
    }

    // The heap lost its top by std::pop_heap.
    void popped() {
        if (following && !played.empty()) {
            played.pop_front();
        } else {
            forget();
        }
    }

    // The heap changed in another way: the next look plays from the start.
    void forget() {
        following = false;
        played.clear();
    }

private:
    // Plays pops until k entries are played or the heap is empty.
    template <typename Read, typename After, typename Show>
    void play(std::size_t n, const Read& read, const After& after, std::size_t k, const Show& show) {
        if (!following) {
            following = true;
            length = n;
            if (n == 0) return;
            if (slots.size() < n) slots.resize(n, Slot{read(0), 0});
            if (++generation == 0) {  // the stamps wrapped round: forget every old one
                for (Slot& slot : slots) slot.stamp = 0;
                generation = 1;
            }
        }
        const Overlay<Read, After> overlay{*this, read, after};
        for (; length > 0 && played.size() < k; --length) {
            played.push_back(show(overlay.at(0)));
            // std::pop_heap without its last write: the former last entry
            // fills the hole the top left.
            if (length > 1) HeapSteps::adjust(overlay, 0, length - 1, overlay.at(length - 1));
        }
    }

    // The heap as the played pops left it, as HeapSteps' slots: a place
    // holds the overlay's entry where a pop wrote one, else the heap's own.
    template <typename Read, typename After>
    struct Overlay {
        HeapPrefix& prefix;
        const Read& read;
        const After& comesAfter;
        Entry at(std::size_t i) const {
            const Slot& slot = prefix.slots[i];
            return slot.stamp == prefix.generation ? slot.entry : read(i);
        }
        bool after(std::size_t i, std::size_t j) const { return comesAfter(at(i), at(j)); }
        bool afterEntry(std::size_t i, const Entry& e) const { return comesAfter(at(i), e); }
        void put(std::size_t i, const Entry& e) const { prefix.slots[i] = Slot{e, prefix.generation}; }
        void move(std::size_t to, std::size_t from) const { put(to, at(from)); }
        Entry take(std::size_t i) const { return at(i); }
    };

    struct Slot {
        Entry entry;
        unsigned stamp;  // entry holds for this generation when stamp == generation
    };
    std::vector<Slot> slots;  // the overlay, by heap index
    unsigned generation = 0;
    bool following = false;    // played and the overlay belong to the heap as it is
    std::deque<Shown> played;  // the heap's next pops, in order
    std::size_t length = 0;    // of the heap the overlay holds, after the played pops
};
