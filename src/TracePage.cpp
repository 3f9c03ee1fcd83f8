/*
 * Fills an HTML template with one recorded run. writeTracePage walks the embedded markup, puts
 * title, style, script and drawing in the places named there, and has writeSteps write the run as
 * one JSON object. writeSteps replays the trace from its bare drawing and writes for each step
 * just the differences, so steps have to be taken in order. Both pageGraph overloads reduce their
 * graph to a PageGraph whose edge positions are the edge numbers the trace uses. Plain text passes
 * through htmlEscaped in the markup and through jsonString in the data.
 */
#include "TracePage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Console.h"
#include "StepChanges.h"
#include "StepTexts.h"
#include "TracePage.css.h"
#include "TracePage.html.h"
#include "TracePage.js.h"

namespace {

// Works byte by byte, which leaves UTF-8 intact: the bytes of a longer character are all 0x80 or
// above and match no case. Both kinds of quotes are replaced too, so the result also fits inside
// an attribute value.
std::string htmlEscaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
            case '&': result += "&amp;"; break;
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '"': result += "&quot;"; break;
            case '\'': result += "&#39;"; break;
            default: result += c;
        }
    }
    return result;
}

// A JSON string that can stand inside a script element: no "<", ">" or
// "&" that could end it or start markup.
std::string jsonString(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string result = "\"";
    for (const char c : text) {
        // Without the cast, a UTF-8 byte above 0x7F would be negative where char is signed, pass
        // the test below 0x20 and be escaped as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            result += "\\u00";
            result += hex[byte >> 4];
            result += hex[byte & 15];
        } else {
            result += c;
        }
    }
    return result + '"';
}

// How a step changes what the page shows: ["m"|"p", v, shown] for a vertex
// marked or waiting, ["b"|"w"|"g"|"k", e, shown] for an edge in the tree,
// queued, dropped or on the negative cycle. Only what differs from the
// drawing before is listed.
void writeDrawingChanges(std::ostream& out, const StepChanges& changes) {
    bool first = true;
    for (const StepChanges::Drawn& d : changes.drawn()) {
        out << (first ? "" : ",") << "[\"" << d.kind << "\"," << d.id << ',' << (d.shown ? "true" : "false") << ']';
        first = false;
    }
}

// The table's cells a step changed, as [v, column, text].
void writeCellChanges(std::ostream& out, const StepChanges& changes) {
    bool first = true;
    for (const StepChanges::Cell& cell : changes.cells()) {
        out << (first ? "" : ",") << '[' << cell.v << ',' << cell.column << ',' << jsonString(*cell.text) << ']';
        first = false;
    }
}

void writeStrings(std::ostream& out, const std::vector<std::string>& list) {
    out << '[';
    for (std::size_t k = 0; k < list.size(); ++k) out << (k == 0 ? "" : ",") << jsonString(list[k]);
    out << ']';
}

void writeList(std::ostream& out, const std::vector<int>& list) {
    out << '[';
    for (std::size_t k = 0; k < list.size(); ++k) out << (k == 0 ? "" : ",") << list[k];
    out << ']';
}

// The question exercise mode asks before the step, or null.
void writeQuestion(std::ostream& out, const TraceQuestion& question) {
    // A step without a question gets null. Every other kind gets the same six keys, with empty
    // lists or strings where it has nothing to say.
    if (question.kind == TraceQuestion::none) {
        out << "null";
        return;
    }
    const char* kind = question.kind == TraceQuestion::vertex ? "vertex"
                       : question.kind == TraceQuestion::edge ? "edge"
                                                              : "choice";
    out << "{\"kind\":\"" << kind << "\",\"answer\":" << question.answer << ",\"choices\":";
    writeStrings(out, question.choices);
    out << ",\"ties\":";
    writeList(out, question.ties);
    out << ",\"rule\":" << jsonString(question.tieRule) << ",\"reason\":" << jsonString(question.reason) << '}';
}

// The vertices the result shows filled: those a search visited, the ends
// of the result's edges, and the start.
std::vector<int> resultVertices(const Trace& trace, const PageGraph& graph) {
    // One flag per vertex removes duplicates, and the loop at the end yields ascending order:
    // result edges 2-3 and 0-2 with start 0 give 0, 2, 3.
    std::vector<bool> filled(graph.V, false);
    for (const int v : trace.order) filled[v] = true;
    // Edge numbers index graph.ends directly, so the graph must be the view, directed or not, that
    // the trace ran on.
    for (const int e : trace.resultEdges) filled[graph.ends[e].first] = filled[graph.ends[e].second] = true;
    if (trace.start >= 0) filled[trace.start] = true;
    std::vector<int> vertices;
    for (int v = 0; v < graph.V; ++v) {
        if (filled[v]) vertices.push_back(v);
    }
    return vertices;
}

