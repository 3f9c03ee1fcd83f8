// libFuzzer target: the command line, the recorders and both writers of a
// recorded run. The input's lines up to a line "~~" are an argument list for
// parseCommandLine, which must either accept it consistently or refuse it
// with one printable line and status 2; the rest is a graph file, written as
// graph.txt into a folder of the fuzzer's own. An accepted call that names
// no path outside that folder (no '/') is then run there, with a stand-in
// dot first on PATH: --help, --dot, --trace and --html with or without -o,
// its refusals and error lines (status, one printable line each; a failed
// page leaves no file). On the graph file every algorithm is traced: the
// trace must end with the menu's own report, the streamed text must be the
// stored trace's, and the page, named after the first argument, must be
// valid UTF-8 with no text of the file or the run able to start markup.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Console.h"
#include "DijkstraSP.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphFile.h"
#include "KruskalMST.h"
#include "PrimMST.h"
#include "RecordedRuns.h"
#include "Trace.h"
#include "TracePage.h"

namespace {

// Larger graphs reach no new code, only slower runs.
constexpr int maxVertices = 40;
constexpr int maxEdges = 200;

void require(bool condition, const char* what) {
    if (!condition) {
        std::cerr << "violated: " << what << std::endl;
        std::abort();
    }
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool noControlBytes(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// Written apart from the page's own check, from the table of well-formed
// sequences: the lead byte's range, the length, the second byte's range.
bool validUtf8(const std::string& text) {
    struct Form {
        unsigned leadLow, leadHigh;
        std::size_t length;
        unsigned secondLow, secondHigh;
    };
    static const Form forms[] = {
        {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
        {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
        {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
    };
    const auto at = [&text](std::size_t j) { return j < text.size() ? static_cast<unsigned char>(text[j]) : 0x100u; };
    for (std::size_t k = 0; k < text.size();) {
        const Form* form = nullptr;
        for (const Form& f : forms) {
            if (at(k) >= f.leadLow && at(k) <= f.leadHigh) form = &f;
        }
        if (!form) return false;
        for (std::size_t j = 1; j < form->length; ++j) {
            const unsigned low = j == 1 ? form->secondLow : 0x80;
            const unsigned high = j == 1 ? form->secondHigh : 0xBF;
            if (at(k + j) < low || at(k + j) > high) return false;
        }
        k += form->length;
    }
    return true;
}

// Returns whether parseCommandLine accepted the call, into `call`.
bool checkCommandLine(const std::vector<std::string>& args, CommandLineCall& call) {
    std::ostringstream errors;
    const int status = parseCommandLine(args, call, errors);
    const std::string said = errors.str();
    if (status != 0) {
        require(status == 2, "a wrong call ends with status 2");
        require(said.rfind("kantenwerk: ", 0) == 0 && endsWith(said, " (Hilfe: kantenwerk --help)\n"),
                "a wrong call is told in the usual form");
        require(noControlBytes(said.substr(0, said.size() - 1)), "a wrong call is one line without control bytes");
        return false;
    }
    require(said.empty(), "an accepted call says nothing");
    using Mode = CommandLineCall::Mode;
    if (call.mode == Mode::menu || call.mode == Mode::help) return true;
    if (call.mode == Mode::werkbank) {
        require(!call.port || (*call.port >= 1 && *call.port <= 65535), "the Werkbank's port is one");
        return true;
    }
    const std::string& algorithm = call.algorithm.algorithm;
    std::size_t vertices = 0;
    if (algorithm == "dfs" || algorithm == "bfs" || algorithm == "prim") {
        vertices = 1;
    } else if (algorithm == "dijkstra") {
        vertices = 2;
    } else {
        require(algorithm == "kruskal" || (algorithm.empty() && call.mode == Mode::dot), "a known algorithm");
    }
    require(call.algorithm.vertices.size() == vertices, "as many vertices as the algorithm needs");
    require(call.mode == Mode::html || !call.output, "-o only for a page");
    return true;
}

// The folder the calls run in, made once, with a stand-in dot in bin/ that
// draws every graph as an empty picture, but fails on a weight of 77777.
const std::filesystem::path& sandbox() {
    static const std::filesystem::path folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "kantenwerk-fuzz-XXXXXX").string();
        require(mkdtemp(name.data()) != nullptr, "a folder for the calls");
        const std::filesystem::path made(name);
        std::filesystem::create_directory(made / "bin");
        // A weight of 77777 makes it fail, as a broken Graphviz would.
        std::ofstream(made / "bin" / "dot") << "#!/bin/sh\ninput=$(cat)\ncase $input in *77777*)\n"
                                               "  echo 'dot: stand-in fails' >&2; exit 1;;\nesac\n"
                                               "echo '<svg></svg>'\n";
        chmod((made / "bin" / "dot").c_str(), 0755);
        const char* path = std::getenv("PATH");
        setenv("PATH", ((made / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        return made;
    }();
    // Registered once the folder is made, so that it is removed before its
    // name goes.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(sandbox(), ignored);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

// The sandbox's files besides bin/, by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "bin") names.push_back(entry.path().filename().string());
    }
    return names;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Runs an accepted call in the sandbox, which holds graph.txt alone, and
// checks what it wrote: every message a line of its own in the usual form,
// a failure told and leaving no page, a success writing what it was asked.
void checkRun(const std::vector<std::string>& args, const CommandLineCall& call) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = runCommandLine(args, out, errors, false);
    require(status >= 0 && status <= 2, "status 0, 1 or 2");
    const std::string said = errors.str();
    require(said.empty() || said.back() == '\n', "messages end their line");
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        require(startsWith(line, "kantenwerk: "), "a message starts with the program's name");
        require(noControlBytes(line), "a message holds no control bytes");
    }
    using Mode = CommandLineCall::Mode;
    const std::vector<std::string> files = filesIn(sandbox());
    const std::string* page = call.output ? &*call.output : nullptr;
    for (const std::string& name : files) {
        require(name == "graph.txt" || (page && name == *page), "no file but the page is left behind");
    }
    if (status != 0) {
        require(!said.empty(), "a failure is told");
        require(out.str().empty() || call.mode == Mode::dot, "a failure writes nothing");
        return;
    }
    switch (call.mode) {
        case Mode::help: require(startsWith(out.str(), "Aufruf: kantenwerk"), "the help"); break;
        case Mode::dot:
            require(startsWith(out.str(), "graph kantenwerk {") || startsWith(out.str(), "digraph kantenwerk {"),
                    "a drawing");
            break;
        case Mode::trace: require(!out.str().empty() && out.str().back() == '\n', "a trace of whole lines"); break;
        case Mode::html:
            if (page) {
                require(out.str().empty(), "a page with -o goes to its file");
                std::ifstream file(sandbox() / *page, std::ios::binary);
                std::string start(15, '\0');
                file.read(start.data(), static_cast<std::streamsize>(start.size()));
                require(start == "<!DOCTYPE html>", "the page is written whole");
            } else {
                require(startsWith(out.str(), "<!DOCTYPE html>"), "the page on the output");
            }
            break;
        case Mode::menu:
        case Mode::werkbank: break;  // neither is run here
    }
}

// The recorded text must end with the report the menu prints itself, and
// the text written as the run goes must be the stored trace's.
void checkTrace(const Trace& trace, const std::string& menuReport, const std::string& streamed) {
    std::ostringstream text;
    writeTraceText(text, trace);
    require(trace.result == menuReport, "the trace's result is the menu's report");
    require(endsWith(text.str(), menuReport), "the trace ends with the menu's report");
    require(streamed == text.str(), "the streamed trace is the stored trace's text");
}

void checkPage(const Trace& trace, const PageGraph& graph, const std::string& name) {
    std::ostringstream out;
    writeTracePage(out, trace, graph, "<svg></svg>", name);
    const std::string page = out.str();
    require(validUtf8(page), "the page is valid UTF-8");
    const std::string open = "<script type=\"application/json\" id=\"trace-data\">";
    const std::size_t data = page.find(open);
    require(data != std::string::npos, "the page holds its data");
    const std::size_t end = page.find("</script>", data);
    require(end != std::string::npos, "the data ends");
    const std::string json = page.substr(data + open.size(), end - data - open.size());
    for (const char c : json) {
        require(c != '<' && c != '>' && c != '&', "no markup in the data");
        require(c == '\n' || static_cast<unsigned char>(c) >= 0x20, "no raw control bytes in the data");
    }
    const std::size_t title = page.find("<title>");
    const std::size_t titleEnd = page.find("</title>");
    require(title != std::string::npos && titleEnd != std::string::npos, "the page has a title");
    const std::string titleText = page.substr(title + 7, titleEnd - title - 7);
    require(titleText.find('<') == std::string::npos, "the title holds no markup");
    require(page.find("<title>", title + 1) == std::string::npos, "one title");
}

void traceEverything(const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D, const std::string& name) {
    const int V = G.getV();
    if (V == 0) return;
    const PageGraph undirected = pageGraph(G);
    const PageGraph directed = pageGraph(D);
    for (const int s : {0, V - 1}) {
        for (const bool depthFirst : {true, false}) {
            std::ostringstream menu;
            searchReport(menu, G, s, depthFirst);
            const Trace trace = traceSearch(G, s, depthFirst);
            std::ostringstream streamed;
            traceSearch(G, s, depthFirst, &streamed);
            checkTrace(trace, menu.str(), streamed.str());
            checkPage(trace, undirected, name);
        }
        const PrimMST prim(G, s);
        std::ostringstream primMenu;
        primReport(primMenu, prim.weight(), prim.edges());
        const Trace primTrace = tracePrim(G, s);
        std::ostringstream primStreamed;
        tracePrim(G, s, &primStreamed);
        checkTrace(primTrace, primMenu.str(), primStreamed.str());
        checkPage(primTrace, undirected, name);
        for (const int t : {0, V / 2, V - 1}) {
            const DijkstraSP dsp(D, s, t);
            std::ostringstream pathMenu;
            pathReport(pathMenu, dsp.pathTo(t), dsp.hasPathTo(t), dsp.hasNegativeCycle(), t);
            const Trace pathTrace = traceDijkstra(D, s, t);
            std::ostringstream pathStreamed;
            traceDijkstra(D, s, t, &pathStreamed);
            checkTrace(pathTrace, pathMenu.str(), pathStreamed.str());
            checkPage(pathTrace, directed, name);
        }
    }
    const KruskalMST kruskal(G);
    std::ostringstream kruskalMenu;
    kruskalReport(kruskalMenu, kruskal.weight(), kruskal.edges());
    const Trace kruskalTrace = traceKruskal(G);
    std::ostringstream kruskalStreamed;
    traceKruskal(G, &kruskalStreamed);
    checkTrace(kruskalTrace, kruskalMenu.str(), kruskalStreamed.str());
    checkPage(kruskalTrace, undirected, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find("\n~~\n");
    const std::string head = input.substr(0, cut);
    std::vector<std::string> args;
    std::istringstream lines(head);
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    CommandLineCall call;
    const bool accepted = checkCommandLine(args, call);

    const std::filesystem::path& folder = sandbox();
    std::filesystem::current_path(folder);
    for (const std::string& name : filesIn(folder)) std::filesystem::remove_all(folder / name);
    if (cut != std::string::npos) std::ofstream(folder / "graph.txt", std::ios::binary) << input.substr(cut + 4);
    std::optional<GraphFile> read;
    try {
        if (cut != std::string::npos) read = readGraphFile((folder / "graph.txt").string());
    } catch (const std::runtime_error&) {
        // A file the reader refuses has nothing to trace; the file target
        // checks the refusals, the call below their messages.
    }
    const bool small =
        !read || (read->vertexCount <= maxVertices && read->edges.size() <= static_cast<std::size_t>(maxEdges));
    // One call also on a graph of a page's size and past it, with few edges.
    const bool fewEdges =
        !read || (read->vertexCount <= 2 * pageVertexLimit && read->edges.size() <= static_cast<std::size_t>(maxEdges));
    // Run only what names nothing outside the sandbox and could be a real
    // argument list: the system passes no argument with a NUL byte in it,
    // while a file name would end there.
    bool inside = true;
    for (const std::string& arg : args) {
        inside = inside && arg.find('/') == std::string::npos && arg.find('\0') == std::string::npos;
    }
    // The menu would wait for typed input, the Werkbank for requests; each
    // has a target of its own.
    const bool waits = call.mode == CommandLineCall::Mode::menu || call.mode == CommandLineCall::Mode::werkbank;
    if (accepted && fewEdges && inside && !waits) checkRun(args, call);

    if (!read || !small) return 0;
    try {
        const EdgeWeightedGraph G(*read);
        const EdgeWeightedDigraph D(*read);
        traceEverything(G, D, args.empty() ? std::string() : args[0]);
    } catch (const std::runtime_error&) {
        // The graphs check the edge count the reader leaves to them.
    }
    return 0;
}
