/*
 * Turns one parsed request into one complete response. handle sends it through the gate, then
 * routed finds path and method in the routes table and calls the matching Routes method; a route
 * that takes a graph parses it from the body, works on that copy and packs the result as JSON or
 * HTML. Refusals are thrown from wherever they are found and become a status with a reason in
 * answered or, for the gate, in refuseStranger. The methods leave no result behind for a later
 * request. handleWithoutFolder goes the same way without the gate, the folder's routes and the
 * security headers.
 */
#include "WerkbankHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "Console.h"
#include "GraphDot.h"
#include "RecordedRuns.h"
#include "Trace.h"
#include "TracePage.h"
#include "Werkbank.css.h"
#include "Werkbank.js.h"
#include "WerkbankDrawing.h"
#include "WerkbankExample.h"
#include "WerkbankFolder.h"
#include "WerkbankFrame.js.h"
#include "WerkbankJson.h"
#include "WerkbankPanel.html.h"
#include "WerkbankRefusal.h"

namespace {

// The loop goes over all bytes and collects the differences in one value, so its time does not
// tell how many leading bytes matched. One differing bit is enough: 'a' ^ 'b' is 3, and no later
// byte can clear it. Different lengths return at once, which also keeps b[k] in range.
bool constantTimeEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    for (std::size_t k = 0; k < a.size(); ++k) differ |= static_cast<unsigned char>(a[k] ^ b[k]);
    return differ == 0;
}

WerkbankResponse jsonResponse(std::string body) {
    WerkbankResponse response;
    response.body = std::move(body);
    return response;
}

WerkbankResponse htmlResponse(std::string body) {
    WerkbankResponse response;
    response.contentType = "text/html; charset=utf-8";
    response.body = std::move(body);
    return response;
}

// The style and script texts are pasted raw into HTML, where the parser ends such an element at
// the first closing tag, even one inside a string or a comment. The rest would then show up as
// page text, so the build stops instead.
static_assert(werkbankStyle.find("</style") == std::string_view::npos, "Werkbank.css must not hold </style");
static_assert(werkbankScript.find("</script") == std::string_view::npos, "Werkbank.js must not hold </script");
static_assert(werkbankFrameScript.find("</script") == std::string_view::npos,
              "WerkbankFrame.js must not hold </script");

