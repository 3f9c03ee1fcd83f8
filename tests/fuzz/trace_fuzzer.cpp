// libFuzzer target: the command line, the recorders and both writers of a
// recorded run. The input's lines up to a line "~~" are an argument list for
// parseCommandLine, which must either accept it consistently or refuse it
// with one printable line and status 2; the rest is a graph file on which
// every algorithm is traced: the trace must end with the menu's own report,
// and the page, named after the first argument, must be valid UTF-8 with no
// text of the file or the run able to start markup.

#include <cstdint>
#include <cstdlib>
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
#include "TempGraphFile.h"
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

void checkCommandLine(const std::vector<std::string>& args) {
    CommandLineCall call;
    std::ostringstream errors;
    const int status = parseCommandLine(args, call, errors);
    const std::string said = errors.str();
    if (status != 0) {
        require(status == 2, "a wrong call ends with status 2");
        require(said.rfind("kantenwerk: ", 0) == 0 && endsWith(said, " (Hilfe: kantenwerk --help)\n"),
                "a wrong call is told in the usual form");
        require(noControlBytes(said.substr(0, said.size() - 1)), "a wrong call is one line without control bytes");
        return;
    }
    require(said.empty(), "an accepted call says nothing");
    using Mode = CommandLineCall::Mode;
    if (call.mode == Mode::menu || call.mode == Mode::help) return;
    if (call.mode == Mode::werkbank) {
        require(!call.port || (*call.port >= 1 && *call.port <= 65535), "the Werkbank's port is one");
        return;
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
}

// The recorded text must end with the report the menu prints itself.
void checkTrace(const Trace& trace, const std::string& menuReport) {
    std::ostringstream text;
    writeTraceText(text, trace);
    require(trace.result == menuReport, "the trace's result is the menu's report");
    require(endsWith(text.str(), menuReport), "the trace ends with the menu's report");
}

void checkPage(const Trace& trace, const PageGraph& graph, const std::string& name) {
    std::ostringstream out;
    writeTracePage(out, trace, graph, "<svg></svg>", name);
    const std::string page = out.str();
    require(validUtf8(page), "the page is valid UTF-8");
    const std::string open = "<script type=\"application/json\" id=\"lauf\">";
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
            checkTrace(trace, menu.str());
            checkPage(trace, undirected, name);
        }
        const PrimMST prim(G, s);
        std::ostringstream primMenu;
        primReport(primMenu, prim.weight(), prim.edges());
        const Trace primTrace = tracePrim(G, s);
        checkTrace(primTrace, primMenu.str());
        checkPage(primTrace, undirected, name);
        for (const int t : {0, V / 2, V - 1}) {
            const DijkstraSP dsp(D, s, t);
            std::ostringstream pathMenu;
            pathReport(pathMenu, dsp.pathTo(t), dsp.hasPathTo(t), dsp.hasNegativeCycle(), t);
            const Trace pathTrace = traceDijkstra(D, s, t);
            checkTrace(pathTrace, pathMenu.str());
            checkPage(pathTrace, directed, name);
        }
    }
    const KruskalMST kruskal(G);
    std::ostringstream kruskalMenu;
    kruskalReport(kruskalMenu, kruskal.weight(), kruskal.edges());
    const Trace kruskalTrace = traceKruskal(G);
    checkTrace(kruskalTrace, kruskalMenu.str());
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
    checkCommandLine(args);
    if (cut == std::string::npos) return 0;

    const TempGraphFile file(input.substr(cut + 4));
    try {
        const GraphFile read = readGraphFile(file.path());
        if (read.vertexCount > maxVertices || read.edges.size() > static_cast<std::size_t>(maxEdges)) return 0;
        const EdgeWeightedGraph G(read);
        const EdgeWeightedDigraph D(read);
        traceEverything(G, D, args.empty() ? std::string() : args[0]);
    } catch (const std::runtime_error&) {
        // A file the reader refuses has nothing to trace; the file target
        // checks the refusals.
    }
    return 0;
}
