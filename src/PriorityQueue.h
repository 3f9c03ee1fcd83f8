// A minimum priority queue of values keyed by a double priority that can
// also find, remove and re-key a queued value. It is a binary heap (the
// standard priority queue's steps, HeapSteps.h); lookups scan the heap array
// linearly, and remove/change rebuild the heap, so they cost time proportional to the
// queue's size. Values need ==; several entries may hold the same value.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "HeapSteps.h"

namespace Utils {

// One queue entry. Comparisons look at the priority alone.
template <typename _CompareValueTyupe, typename _ValueType>
class CompareContainer {
public:
    CompareContainer(_CompareValueTyupe compareValue, _ValueType value) : compareValue(compareValue), value(value) {}

    bool operator==(const CompareContainer& other) const { return compareValue == other.compareValue; }
    bool operator!=(const CompareContainer& other) const { return !(*this == other); }
    bool operator<(const CompareContainer& other) const { return compareValue < other.compareValue; }
    bool operator>(const CompareContainer& other) const { return !(*this < other) && !(*this == other); }
    bool operator<=(const CompareContainer& other) const { return !(*this > other); }
    bool operator>=(const CompareContainer& other) const { return !(*this < other); }

    _CompareValueTyupe compareValue;  // the priority
    _ValueType value;                 // the payload
};

template <typename _Tr>
class PriorityQueue
    : public HeapQueue<CompareContainer<double, _Tr>, std::vector<CompareContainer<double, _Tr>>,
                       std::greater<CompareContainer<double, _Tr>>> {
    using Entry = CompareContainer<double, _Tr>;
    using Base = HeapQueue<Entry, std::vector<Entry>, std::greater<Entry>>;

public:
    // Queues value with the given priority, even if it is queued already.
    void push(_Tr value, double priority) { Base::push(Entry(priority, value)); }

    // Takes out an entry of smallest priority and returns its value.
    // Precondition: the queue is not empty.
    _Tr pop_top() {
        _Tr value = this->top().value;
        this->pop();
        return value;
    }

    // Takes out the first entry holding value, in heap array order.
    bool remove(const _Tr& value) {
        // The explicit empty test spares GCC 12 a false -Warray-bounds report
        // on erase() from an empty array when this is inlined at -O2.
        if (this->c.empty()) return false;
        const auto found = findValue(value);
        if (found == this->c.end()) return false;
        this->c.erase(found);
        heapMake(this->c.begin(), this->c.end(), this->comp);
        return true;
    }

    bool contains(const _Tr& value) const { return findValue(value) != this->c.end(); }

    // Gives a queued value a new priority; an absent value is not queued.
    bool change(const _Tr& value, double priority) {
        if (!remove(value)) return false;
        push(value, priority);
        return true;
    }

private:
    typename std::vector<Entry>::const_iterator findValue(const _Tr& value) const {
        return std::find_if(this->c.cbegin(), this->c.cend(),
                            [&value](const Entry& entry) { return entry.value == value; });
    }
};

}  // namespace Utils