// The Werkbank's own page: the panel above the frame that shows a run.
std::string werkbankPage() {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Werkbank – "
        "kantenwerk</title>\n<link rel=\"icon\" href=\"data:,\">\n"
        "<style>\n";
    page += werkbankStyle;
    page += "</style>\n</head>\n<body>\n";
    // The example's fields go up to the page's limits.
    std::string panel(werkbankPanel);
    // Replaces the first occurrence of a mark. The panel must hold it: a failed find gives npos,
    // and replace then throws std::out_of_range, which answered turns into a 500.
    const auto fill = [&panel](const std::string& mark, int limit) {
        panel.replace(panel.find(mark), mark.size(), std::to_string(limit));
    };
    fill("@PAGE_VERTEX_LIMIT@", pageVertexLimit);
    fill("@PAGE_EDGE_LIMIT@", pageEdgeLimit);
    // 14 is the length of the mark @FRAME_SCRIPT@ and must change with it. The script goes in
    // after the limits, so their marks are not searched for in its text.
    panel.replace(panel.find("@FRAME_SCRIPT@"), 14, werkbankFrameScript);
    page += panel;
    page += "<script>\n";
    page += werkbankScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

// The result of the recorded run: its edges are named by their place in
// edges(), in the menu's order, so their sums are the menu's.
RunSummary summaryOf(const RunCall& call, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D,
                     const Trace& trace) {
    RunSummary summary;
    std::ostringstream weight;
    if (call.algorithm == "prim" || call.algorithm == "kruskal") {
        const std::vector<Edge> edges = G.edges();
        double sum = 0;
        // A name is an index into edges(), so the trace must come from this same G; an edge list
        // in another order would give the weights of other edges.
        for (const int name : trace.resultEdges) sum += edges[name].weight();
        // The stream's default format keeps six significant digits: a sum of 1234567 reads
        // 1.23457e+06, and 0.1 + 0.2 reads 0.3.
        weight << sum;
        summary.kind = RunSummary::tree;
        summary.weight = weight.str();
    } else if (call.algorithm == "dijkstra") {
        summary.kind = RunSummary::noPath;
        // The negative cycle is asked about first, so it is the reason given even when the target
        // was not reached either. Both cases keep the kind noPath and leave the weight unset.
        if (trace.negativeCycle) {
            summary.reason = "Negativer Zyklus gefunden";
        } else if (!trace.targetReached) {
            summary.reason = "Kein Weg gefunden";
        } else {
            const std::vector<DirectedEdge> edges = D.edges();
            summary.kind = RunSummary::path;
            // The path is the start followed by the head of each result edge, so the edges must
            // come in path order: start 0 with 0->2 and 2->5 gives 0, 2, 5. Without result edges
            // only the start remains, at cost 0.
            summary.vertices.push_back(call.start);
            double cost = 0;
            for (const int name : trace.resultEdges) {
                summary.vertices.push_back(edges[name].to());
                cost += edges[name].weight();
            }
            weight << cost;
            summary.weight = weight.str();
        }
    } else {
        // For the remaining algorithms the result is the order of vertices; kind stays at its
        // default and no weight is given.
        summary.vertices = trace.order;
    }
    return summary;
}

// The routes, each a request that passed the gate.
struct Routes {
    // The request and the layout are held by reference, so a Routes must not outlive the call that
    // builds it.
    const WerkbankRequest& request;
    // handleWithoutFolder passes -1 here, so a route among the pure ones must not use it.
    int folder;
    const WerkbankLayout& layout;

    WerkbankResponse panel() const { return htmlResponse(werkbankPage()); }

    WerkbankResponse files() const { return jsonResponse(filesAnswer(graphFilesIn(folder))); }

    WerkbankResponse openFile() const {
        const std::string name = openRequestOf(request.body);
        // The result can be dereferenced because quiet is false: a file that is no graph file then
        // ends in a refusal, not in an empty optional.
        return jsonResponse(openAnswer(name, *readGraphIn(folder, name, false)));
    }

    // A file the page read itself, checked as a file of the folder is.
    WerkbankResponse readText() const {
        const ReadRequest read = readRequestOf(request.body);
        return jsonResponse(openAnswer(read.file, graphOfText(read.file, read.text)));
    }

    WerkbankResponse run() const {
        const RunRequest run = runRequestOf(request.body, true);
        const EdgeWeightedGraph G = undirectedOf(run.graph);
        const EdgeWeightedDigraph D = directedOf(run.graph);
        const Trace trace = traceAlgorithm(run.call.algorithm, G, D, run.call.start, run.call.target);
        bool laidOutAnew = false;
        const std::string svg = drawingOf(layout, trace, G, D, run.pinned, &laidOutAnew);
        // Places sent with the request go back unchanged as long as drawingOf kept them. If it
        // laid the graph out anew, or none were sent, they are read from the SVG, so the page gets
        // places that belong to the drawing it shows.
        std::optional<Places> places = laidOutAnew ? std::nullopt : run.pinned;
        if (!places) places = placesOf(svg, run.graph.V);
        return jsonResponse(runAnswer(pageOf(trace, G, D, svg, shownFile(run, trace)), summaryOf(run.call, G, D, trace),
                                      trace.result, places, laidOutAnew));
    }

    // The page --html writes for the graph saved under `file`, or, with the
    // screen's places, the page with every vertex where the screen has it.
    WerkbankResponse page() const {
        const RunRequest run = runRequestOf(request.body, true);
        const EdgeWeightedGraph G = undirectedOf(run.graph);
        const EdgeWeightedDigraph D = directedOf(run.graph);
        // The trace is worked out again from the request, since nothing of an earlier run is kept.
        // Unlike run, this route hands back no places, so it does not ask whether the layout is
        // new.
        const Trace trace = traceAlgorithm(run.call.algorithm, G, D, run.call.start, run.call.target);
        return htmlResponse(pageOf(trace, G, D, drawingOf(layout, trace, G, D, run.pinned), shownFile(run, trace)));
    }

    // A file holds one list of edges, the undirected view's: a run on the
    // directed view after edits that left the views apart says so in its
    // page, since the file would not give it.
    static std::string shownFile(const RunRequest& run, const Trace& trace) {
        if (!trace.directed || viewsEqual(run.graph)) return run.file;
        return run.file + " (gerichtete Sicht nach Änderungen, nicht die Datei)";
    }

    // Choices 8 and 9 of the menu on both views.
    WerkbankResponse edit() const {
        EditRequest edit = editRequestOf(request.body);
        WerkbankGraph& graph = edit.graph;
        const int v = edit.v;
        const int w = edit.w;
        const std::string ends = std::to_string(v) + " ; " + std::to_string(w);
        std::string message;
        bool changed = false;
        if (!edit.add) {
            // The undirected view takes the edge in either direction, the directed one only from v
            // to w. With 3-5 in both views, deleting (5, 3) removes it from the undirected list
            // alone, and viewsEqual is false from then on. Of parallel edges only the earliest
            // goes.
            const auto undirected =
                std::find_if(graph.undirected.begin(), graph.undirected.end(),
                             [&](const FileEdge& e) { return (e.v == v && e.w == w) || (e.v == w && e.w == v); });
            const auto directed = std::find_if(graph.directed.begin(), graph.directed.end(),
                                               [&](const FileEdge& e) { return e.v == v && e.w == w; });
            // This must be settled before the erasures: erasing invalidates the found iterator and
            // end(), so a later comparison would mean nothing. One hit in either view counts as a
            // change.
            changed = undirected != graph.undirected.end() || directed != graph.directed.end();
            if (undirected != graph.undirected.end()) graph.undirected.erase(undirected);
            if (directed != graph.directed.end()) graph.directed.erase(directed);
            message = "Die Kante (" + ends + (changed ? ") wurde gelöscht." : ") wurde nicht gefunden.");
        } else {
            // After deletions the views can differ in length, so the longer one decides. With 10
            // and 9 edges, 11 are checked against the limit, counting the new edge.
            const std::size_t E = std::max(graph.undirected.size(), graph.directed.size());
            if (isTooLargeForPage(graph.V, static_cast<int>(E) + 1)) {
                refuse(400, "Eine Kante mehr wäre zu viel für eine Seite (höchstens " + std::to_string(pageEdgeLimit) +
                                " Kanten)");
            }
            // Appending at the end of both lists keeps them in the order of adding, on which the
            // rebuilt adjacency lists depend.
            graph.undirected.push_back(FileEdge{v, w, double(edit.weight)});
            graph.directed.push_back(FileEdge{v, w, double(edit.weight)});
            changed = true;
            message = "Die Kante (" + ends + " ; " + std::to_string(edit.weight) + ") wurde hinzugefügt.";
        }
        return jsonResponse(editAnswer(graph, message, changed));
    }

    // The undirected view's edges, as a graph file holds one list; an
    // existing name only when the request says to overwrite it.
    WerkbankResponse save() const {
        const SaveRequest save = saveRequestOf(request.body);
        saveIn(folder, save.file, fileText(save.graph.V, save.graph.undirected), save.overwrite);
        return jsonResponse(savedAnswer(savedMessage(save), save.file));
    }

    // What save writes, for the page to download.
    WerkbankResponse text() const {
        // The body is parsed as for save, but overwrite plays no part, since nothing is written
        // here.
        const SaveRequest save = saveRequestOf(request.body);
        return jsonResponse(textAnswer(fileText(save.graph.V, save.graph.undirected), savedMessage(save), save.file));
    }

    // Names the undirected view only when the views differ, because the file holds that list alone
    // and reading it back would not restore the directed one.
    static std::string savedMessage(const SaveRequest& save) {
        std::string message = save.file + " gespeichert";
        if (!viewsEqual(save.graph))
            message += " (die Kanten der ungerichteten Sicht; die gerichtete weicht nach den Änderungen ab)";
        return message;
    }

    WerkbankResponse example() const {
        const ExampleRequest example = exampleRequestOf(request.body);
        // Different weights need at least E whole numbers between low and high, both included: 1
        // to 5 holds five, so six edges are refused. With equal weights the width of the range
        // does not matter.
        if (!example.equalWeights && example.high - example.low + 1 < example.E) {
            refuse(400, "Für " + std::to_string(example.E) + " verschiedene Gewichte ist der Bereich zu klein");
        }
        const WerkbankGraph graph =
            exampleGraph(example.seed, example.V, example.E, example.low, example.high, example.equalWeights);
        // The name is only proposed to the page, as in beispiel-7.txt for seed 7; no file is
        // written.
        return jsonResponse(exampleAnswer(graph, "beispiel-" + std::to_string(example.seed) + ".txt"));
    }
};

struct Route {
    const char* method;
    const char* path;
    WerkbankResponse (Routes::*answer)() const;
};

// The pure part first: the page's WebAssembly build has only these (and
// takes the panel's markup from "/" when the page is made).
constexpr Route routes[] = {
    {"GET", "/", &Routes::panel},               {"POST", "/api/run", &Routes::run},
    {"POST", "/api/page", &Routes::page},       {"POST", "/api/edge", &Routes::edit},
    {"POST", "/api/example", &Routes::example}, {"POST", "/api/read", &Routes::readText},
    {"POST", "/api/text", &Routes::text},       {"GET", "/api/files", &Routes::files},
    {"POST", "/api/open", &Routes::openFile},   {"POST", "/api/save", &Routes::save},
};
// Counts the leading entries of routes, from the panel to text. A new route that needs no folder
// belongs before /api/files, and this number must grow with it; otherwise handleWithoutFolder
// would not reach the last pure route.
constexpr std::size_t pureRoutes = 7;

// The lookup is exact, so name must be in lower case, as the request's header names are.
std::optional<std::string> headerOf(const WerkbankRequest& request, const char* name) {
    const auto found = request.headers.find(name);
    if (found == request.headers.end()) return std::nullopt;
    return found->second;
}

// The gate: nothing behind it runs for a request from elsewhere.
void admit(const WerkbankRequest& request, int port, const std::string& secret) {
    const std::string own = std::to_string(port);
    // The Host must be there and name this port, such as localhost:8080 for port 8080. A page
    // under another name that resolves to this machine sends that name as Host and stops here.
    const std::optional<std::string> host = headerOf(request, "host");
    if (!host || (*host != "127.0.0.1:" + own && *host != "localhost:" + own)) {
        refuse(403, "Fremder Host: die Werkbank antwortet nur unter 127.0.0.1:" + own + " oder localhost:" + own);
    }
    // A missing Origin passes, since browsers leave it out when an address is simply opened; the
    // key is still required then.
    const std::optional<std::string> origin = headerOf(request, "origin");
    if (origin && *origin != "http://127.0.0.1:" + own && *origin != "http://localhost:" + own) {
        refuse(403, "Fremde Herkunft: eine andere Seite darf die Werkbank nicht steuern");
    }
    const auto key = request.query.find("key");
    if (key == request.query.end() || !constantTimeEqual(key->second, secret)) {
        refuse(403, "Ohne den richtigen Schlüssel aus der Adresse antwortet die Werkbank nicht");
    }
}

WerkbankResponse routed(const Routes& answering, std::size_t routeCount) {
    const WerkbankRequest& request = answering.request;
    // Only the first routeCount entries are looked at, which is how handleWithoutFolder leaves out
    // the folder's routes.
    for (std::size_t k = 0; k < routeCount; ++k) {
        const Route& route = routes[k];
        if (request.path == route.path && request.method == route.method) return (answering.*route.answer)();
    }
    // rfind from position 0 tests for the prefix. Whatever lies under /api/ and found no route
    // gets 405, even an unknown path: GET /api/run gives 405, GET /x gives 404. refuse throws, so
    // no return follows.
    if (request.path == "/" || request.path.rfind("/api/", 0) == 0) {
        refuse(405, "Diese Art der Anfrage gibt es hier nicht");
    }
    refuse(404, "Diese Adresse gibt es in der Werkbank nicht");
}

// Leaves the security headers out on purpose of order: handle and werkbankRefusal add them
// afterwards, and adding them here too would double them.
WerkbankResponse refusal(int status, const std::string& reason) {
    WerkbankResponse response = jsonResponse(refusalAnswer(reason));
    response.status = status;
    return response;
}

// Every refusal, wherever it is found, as the answer.
template <typename Answer>
WerkbankResponse answered(const Answer& answer) {
    // std::bad_alloc derives from std::exception, so its handler must stand before the general one
    // or it would never be reached.
    try {
        return answer();
    } catch (const WerkbankRefusal& refused) {
        return refusal(refused.status, refused.reason);
    } catch (const std::bad_alloc&) {
        return refusal(500, "Zu wenig Speicher für diese Anfrage");
    } catch (const std::exception& e) {
        return refusal(500, std::string("Interner Fehler: ") + e.what());
    }
}

}  // namespace

