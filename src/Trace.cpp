/*
 * Builds a run's steps and turns them back into text or into a drawing. StepWriter works in one of
 * two modes: without a stream, each step stays in the trace with its changes, and with one, a
 * single pending step is formatted into a buffer and then reused. Replay starts from the bare
 * drawing and applies the kept changes step by step, so it needs a trace recorded without a
 * stream. A step must be begun before changes, cells or notes are added, and the table must be set
 * before its cells.
 */
#include "Trace.h"

#include <utility>

#include "StepWriter.h"

TraceAlgorithm algorithmOf(TraceEvent event) {
    switch (event) {
        case TraceEvent::dfsStart:
        case TraceEvent::dfsVisit:
        case TraceEvent::dfsSeen:
        case TraceEvent::dfsReturn: return TraceAlgorithm::depthFirst;
        case TraceEvent::bfsStart:
        case TraceEvent::bfsTake:
        case TraceEvent::bfsVisit:
        case TraceEvent::bfsSeen:
        case TraceEvent::bfsEnd: return TraceAlgorithm::breadthFirst;
        case TraceEvent::primStart:
        case TraceEvent::primJoin:
        case TraceEvent::primKeep:
        case TraceEvent::primDrop: return TraceAlgorithm::prim;
        case TraceEvent::kruskalQueue:
        case TraceEvent::kruskalKeep:
        case TraceEvent::kruskalDrop: return TraceAlgorithm::kruskal;
        // Events not listed above count as Dijkstra's, so a new event of another search needs its
        // own case.
        default: return TraceAlgorithm::dijkstra;
    }
}

const char* algorithmName(TraceAlgorithm algorithm) {
    switch (algorithm) {
        case TraceAlgorithm::depthFirst: return "dfs";
        case TraceAlgorithm::breadthFirst: return "bfs";
        case TraceAlgorithm::prim: return "prim";
        case TraceAlgorithm::kruskal: return "kruskal";
        case TraceAlgorithm::dijkstra: return "dijkstra";
    }
    return "";
}

// writePending formats steps the same way, so a change of layout belongs in both. The result
// follows as it is, with no newline added.
void writeTraceText(std::ostream& out, const Trace& trace) {
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& step = trace.steps[k];
        out << "Schritt " << k + 1 << ": " << step.text << '\n';
        if (!step.container.empty()) out << step.container << '\n';
    }
    out << trace.result;
}

TraceState bareDrawing(const Trace& trace, int V, int E) {
    TraceState state;
    state.marked.assign(V, false);
    state.waiting.assign(V, false);
    state.tree.assign(E, 0);
    state.queued.assign(E, 0);
    state.drop.assign(E, 0);
    state.cycle.assign(E, 0);
    state.cells = trace.firstCells;
    // Rows the table lacks become blank ones with a cell per column, so a cell change can index
    // each vertex.
    state.cells.resize(V, std::vector<std::string>(trace.columns.size()));
    return state;
}

// Edge states are counters, not flags: queue, queue, unqueue leaves 1, so the edge still counts as
// queued. Ids are used as indices unchecked.
void replayStep(TraceState& state, const TraceStep& step) {
    for (const TraceChange& c : step.changes) {
        switch (c.kind) {
            case TraceChange::mark: state.marked[c.id] = true; break;
            case TraceChange::tree: ++state.tree[c.id]; break;
            case TraceChange::untree: --state.tree[c.id]; break;
            case TraceChange::queue: ++state.queued[c.id]; break;
            case TraceChange::unqueue: --state.queued[c.id]; break;
            case TraceChange::drop: ++state.drop[c.id]; break;
            case TraceChange::waiting: state.waiting[c.id] = true; break;
            case TraceChange::unwaiting: state.waiting[c.id] = false; break;
            case TraceChange::cycle: ++state.cycle[c.id]; break;
            case TraceChange::cell: state.cells[c.id][c.column] = c.label; break;
            case TraceChange::note: state.note = c.label; break;
            // Cells and note survive a reset. StepWriter's own copies do too, and it skips texts
            // equal to those, so clearing them here would lose cells.
            case TraceChange::reset: {
                const std::size_t V = state.marked.size();
                const std::size_t E = state.tree.size();
                state.marked.assign(V, false);
                state.waiting.assign(V, false);
                for (std::vector<int>* edges : {&state.tree, &state.queued, &state.drop, &state.cycle}) {
                    edges->assign(E, 0);
                }
                break;
            }
        }
    }
}

