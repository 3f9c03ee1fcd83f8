// How a recorder appends the steps of a run to a trace (Trace.h).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "StepTexts.h"
#include "Trace.h"

// Steps appended to a trace; the container line goes with a step only when
// it differs from the last one shown, a cell or the note only when it
// changes. Given a stream for the text, it writes each step there as
// writeTraceText would, once the next one begins (finish() writes the last),
// and keeps neither the steps nor what only the page shows (the drawing's
// changes, the table, the questions): memory then stays proportional to the
// graph, whatever the run's length.
class StepWriter {
public:
    explicit StepWriter(Trace& trace, std::ostream* text = nullptr) : trace(trace), sink(text) {}
    StepWriter(const StepWriter&) = delete;
    StepWriter& operator=(const StepWriter&) = delete;
    ~StepWriter() { finish(); }

    // Whether the page's data is kept; recorders skip working it out when not.
    bool forPage() const { return sink == nullptr; }
    TraceStep& step(TraceEvent event, std::string text, int vertex = -1, int edge = -1);
    // The step begun last. Precondition: one was begun.
    TraceStep& current() { return forPage() ? trace.steps.back() : pending; }
    std::size_t stepCount() const { return forPage() ? trace.steps.size() : written + (hasPending ? 1 : 0); }
    void change(TraceChange::Kind kind, int id, std::string label = "");
    void container(const std::string& line);
    // For the page, when this step changed the queue line: the same line
    // with the marks that tell parallel edges and loops apart.
    void pageContainer(const std::vector<Edge>& first, const std::vector<int>& names, std::size_t total,
                       const EdgeMarks& marks);
    const std::string& shownContainer() const { return shown; }
    // The table's columns and its cells before the first step.
    void table(std::vector<std::string> columns, std::vector<std::string> names,
               std::vector<std::vector<std::string>> first);
    void cell(int v, int column, const std::string& text);
    void note(const std::string& text);
    // Writes the last step to the text, and what is still held back.
    void finish();
    Trace& trace;

private:
    void writePending();

    std::ostream* sink;  // where the steps go as they happen; null: into trace.steps
    TraceStep pending;   // with a text: the step begun last, not yet written
    bool hasPending = false;
    std::size_t written = 0;   // steps written to the text
    std::string buffer;        // text not yet handed to the stream
    std::string shown = "\n";  // the container line last shown; none yet
    std::vector<std::vector<std::string>> cells;
    std::string noted;
};

// What every recorder has: the writer of its steps, and at the run's end
// the text it still holds back written out.
class StepRecorder {
public:
    void finish() { out.finish(); }
    const std::string& shownContainer() const { return out.shownContainer(); }

protected:
    StepRecorder(Trace& trace, std::ostream* text) : out(trace, text) {}
    StepWriter out;
};

inline std::vector<std::vector<std::string>> rows(int V, const std::vector<std::string>& row) {
    return std::vector<std::vector<std::string>>(V, row);
}