WerkbankLayout graphvizLayout() {
    return [](const std::string& program, const std::vector<std::string>& arguments, const std::string& dot,
              std::string& error) {
        bool missing = false;
        std::optional<std::string> svg = layoutWithDot(program, arguments, 60, dot, error, missing);
        // A missing program replaces whatever text layoutWithDot left in error, so the reader
        // learns which package to install.
        if (missing) error = "Graphviz fehlt (Debian-Paket graphviz)";
        return svg;
    };
}

WerkbankHandler::WerkbankHandler(const std::string& folder, std::string secret, int port, WerkbankLayout layout)
    : folderDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      secret(std::move(secret)),
      port(port),
      layout(std::move(layout)) {
    // A throw from here skips the destructor, so close is not called with the failed descriptor.
    if (folderDescriptor < 0) throw std::runtime_error("'" + printable(folder) + "' ist kein Ordner");
}

// The class cannot be copied, so the descriptor is closed once. No handle call may still be
// running.
WerkbankHandler::~WerkbankHandler() { close(folderDescriptor); }

// Reads only headers and query, so it can run before the body has arrived. An empty result means
// the request may go on; an error inside the gate gives a 500 and so does not count as admission.
std::optional<WerkbankResponse> WerkbankHandler::refuseStranger(const WerkbankRequest& request) const {
    try {
        admit(request, port, secret);
    } catch (const WerkbankRefusal& refused) {
        return werkbankRefusal(refused.status, refused.reason);
    } catch (const std::exception&) {
        return werkbankRefusal(500, "Zu wenig Speicher für diese Anfrage");
    }
    return std::nullopt;
}

