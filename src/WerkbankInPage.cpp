// The Werkbank's handler built to WebAssembly for kantenwerk.html: the page
// calls the pure part directly with the requests it would send the server,
// and Graphviz is the page's own (viz.js), reached through Module.
// Besides, the --trace text and the page of a run, for the comparison of this
// build with the program under node.
#include <emscripten.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphFile.h"
#include "RecordedRuns.h"
#include "Trace.h"
#include "TracePage.h"
#include "WerkbankHandler.h"

namespace {

// Module.kantenwerkLayout(program, arguments, dot) answers "S" and the SVG,
// or "E" and why it drew nothing.
// clang-format off
EM_JS(char*, pageLayout, (const char* program, const char* arguments, const char* dot), {
    let answer;
    try {
        answer = "S" + Module.kantenwerkLayout(UTF8ToString(program), UTF8ToString(arguments).split("\n"),
                                               UTF8ToString(dot));
    } catch (error) {
        answer = "E" + String(error && error.message || error);
    }
    return allocateUTF8(answer);
});
// clang-format on

std::optional<std::string> layoutInPage(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& dot, std::string& error) {
    std::string joined;
    for (const std::string& argument : arguments) joined += (joined.empty() ? "" : "\n") + argument;
    char* answer = pageLayout(program.c_str(), joined.c_str(), dot.c_str());
    std::string text(answer);
    std::free(answer);
    if (text.empty() || text[0] != 'S') {
        error = text.empty() ? "keine Antwort" : text.substr(1);
        return std::nullopt;
    }
    return text.substr(1);
}

WerkbankResponse lastResponse;
std::string lastText;

}  // namespace

extern "C" {

// One request as the server gets it; the answer's body and type wait in
// kantenwerkBody() and kantenwerkType() until the next call.
EMSCRIPTEN_KEEPALIVE int kantenwerkHandle(const char* method, const char* path, const char* body) {
    WerkbankRequest request;
    request.method = method;
    request.path = path;
    request.body = body;
    lastResponse = handleWithoutFolder(request, layoutInPage);
    return lastResponse.status;
}

EMSCRIPTEN_KEEPALIVE const char* kantenwerkBody() { return lastResponse.body.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* kantenwerkType() { return lastResponse.contentType.c_str(); }

// --trace's text of a graph file's bytes, or --html's page with `svg` as its
// drawing when `svg` is not null; "!" and the reader's message for a file
// it refuses. Both views are read from the file, as the command line does.
EMSCRIPTEN_KEEPALIVE const char* kantenwerkRun(const char* text, const char* file, const char* algorithm, int start,
                                               int target, const char* svg) {
    std::ostringstream out;
    try {
        const GraphFile contents = readGraphText(text);
        const EdgeWeightedGraph G(contents);
        const EdgeWeightedDigraph D(contents);
        if (svg == nullptr) {
            traceAlgorithm(algorithm, G, D, start, target, &out);
        } else {
            const Trace trace = traceAlgorithm(algorithm, G, D, start, target);
            writeTracePage(out, trace, trace.directed ? pageGraph(D) : pageGraph(G), svg, file);
        }
        lastText = out.str();
    } catch (const std::runtime_error& e) {
        lastText = std::string("!") + e.what();
    }
    return lastText.c_str();
}
}
