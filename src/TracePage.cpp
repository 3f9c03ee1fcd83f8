#include "TracePage.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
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

extern char** environ;

namespace {

// Measured with Graphviz 2.43 (README): dot's layered drawing, which the
// README's pictures show, takes up to 1.3 s within 100 vertices and 150
// edges, then grows steeply (3 to 7 s at 100 and 250, 32 s at 300 and
// 500). Beyond, neato with overlapping vertices pushed apart takes at most
// 2.4 s within the page's limit, far from the command line's time limit.
constexpr int layeredVertices = 100;
constexpr int layeredEdges = 150;
constexpr int pageVertices = 500;
constexpr int pageEdges = 1000;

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
    std::vector<bool> filled(graph.V, false);
    for (const int v : trace.order) filled[v] = true;
    for (const int e : trace.resultEdges) filled[graph.ends[e].first] = filled[graph.ends[e].second] = true;
    if (trace.start >= 0) filled[trace.start] = true;
    std::vector<int> vertices;
    for (int v = 0; v < graph.V; ++v) {
        if (filled[v]) vertices.push_back(v);
    }
    return vertices;
}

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
        out << (k == 0 ? "" : ",") << "\n{\"t\":" << jsonString("Schritt " + std::to_string(k + 1) + ": " + step.text)
            << ",\"c\":" << jsonString(step.pageContainer.empty() ? step.container : step.pageContainer) << ",\"v\":" << step.vertex << ",\"e\":" << step.edge
            << ",\"l\":" << pseudoCodeLine(step.event) << ",\"d\":[";
        changes.apply(drawing, step);
        writeDrawingChanges(out, changes);
        out << "],\"x\":[";
        writeCellChanges(out, changes);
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

// Restores the previous handling of SIGPIPE when it ends: a dot that quits
// early must not end this program while it writes to it.
class IgnoredBrokenPipe {
public:
    IgnoredBrokenPipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous);
    }
    ~IgnoredBrokenPipe() { sigaction(SIGPIPE, &previous, nullptr); }
    IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
    IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

private:
    struct sigaction previous {};
};

// A pipe whose ends close themselves.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    }
    ~Pipe() {
        close(0);
        close(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return ends[0] >= 0; }
    void close(int k) {
        if (ends[k] >= 0) ::close(ends[k]);
        ends[k] = -1;
    }
};

// The page's markup, style and script are TracePage.html, TracePage.css
// and the TracePage*.js files joined, embedded by the build. The style and script stand
// inside their elements as they are, so neither may close it; the markup
// names the places of the page's parts by comments (<!--title--> ...).
static_assert(pageStyle.find("</style") == std::string_view::npos, "TracePage.css must not hold </style");
static_assert(pageScript.find("</script") == std::string_view::npos, "the TracePage*.js files must not hold </script");
static_assert(pageMarkup.find("<!--data-->") != std::string_view::npos &&
                  pageMarkup.find("<!--drawing-->") != std::string_view::npos,
              "TracePage.html must name the places of the data and the drawing");

}  // namespace

bool isTooLargeForPage(int vertexCount, int edgeCount) { return vertexCount > pageVertices || edgeCount > pageEdges; }

std::vector<std::string> layoutArguments(int vertexCount, int edgeCount) {
    if (vertexCount <= layeredVertices && edgeCount <= layeredEdges) return {"-Tsvg"};
    return {"-Kneato", "-Goverlap=scale", "-Tsvg"};
}

std::optional<std::string> layoutWithDot(const std::string& program, const std::vector<std::string>& arguments,
                                         int seconds, const std::string& dotText, std::string& error, bool& missing,
                                         const std::function<void()>& slow) {
    missing = false;
    const IgnoredBrokenPipe ignored;
    Pipe in;
    Pipe out;
    if (!in.ok() || !out.ok()) {
        error = "keine Pipe für " + program + ": " + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.ends[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    in.close(0);
    out.close(1);
    if (spawned != 0) {
        missing = spawned == ENOENT;
        error = program + " lässt sich nicht starten: " + std::strerror(spawned);
        return std::nullopt;
    }

    // Write and read in turns, so that neither side waits for the other
    // with a full pipe.
    fcntl(in.ends[1], F_SETFL, O_NONBLOCK);
    std::string svg;
    std::size_t written = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(seconds);
    auto notice = slow ? started + std::chrono::seconds(2) : deadline;  // when to call slow; deadline once called
    bool timedOut = false;
    while (out.ends[0] >= 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            timedOut = true;
            break;
        }
        if (now >= notice) {
            slow();
            notice = deadline;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, notice) - now);
        pollfd fds[2] = {{out.ends[0], POLLIN, 0}, {in.ends[1], POLLOUT, 0}};
        const nfds_t count = in.ends[1] >= 0 ? 2 : 1;
        if (poll(fds, count, static_cast<int>(wait.count()) + 1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in.ends[1], dotText.data() + written, dotText.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == dotText.size()) in.close(1);
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            char buffer[1 << 16];
            const ssize_t n = read(out.ends[0], buffer, sizeof buffer);
            if (n > 0) {
                svg.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                out.close(0);
            }
        }
    }
    in.close(1);
    out.close(0);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        error = program + " brauchte länger als " + std::to_string(seconds) + " Sekunden";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || written != dotText.size()) {
        error = program + " ist gescheitert";
        return std::nullopt;
    }
    // The page holds the drawing itself, without dot's XML prolog.
    const std::size_t begin = svg.find("<svg");
    if (begin == std::string::npos) {
        error = program + " schrieb kein SVG";
        return std::nullopt;
    }
    return svg.substr(begin);
}

namespace {

// The page's graph from the ends and weights of each edge by its name.
PageGraph pageGraphOf(int V, std::vector<std::pair<int, int>> ends, const std::vector<double>& weights, bool directed) {
    PageGraph graph{V, std::move(ends), {}};
    const EdgeMarks marks(graph.ends, directed);
    for (std::size_t k = 0; k < weights.size(); ++k) {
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
        ends.emplace_back(e.from(), e.to());
        weights.push_back(e.weight());
    }
    return pageGraphOf(G.getV(), std::move(ends), weights, true);
}

std::string shownFileName(const std::string& file) {
    const std::string name = !file.empty() && file[0] == '/' ? file.substr(file.find_last_of('/') + 1) : file;
    return printableName(name, true);
}

void writeTracePage(std::ostream& out, const Trace& trace, const PageGraph& graph, const std::string& svg,
                    const std::string& givenFile) {
    const std::string title = htmlEscaped(trace.title);
    const std::string file = htmlEscaped(shownFileName(givenFile));
    std::string_view rest = pageMarkup;
    for (;;) {
        const std::size_t open = rest.find("<!--");
        const std::size_t close = open == std::string_view::npos ? open : rest.find("-->", open);
        if (close == std::string_view::npos) break;
        out << rest.substr(0, open);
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
            out << rest.substr(open, close + 3 - open);
        }
        rest = rest.substr(close + 3);
    }
    out << rest;
}