WerkbankResponse handleWithoutFolder(const WerkbankRequest& request, const WerkbankLayout& layout) {
    // The Routes lives only within this call, so its references to the parameters hold. The caller
    // gets refusals as answers here too.
    return answered([&] { return routed(Routes{request, -1, layout}, pureRoutes); });
}

WerkbankResponse WerkbankHandler::handle(const WerkbankRequest& request) const {
    // The gate: nothing below runs for a request from elsewhere.
    if (std::optional<WerkbankResponse> refused = refuseStranger(request)) return *refused;
    // Answers and refusals from the routes both get their headers below, once. A refusal by the
    // gate returned earlier and already carries them.
    WerkbankResponse response =
        answered([&] { return routed(Routes{request, folderDescriptor, layout}, std::size(routes)); });
    addSecurityHeaders(response);
    return response;
}

void addSecurityHeaders(WerkbankResponse& response) {
    // The secret stands in the address: no other site learns it, and no
    // other site shows the Werkbank in a frame.
    response.headers.emplace_back("Cache-Control", "no-store");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    // Keeps the browser to the declared content type, so a JSON answer holding text from a file is
    // not taken for HTML.
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.headers.emplace_back("Content-Security-Policy", "frame-ancestors 'none'");
}

WerkbankResponse werkbankRefusal(int status, const std::string& reason) {
    WerkbankResponse response = refusal(status, reason);
    addSecurityHeaders(response);
    return response;
}
