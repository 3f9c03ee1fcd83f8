// The heap steps of libstdc++'s std::push_heap, std::pop_heap and
// std::make_heap, written once. Among entries that compare equal a heap's
// layout decides which leaves first, and libraries lay heaps out in their
// own ways (libc++ does), so the queues whose ties a user sees take these
// steps on every library: on libstdc++ they are its own heap and
// std::priority_queue, elsewhere the functions and the queue below stand in
// behind the same names. One graph file then gives one tree, one path and
// one trace everywhere.
//
// The steps work on slots by index, so that a heap kept in two arrays
// (TieOrderQueue.h) or seen through an overlay (HeapPrefix.h) takes them as
// a plain array does. Slots give
//   after(i, j)     the entry at i comes after the one at j (the heap's
//                   comparison, true when j leaves first),
//   afterEntry(i, e) the same against an entry held outside the slots,
//   move(to, from), put(i, e) and take(i).
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <queue>
#include <utility>
#include <vector>

namespace HeapSteps {

// libstdc++'s __push_heap: the hole rises while its parent comes after e.
template <typename Slots, typename Entry>
void rise(Slots& slots, std::size_t hole, std::size_t top, Entry e) {
    while (hole > top) {
        const std::size_t parent = (hole - 1) / 2;
        if (!slots.afterEntry(parent, e)) break;
        slots.move(hole, parent);
        hole = parent;
    }
    slots.put(hole, std::move(e));
}

// libstdc++'s __adjust_heap: the hole goes down to a leaf along the child
// that does not come after the other (the right one on a tie), then e rises
// from there.
template <typename Slots, typename Entry>
void adjust(Slots& slots, std::size_t hole, std::size_t length, Entry e) {
    const std::size_t top = hole;
    std::size_t child = hole;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (slots.after(child, child - 1)) --child;
        slots.move(hole, child);
        hole = child;
    }
    if ((length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1) - 1;
        slots.move(hole, child);
        hole = child;
    }
    rise(slots, hole, top, std::move(e));
}

// libstdc++'s __make_heap: every parent, the last first, sinks.
template <typename Slots>
void make(Slots& slots, std::size_t length) {
    if (length < 2) return;
    for (std::size_t parent = (length - 2) / 2;; --parent) {
        adjust(slots, parent, length, slots.take(parent));
        if (parent == 0) return;
    }
}

// A random-access range as slots.
template <typename Iterator, typename Compare>
struct RangeSlots {
    using Entry = typename std::iterator_traits<Iterator>::value_type;
    Iterator first;
    Compare& comp;

    bool after(std::size_t i, std::size_t j) const { return comp(first[i], first[j]); }
    bool afterEntry(std::size_t i, const Entry& e) const { return comp(first[i], e); }
    void move(std::size_t to, std::size_t from) { first[to] = std::move(first[from]); }
    void put(std::size_t i, Entry e) { first[i] = std::move(e); }
    Entry take(std::size_t i) { return std::move(first[i]); }
};

template <typename Iterator, typename Compare>
void pushHeap(Iterator first, Iterator last, Compare comp) {
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length < 2) return;
    RangeSlots<Iterator, Compare> slots{first, comp};
    rise(slots, length - 1, 0, slots.take(length - 1));
}

// The top goes to the end, the former last entry fills the hole it left.
template <typename Iterator, typename Compare>
void popHeap(Iterator first, Iterator last, Compare comp) {
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length < 2) return;
    RangeSlots<Iterator, Compare> slots{first, comp};
    auto e = slots.take(length - 1);
    slots.move(length - 1, 0);
    adjust(slots, 0, length - 1, std::move(e));
}

template <typename Iterator, typename Compare>
void makeHeap(Iterator first, Iterator last, Compare comp) {
    RangeSlots<Iterator, Compare> slots{first, comp};
    make(slots, static_cast<std::size_t>(last - first));
}

// std::priority_queue's interface (its container c and comparison comp
// protected, as there) on these steps.
template <typename T, typename Container = std::vector<T>,
          typename Compare = std::less<typename Container::value_type>>
class Queue {
public:
    using container_type = Container;
    using value_compare = Compare;
    using value_type = typename Container::value_type;
    using size_type = typename Container::size_type;
    using reference = typename Container::reference;
    using const_reference = typename Container::const_reference;

    Queue() = default;
    explicit Queue(const Compare& compare, Container container = Container())
        : c(std::move(container)), comp(compare) {
        makeHeap(c.begin(), c.end(), comp);
    }
    template <typename InputIterator>
    Queue(InputIterator first, InputIterator last, const Compare& compare = Compare(),
          Container container = Container())
        : c(std::move(container)), comp(compare) {
        c.insert(c.end(), first, last);
        makeHeap(c.begin(), c.end(), comp);
    }

    bool empty() const { return c.empty(); }
    size_type size() const { return c.size(); }
    const_reference top() const { return c.front(); }

    void push(const value_type& value) {
        c.push_back(value);
        pushHeap(c.begin(), c.end(), comp);
    }
    void push(value_type&& value) {
        c.push_back(std::move(value));
        pushHeap(c.begin(), c.end(), comp);
    }
    template <typename... Arguments>
    void emplace(Arguments&&... arguments) {
        c.emplace_back(std::forward<Arguments>(arguments)...);
        pushHeap(c.begin(), c.end(), comp);
    }
    void pop() {
        popHeap(c.begin(), c.end(), comp);
        c.pop_back();
    }
    void swap(Queue& other) {
        using std::swap;
        swap(c, other.c);
        swap(comp, other.comp);
    }

protected:
    Container c;
    Compare comp;
};

}  // namespace HeapSteps

// The names the queues use: libstdc++'s own heap where it is the library,
// the same steps elsewhere. <queue> above has told which library this is.
#if defined(__GLIBCXX__)
template <typename T, typename Container = std::vector<T>,
          typename Compare = std::less<typename Container::value_type>>
using HeapQueue = std::priority_queue<T, Container, Compare>;

template <typename Iterator, typename Compare>
void heapPush(Iterator first, Iterator last, Compare comp) {
    std::push_heap(first, last, comp);
}
template <typename Iterator, typename Compare>
void heapPop(Iterator first, Iterator last, Compare comp) {
    std::pop_heap(first, last, comp);
}
template <typename Iterator, typename Compare>
void heapMake(Iterator first, Iterator last, Compare comp) {
    std::make_heap(first, last, comp);
}
#else
template <typename T, typename Container = std::vector<T>,
          typename Compare = std::less<typename Container::value_type>>
using HeapQueue = HeapSteps::Queue<T, Container, Compare>;

template <typename Iterator, typename Compare>
void heapPush(Iterator first, Iterator last, Compare comp) {
    HeapSteps::pushHeap(first, last, comp);
}
template <typename Iterator, typename Compare>
void heapPop(Iterator first, Iterator last, Compare comp) {
    HeapSteps::popHeap(first, last, comp);
}
template <typename Iterator, typename Compare>
void heapMake(Iterator first, Iterator last, Compare comp) {
    HeapSteps::makeHeap(first, last, comp);
}
#endif