TraceState replay(const Trace& trace, std::size_t steps, int V, int E) {
    TraceState state = bareDrawing(trace, V, E);
    for (std::size_t k = 0; k < steps && k < trace.steps.size(); ++k) replayStep(state, trace.steps[k]);
    return state;
}

// Beginning a step completes the one before, which is why only then is that one written. The
// returned reference serves until the next call, which may move the kept steps or overwrites the
// pending one.
TraceStep& StepWriter::step(TraceEvent event, std::string stepText, int vertex, int edge) {
    if (!forPage()) {
        writePending();
        pending.event = event;
        pending.text = std::move(stepText);
        // The pending step is reused, so an old container line would otherwise be printed again.
        pending.container.clear();
        pending.vertex = vertex;
        pending.edge = edge;
        pending.question = TraceQuestion();
        hasPending = true;
        return pending;
    }
    TraceStep step;
    step.event = event;
    step.text = std::move(stepText);
    step.vertex = vertex;
    step.edge = edge;
    trace.steps.push_back(std::move(step));
    return trace.steps.back();
}

void StepWriter::writePending() {
    if (!hasPending) return;
    ++written;
    buffer += "Schritt ";
    buffer += std::to_string(written);
    buffer += ": ";
    buffer += pending.text;
    buffer += '\n';
    if (!pending.container.empty()) {
        buffer += pending.container;
        buffer += '\n';
    }
    hasPending = false;
    // Handed over in large pieces: a stream insertion per line costs more
    // than the line.
    if (buffer.size() >= 1 << 16) {
        // The size is tested after a whole step: 65530 bytes plus a 40-byte step go out as 65570.
        sink->write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
    }
}

// A repeated call adds nothing, as no step is pending and the buffer is empty. The destructor
// calls this too, so the stream must outlive the writer.
void StepWriter::finish() {
    if (forPage()) return;
    writePending();
    sink->write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
}

void StepWriter::change(TraceChange::Kind kind, int id, std::string label) {
    if (!forPage()) return;
    trace.steps.back().changes.push_back({kind, id, std::move(label)});
}

// A line offered before the first step is not remembered as shown, so it can still go with a later
// one. Lines A, A, B over three steps appear with the first and third.
void StepWriter::container(const std::string& line) {
    if (stepCount() == 0 || line == shown) return;
    current().container = line;
    shown = line;
}

void StepWriter::pageContainer(const std::vector<Edge>& first, const std::vector<int>& names, std::size_t total,
                               const EdgeMarks& marks) {
    // An empty container means the queue line did not change, so container() has to come first.
    if (!forPage() || stepCount() == 0 || current().container.empty()) return;
    std::string line;
    bool marked = false;
    containerLine(line, "Warteschlange", first.size(), total, ", ", [&](std::string& text, std::size_t k) {
        appendEdge(text, first[k]);
        const std::string mark = marks.of(names[k]);
        marked = marked || !mark.empty();
        text += mark;
    });
    if (marked) current().pageContainer = std::move(line);
}

void StepWriter::table(std::vector<std::string> columns, std::vector<std::string> names,
                       std::vector<std::vector<std::string>> first) {
    if (!forPage()) return;
    trace.columns = std::move(columns);
    trace.cellNames = std::move(names);
    // Copied before the move below: firstCells stays the start for replay, while cells follows the
    // current texts.
    trace.firstCells = first;
    cells = std::move(first);
}

void StepWriter::cell(int v, int column, const std::string& text) {
    // The mode is tested first because cells stays empty when streaming.
    if (!forPage() || cells[v][column] == text) return;
    cells[v][column] = text;
    trace.steps.back().changes.push_back({TraceChange::cell, v, text, column});
}

void StepWriter::note(const std::string& text) {
    if (!forPage() || noted == text) return;
    noted = text;
    // The id 0 is a filler, since replay reads only a note's label.
    change(TraceChange::note, 0, text);
}
