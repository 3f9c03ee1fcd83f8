// The recorded run of one call as replay() sees it, step by step, for the
// browser test to hold the page against: the line of pseudo-code, the
// table's cells, those the step changed, and the question exercise mode
// asks before it. One JSON object per line.
//
//   trace_dump FILE dfs S | bfs S | prim S | kruskal | dijkstra S T
#include <iostream>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphFile.h"
#include "RecordedRuns.h"
#include "Trace.h"

namespace {

// Puts a backslash before a quote or a backslash and passes other bytes on unchanged, so a"b goes
// out as "a\"b" with its own quotes around it.
void writeString(std::ostream& out, const std::string& text) {
    out << '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') out << '\\';
        out << c;
    }
    out << '"';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "trace_dump FILE ALGORITHM VERTICES...\n";
        return 2;
    }
    const GraphFile file = readGraphFile(argv[1]);
    const EdgeWeightedGraph G(file);
    const EdgeWeightedDigraph D(file);
    const std::string algorithm = argv[2];
    // Reads its argument only when called: kruskal needs no vertex, dfs, bfs and prim read
    // argv[3], and dijkstra reads argv[4] as well.
    const auto vertex = [&](int k) { return std::stoi(argv[3 + k]); };
    const Trace trace = algorithm == "dfs" || algorithm == "bfs" ? traceSearch(G, vertex(0), algorithm == "dfs")
                        : algorithm == "prim"                    ? tracePrim(G, vertex(0))
                        : algorithm == "kruskal"                 ? traceKruskal(G)
                                                                 : traceDijkstra(D, vertex(0), vertex(1));
    // Dijkstra's trace names edges of D, the others name edges of G; replay() needs the count that
    // fits those names.
    const int E = trace.directed ? D.getE() : G.getE();
    // Runs up to and including steps.size(): state 0 is the table before the first step, so n
    // steps give n + 1 objects.
    for (std::size_t k = 0; k <= trace.steps.size(); ++k) {
        // At k = 0 both states are the starting one. Later they differ by one step, steps[k - 1].
        const TraceState before = replay(trace, k == 0 ? 0 : k - 1, G.getV(), E);
        const TraceState after = replay(trace, k, G.getV(), E);
        std::cout << "{\"step\":" << k << ",\"line\":";
        if (k == 0) {
            std::cout << -1;
        } else {
            std::cout << pseudoCodeLine(trace.steps[k - 1].event);
        }
        std::cout << ",\"note\":";
        writeString(std::cout, after.note);
        std::cout << ",\"cells\":[";
        std::string changed;
        for (std::size_t v = 0; v < after.cells.size(); ++v) {
            std::cout << (v == 0 ? "[" : ",[");
            for (std::size_t c = 0; c < after.cells[v].size(); ++c) {
                if (c > 0) std::cout << ',';
                writeString(std::cout, after.cells[v][c]);
                // Collects [vertex,column] pairs, such as [3,0] for the first column of vertex 3.
                // They wait in a string because the cells are still being written.
                if (k > 0 && before.cells[v][c] != after.cells[v][c]) {
                    changed += (changed.empty() ? "[" : ",[") + std::to_string(v) + "," + std::to_string(c) + "]";
                }
            }
            std::cout << ']';
        }
        std::cout << "],\"changed\":[" << changed << "],\"question\":";
        // steps[k] is the step after the state shown, so its question goes out before its effect
        // is visible. The last state has no next step and gets null.
        const TraceQuestion* question = k < trace.steps.size() ? &trace.steps[k].question : nullptr;
        if (!question || question->kind == TraceQuestion::none) {
            std::cout << "null";
        } else {
            std::cout << "{\"kind\":" << static_cast<int>(question->kind) << ",\"answer\":" << question->answer
                      << ",\"choices\":" << question->choices.size() << ",\"ties\":[";
            for (std::size_t t = 0; t < question->ties.size(); ++t) std::cout << (t ? "," : "") << question->ties[t];
            std::cout << "],\"rule\":";
            writeString(std::cout, question->tieRule);
            std::cout << '}';
        }
        std::cout << "}\n";
    }
    std::cout << "{\"columns\":[";
    for (std::size_t c = 0; c < trace.columns.size(); ++c) {
        if (c > 0) std::cout << ',';
        writeString(std::cout, trace.columns[c]);
    }
    // The closing object has no step number: it gives the column headings and the number of
    // pseudo-code lines that the line indexes above refer to.
    std::cout << "],\"lines\":" << pseudoCode(trace.algorithm).size() << "}\n";
}
