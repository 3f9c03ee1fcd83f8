// What a step changes in the drawing and the table, as the page lists it:
// only what reads differently after the step than before, vertices by
// number (marked, then waiting), then the edges of each kind by number,
// then the cells by vertex and column. Only what the step's changes touch
// is looked at, so a step costs time proportional to its changes rather
// than to the graph: a page's steps are many, and each used to compare a
// whole copy of the state.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "Trace.h"

class StepChanges {
public:
    // A vertex or an edge that is now shown or no longer: 'm' marked, 'p'
    // waiting; 'b' in the tree, 'w' queued, 'g' dropped, 'k' on the cycle.
    struct Drawn {
        char kind;
        int id;
        bool shown;
    };
    struct Cell {
        int v, column;
        const std::string* text;  // in the state after the step
    };

    // Replays `step` on `state`, keeping what it changed.
    void apply(TraceState& state, const TraceStep& step) {
        readBefore(state, step);
        replayStep(state, step);
        listDrawn(state);
        listCells(state);
    }
    const std::vector<Drawn>& drawn() const { return drawnNow; }
    const std::vector<Cell>& cells() const { return cellsNow; }

private:
    struct Touched {
        int id;
        bool before;  // shown before the step
    };
    struct TouchedVertex {
        int id;
        bool marked, waiting;
    };
    struct TouchedCell {
        int v, column;
        std::string before;
    };

    void readBefore(const TraceState& state, const TraceStep& step) {
        vertices.clear();
        touchedCells.clear();
        for (std::vector<Touched>* list : {&tree, &queued, &drop, &cycle}) list->clear();
        for (const TraceChange& c : step.changes) {
            switch (c.kind) {
                case TraceChange::mark:
                case TraceChange::waiting:
                case TraceChange::unwaiting: vertex(state, c.id); break;
                case TraceChange::tree:
                case TraceChange::untree: edge(tree, state.tree, c.id); break;
                case TraceChange::queue:
                case TraceChange::unqueue: edge(queued, state.queued, c.id); break;
                case TraceChange::drop: edge(drop, state.drop, c.id); break;
                case TraceChange::cycle: edge(cycle, state.cycle, c.id); break;
                case TraceChange::cell: touchedCells.push_back({c.id, c.column, state.cells[c.id][c.column]}); break;
                case TraceChange::note: break;
                case TraceChange::reset:
                    // At most once in a run (at the bound): everything counts as touched.
                    for (std::size_t v = 0; v < state.marked.size(); ++v) vertex(state, static_cast<int>(v));
                    for (std::size_t e = 0; e < state.tree.size(); ++e) {
                        const int id = static_cast<int>(e);
                        edge(tree, state.tree, id);
                        edge(queued, state.queued, id);
                        edge(drop, state.drop, id);
                        edge(cycle, state.cycle, id);
                    }
                    break;
            }
        }
        // By number, each once: every reading was taken before the step, so
        // the copies agree.
        std::sort(vertices.begin(), vertices.end(),
                  [](const TouchedVertex& a, const TouchedVertex& b) { return a.id < b.id; });
        vertices.erase(std::unique(vertices.begin(), vertices.end(),
                                   [](const TouchedVertex& a, const TouchedVertex& b) { return a.id == b.id; }),
                       vertices.end());
        for (std::vector<Touched>* list : {&tree, &queued, &drop, &cycle}) {
            std::sort(list->begin(), list->end(), [](const Touched& a, const Touched& b) { return a.id < b.id; });
            list->erase(std::unique(list->begin(), list->end(),
                                    [](const Touched& a, const Touched& b) { return a.id == b.id; }),
                        list->end());
        }
        std::sort(touchedCells.begin(), touchedCells.end(), [](const TouchedCell& a, const TouchedCell& b) {
            return std::tie(a.v, a.column) < std::tie(b.v, b.column);
        });
        touchedCells.erase(
            std::unique(touchedCells.begin(), touchedCells.end(),
                        [](const TouchedCell& a, const TouchedCell& b) { return a.v == b.v && a.column == b.column; }),
            touchedCells.end());
    }

    void listDrawn(const TraceState& after) {
        drawnNow.clear();
        for (const TouchedVertex& v : vertices) {
            if (v.marked != after.marked[v.id]) drawnNow.push_back({'m', v.id, after.marked[v.id]});
            if (v.waiting != after.waiting[v.id]) drawnNow.push_back({'p', v.id, after.waiting[v.id]});
        }
        const auto changed = [this](char kind, const std::vector<Touched>& list, const std::vector<int>& counts) {
            for (const Touched& e : list) {
                if (e.before != (counts[e.id] > 0)) drawnNow.push_back({kind, e.id, counts[e.id] > 0});
            }
        };
        changed('b', tree, after.tree);
        changed('w', queued, after.queued);
        changed('g', drop, after.drop);
        changed('k', cycle, after.cycle);
    }

    void listCells(const TraceState& after) {
        cellsNow.clear();
        for (const TouchedCell& cell : touchedCells) {
            const std::string& now = after.cells[cell.v][cell.column];
            if (cell.before != now) cellsNow.push_back({cell.v, cell.column, &now});
        }
    }

    void vertex(const TraceState& state, int v) { vertices.push_back({v, state.marked[v], state.waiting[v]}); }
    static void edge(std::vector<Touched>& list, const std::vector<int>& counts, int e) {
        list.push_back({e, counts[e] > 0});
    }

    // Kept from step to step, for their room.
    std::vector<TouchedVertex> vertices;
    std::vector<Touched> tree, queued, drop, cycle;
    std::vector<TouchedCell> touchedCells;
    std::vector<Drawn> drawnNow;
    std::vector<Cell> cellsNow;
};