// Writes what holds for the whole run first, then the steps, then the result. A step's drawing and
// cells mean something only on top of the table written before and all earlier steps.
void writeSteps(std::ostream& out, const Trace& trace, const PageGraph& graph) {
    const int E = static_cast<int>(graph.ends.size());
    out << "{\"algorithm\":\"" << algorithmName(trace.algorithm)
        << "\",\"directed\":" << (trace.directed ? "true" : "false") << ",\"vertexCount\":" << graph.V
        << ",\"edgeCount\":" << E << ",\"start\":" << trace.start << ",\"target\":" << trace.target << ",\n\"code\":";
    writeStrings(out, pseudoCode(trace.algorithm));
    // Dijkstra's lines for negative weights (all from the eighth on) only
    // where the run can meet one.
    out << ",\"hiddenLines\":[";
    if (trace.algorithm == TraceAlgorithm::dijkstra && !trace.negativeReachable) {
        // Lines count from 0 here, so 7 is the eighth. A pseudo-code of ten lines would give
        // [7,8,9].
        for (std::size_t line = 7; line < pseudoCode(trace.algorithm).size(); ++line)
            out << (line > 7 ? "," : "") << line;
    }
    out << "]";
    out << ",\n\"columns\":";
    writeStrings(out, trace.columns);
    out << ",\"cellNames\":";
    writeStrings(out, trace.cellNames);
    out << ",\"edgeNames\":";
    writeStrings(out, graph.labels);
    out << ",\"ends\":[";
    for (int e = 0; e < E; ++e)
        out << (e == 0 ? "[" : ",[") << graph.ends[e].first << ',' << graph.ends[e].second << ']';
    out << ']';
    // The state the steps below move forward. Its cells have to be written before that loop, while
    // they still hold the table before the first step.
    TraceState drawing = bareDrawing(trace, graph.V, E);
    out << ",\n\"table\":[";
    for (int v = 0; v < graph.V; ++v) {
        out << (v == 0 ? "" : ",");
        writeStrings(out, drawing.cells[v]);
    }
    out << "],\"steps\":[";
    StepChanges changes;
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& step = trace.steps[k];
        // Steps are numbered from 1, as in the console trace, though k starts at 0. The container
        // line falls back to the console's when the page has none of its own.
        out << (k == 0 ? "" : ",") << "\n{\"t\":" << jsonString("Schritt " + std::to_string(k + 1) + ": " + step.text)
            << ",\"c\":" << jsonString(step.pageContainer.empty() ? step.container : step.pageContainer) << ",\"v\":" << step.vertex << ",\"e\":" << step.edge
            << ",\"l\":" << pseudoCodeLine(step.event) << ",\"d\":[";
        // Must precede the writers below: they list this step's differences, and the note is read
        // from the drawing after the step.
        changes.apply(drawing, step);
        writeDrawingChanges(out, changes);
        out << "],\"x\":[";
        writeCellChanges(out, changes);
        // The note is written in full at every step, unlike drawing and cells.
        out << "],\"n\":" << jsonString(drawing.note) << ",\"q\":";
        writeQuestion(out, step.question);
        out << '}';
    }
    out << "],\n\"result\":" << jsonString(trace.result) << ",\"resultEdges\":";
    writeList(out, trace.resultEdges);
    out << ",\"resultVertices\":";
    writeList(out, resultVertices(trace, graph));
    out << ",\"cycle\":";
    writeList(out, trace.cycleEdges);
    out << '}';
}

// The page's markup, style and script are TracePage.html, TracePage.css
// and the TracePage*.js files joined, embedded by the build. The style and script stand
// inside their elements as they are, so neither may close it; the markup
// names the places of the page's parts by comments (<!--title--> ...).
static_assert(pageStyle.find("</style") == std::string_view::npos, "TracePage.css must not hold </style");
// An HTML parser ends the element at the first such text, even inside a JavaScript string, and
// would treat the rest of the script as markup.
static_assert(pageScript.find("</script") == std::string_view::npos, "the TracePage*.js files must not hold </script");
// writeTracePage passes over a missing place without an error, so a page without its run or its
// drawing has to be stopped at compile time.
static_assert(pageMarkup.find("<!--data-->") != std::string_view::npos &&
                  pageMarkup.find("<!--drawing-->") != std::string_view::npos,
              "TracePage.html must name the places of the data and the drawing");

}  // namespace

