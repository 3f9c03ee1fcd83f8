// The page's former way to find what a step changes: replay it on a whole
// copy of the state and compare every vertex, edge and cell, kept as the
// oracle for StepChanges, which looks only at what the step touches.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "StepChanges.h"
#include "Trace.h"

struct ReferenceStepChanges {
    std::vector<StepChanges::Drawn> drawn;
    std::vector<StepChanges::Cell> cells;  // pointing into `after`
};

inline ReferenceStepChanges referenceStepChanges(const TraceState& before, const TraceState& after) {
    ReferenceStepChanges changes;
    for (std::size_t v = 0; v < after.marked.size(); ++v) {
        const int id = static_cast<int>(v);
        if (before.marked[v] != after.marked[v]) changes.drawn.push_back({'m', id, after.marked[v]});
        if (before.waiting[v] != after.waiting[v]) changes.drawn.push_back({'p', id, after.waiting[v]});
    }
    const auto edges = [&](char kind, const std::vector<int>& was, const std::vector<int>& is) {
        for (std::size_t e = 0; e < is.size(); ++e) {
            if ((was[e] > 0) != (is[e] > 0)) changes.drawn.push_back({kind, static_cast<int>(e), is[e] > 0});
        }
    };
    edges('b', before.tree, after.tree);
    edges('w', before.queued, after.queued);
    edges('g', before.drop, after.drop);
    edges('k', before.cycle, after.cycle);
    for (std::size_t v = 0; v < after.cells.size(); ++v) {
        for (std::size_t c = 0; c < after.cells[v].size(); ++c) {
            if (before.cells[v][c] != after.cells[v][c]) {
                changes.cells.push_back({static_cast<int>(v), static_cast<int>(c), &after.cells[v][c]});
            }
        }
    }
    return changes;
}