// Both limits are still allowed, and exceeding one is enough: 500 vertices with 1000 edges fit,
// 501 vertices with 10 edges do not.
bool isTooLargeForPage(int vertexCount, int edgeCount) {
    return vertexCount > pageVertexLimit || edgeCount > pageEdgeLimit;
}

namespace {

// The page's graph from the ends and weights of each edge by its name.
PageGraph pageGraphOf(int V, std::vector<std::pair<int, int>> ends, const std::vector<double>& weights, bool directed) {
    // The parameter is moved from here, so everything below reads graph.ends.
    PageGraph graph{V, std::move(ends), {}};
    // Built from all edges at once, because telling parallel edges apart takes knowledge of the
    // others.
    const EdgeMarks marks(graph.ends, directed);
    for (std::size_t k = 0; k < weights.size(); ++k) {
        // An edge 0-1 of weight 7 becomes "Kante 0-1 [7]", or "Kante 0->1 [7]" when directed,
        // followed by its mark. Weights and ends must run in step, as k indexes both.
        graph.labels.push_back("Kante " + std::to_string(graph.ends[k].first) + (directed ? "->" : "-") +
                               std::to_string(graph.ends[k].second) + " [" + exactNumber(weights[k]) + "]" +
                               marks.of(static_cast<int>(k)));
    }
    return graph;
}

}  // namespace

PageGraph pageGraph(const EdgeWeightedGraph& G) {
    std::vector<std::pair<int, int>> ends;
    std::vector<double> weights;
    // The order of edges() is what the trace's edge numbers refer to, so no edge may be skipped or
    // moved here.
    for (const Edge& e : G.edges()) {
        ends.emplace_back(e.either(), e.other(e.either()));
        weights.push_back(e.weight());
    }
    return pageGraphOf(G.getV(), std::move(ends), weights, false);
}

PageGraph pageGraph(const EdgeWeightedDigraph& G) {
    std::vector<std::pair<int, int>> ends;
    std::vector<double> weights;
    for (const DirectedEdge& e : G.edges()) {
        // Source before target, since the label's arrow and the page's pairs take the direction
        // from this order.
        ends.emplace_back(e.from(), e.to());
        weights.push_back(e.weight());
    }
    return pageGraphOf(G.getV(), std::move(ends), weights, true);
}

std::string shownFileName(const std::string& file) {
    // "/data/netz.txt" is shown as "netz.txt", while the relative "data/netz.txt" stays whole. The
    // leading slash guarantees that the search finds one.
    const std::string name = !file.empty() && file[0] == '/' ? file.substr(file.find_last_of('/') + 1) : file;
    return printableName(name, true);
}

void writeTracePage(std::ostream& out, const Trace& trace, const PageGraph& graph, const std::string& svg,
                    const std::string& givenFile) {
    const std::string title = htmlEscaped(trace.title);
    const std::string file = htmlEscaped(shownFileName(givenFile));
    std::string_view rest = pageMarkup;
    // Each round copies the text up to the next comment, fills the place and goes on behind it.
    // What is filled in is never searched, because rest only views the template: a "<!--" inside
    // the SVG is not taken for a place.
    for (;;) {
        const std::size_t open = rest.find("<!--");
        // With no comment left, close becomes npos as well, so one test ends the loop for a
        // missing comment and for an unclosed one. The remainder is written after the loop.
        const std::size_t close = open == std::string_view::npos ? open : rest.find("-->", open);
        if (close == std::string_view::npos) break;
        out << rest.substr(0, open);
        // The 4 skips "<!--". For "<!--title-->" at 0, close is 9 and the name is the 5 characters
        // from 4. Names must match exactly, without spaces.
        const std::string_view place = rest.substr(open + 4, close - open - 4);
        if (place == "title") {
            out << title;
        } else if (place == "file") {
            out << file;
        } else if (place == "style") {
            out << pageStyle;
        } else if (place == "script") {
            out << pageScript;
        } else if (place == "drawing") {
            out << svg;
        } else if (place == "data") {
            writeSteps(out, trace, graph);
        } else {
            // A comment that names no place is copied unchanged, with its markers.
            out << rest.substr(open, close + 3 - open);
        }
        rest = rest.substr(close + 3);
    }
    out << rest;
}
