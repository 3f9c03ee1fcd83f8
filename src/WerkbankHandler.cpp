#include "WerkbankHandler.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Console.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphDot.h"
#include "GraphFile.h"
#include "StepTexts.h"
#include "Trace.h"
#include "TracePage.h"
#include "Werkbank.css.h"
#include "Werkbank.js.h"

using nlohmann::json;

namespace {

// A graph file larger than this holds far more than a page can show.
constexpr off_t fileSizeLimit = 4 << 20;
// The drawing's coordinates, in points, stay within this.
constexpr double coordinateLimit = 1e6;
// Weights of a fresh example, and of an added edge (the menu reads an int).
constexpr long long weightLimit = 1000000;

// A refused request: its status and the line the page shows.
struct Refusal {
    int status;
    std::string reason;
};

[[noreturn]] void refuse(int status, std::string reason) { throw Refusal{status, std::move(reason)}; }

std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

WerkbankResponse jsonResponse(int status, const json& value) {
    WerkbankResponse response;
    response.status = status;
    response.body = dumped(value);
    return response;
}

// The length of the UTF-8 sequence at `at`, or 0 when none starts there: no
// overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t utf8Sequence(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
    const unsigned lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = byte(at + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

bool constantTimeEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    for (std::size_t k = 0; k < a.size(); ++k) differ |= static_cast<unsigned char>(a[k] ^ b[k]);
    return differ == 0;
}

// A descriptor that closes itself.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// ---- The graph as the page holds it -----------------------------------

// Both views of the menu, each as its edges in the order they were added:
// rebuilt from such a list, either graph class has the very adjacency lists
// the menu's edits leave (an edit removes the earliest matching edge from
// every list it touches, so the lists keep the order of the rest).
struct WerkbankGraph {
    int V = 0;
    std::vector<FileEdge> undirected;  // view of choices 2 to 5 and 7
    std::vector<FileEdge> directed;    // view of choice 6
};

json edgesJson(const std::vector<FileEdge>& edges) {
    json list = json::array();
    for (const FileEdge& e : edges) list.push_back(json::array({e.v, e.w, e.weight}));
    return list;
}

json graphJson(const WerkbankGraph& graph) {
    return {
        {"knoten", graph.V}, {"ungerichtet", edgesJson(graph.undirected)}, {"gerichtet", edgesJson(graph.directed)}};
}

std::string tooLargeReason(int V, int E) {
    return std::to_string(V) + " Knoten und " + std::to_string(E) +
           " Kanten sind zu viel für eine Seite (höchstens 500 Knoten und 1000 Kanten)";
}

const json& field(const json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end()) refuse(400, std::string("Das Feld '") + name + "' fehlt");
    return *found;
}

long long wholeField(const json& body, const char* name, long long low, long long high) {
    const json& value = field(body, name);
    if (!value.is_number_integer()) refuse(400, std::string("'") + name + "' ist keine ganze Zahl");
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        refuse(400, std::string("'") + name + "' liegt nicht zwischen " + std::to_string(low) + " und " +
                        std::to_string(high));
    }
    const long long number = value.get<long long>();
    if (number < low || number > high) {
        refuse(400, std::string("'") + name + "' liegt nicht zwischen " + std::to_string(low) + " und " +
                        std::to_string(high));
    }
    return number;
}

std::string stringField(const json& body, const char* name) {
    const json& value = field(body, name);
    if (!value.is_string()) refuse(400, std::string("'") + name + "' ist kein Text");
    return value.get<std::string>();
}

bool flagField(const json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end()) return false;
    if (!found->is_boolean()) refuse(400, std::string("'") + name + "' ist weder true noch false");
    return found->get<bool>();
}

std::vector<FileEdge> edgesOf(const json& list, int V, const char* name) {
    if (!list.is_array()) refuse(400, std::string("'") + name + "' ist keine Liste von Kanten");
    if (list.size() > 1000) refuse(400, tooLargeReason(V, static_cast<int>(list.size())));
    std::vector<FileEdge> edges;
    for (const json& entry : list) {
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_number_integer() || !entry[1].is_number_integer() ||
            !entry[2].is_number()) {
            refuse(400, std::string("Eine Kante in '") + name + "' ist nicht [v, w, Gewicht]");
        }
        const long long v = entry[0].get<long long>();
        const long long w = entry[1].get<long long>();
        const double weight = entry[2].get<double>();
        if (v < 0 || v >= V || w < 0 || w >= V || entry[0].is_number_unsigned() != (v >= 0) ||
            entry[1].is_number_unsigned() != (w >= 0)) {
            refuse(400, "Die Kante " + dumped(entry) + " hat einen Knoten außerhalb des Graphen");
        }
        if (!std::isfinite(weight)) refuse(400, "Die Kante " + dumped(entry) + " hat kein endliches Gewicht");
        edges.push_back(FileEdge{static_cast<int>(v), static_cast<int>(w), weight});
    }
    return edges;
}

WerkbankGraph graphOf(const json& body) {
    const json& value = field(body, "graph");
    if (!value.is_object()) refuse(400, "'graph' ist kein Graph");
    WerkbankGraph graph;
    graph.V = static_cast<int>(wholeField(value, "knoten", 0, 500));
    graph.undirected = edgesOf(field(value, "ungerichtet"), graph.V, "ungerichtet");
    graph.directed = edgesOf(field(value, "gerichtet"), graph.V, "gerichtet");
    return graph;
}

EdgeWeightedGraph undirectedOf(const WerkbankGraph& graph) {
    EdgeWeightedGraph G(graph.V);
    for (const FileEdge& e : graph.undirected) G.add(Edge(e.v, e.w, e.weight));
    return G;
}

EdgeWeightedDigraph directedOf(const WerkbankGraph& graph) {
    EdgeWeightedDigraph D(graph.V);
    for (const FileEdge& e : graph.directed) D.add(DirectedEdge(e.v, e.w, e.weight));
    return D;
}

// A vertex of the request, checked as the menu checks it.
int vertexField(const json& body, const char* name, int V) {
    const long long v = wholeField(body, name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (v < 0 || v >= V) refuse(400, std::to_string(v) + " ist nicht im Graphen");
    return static_cast<int>(v);
}

// The graph file's text in the reader's format, one triple a line.
std::string fileText(int V, const std::vector<FileEdge>& edges) {
    std::string text = std::to_string(V) + '\n' + std::to_string(edges.size()) + '\n';
    for (const FileEdge& e : edges) {
        text += std::to_string(e.v) + ' ' + std::to_string(e.w) + ' ' + exactNumber(e.weight) + '\n';
    }
    return text;
}

// ---- Runs and drawings ---------------------------------------------------

struct RunCall {
    std::string algorithm;  // dfs, bfs, prim, kruskal, dijkstra
    int start = -1;
    int target = -1;
};

RunCall runCallOf(const json& body, int V) {
    RunCall call;
    call.algorithm = stringField(body, "algorithmus");
    const std::vector<std::string> known{"dfs", "bfs", "prim", "kruskal", "dijkstra"};
    if (std::find(known.begin(), known.end(), call.algorithm) == known.end()) {
        refuse(400, "Unbekanntes Verfahren '" + printable(call.algorithm) + "' (dfs, bfs, prim, kruskal, dijkstra)");
    }
    if (call.algorithm != "kruskal") call.start = vertexField(body, "start", V);
    if (call.algorithm == "dijkstra") call.target = vertexField(body, "ziel", V);
    return call;
}

Trace traceOf(const RunCall& call, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D) {
    return traceAlgorithm(call.algorithm, G, D, call.start, call.target);
}

// What the page compares between two runs: a tree's weight as the menu
// prints it, a path with its cost, a search's order.
// The result of the recorded run: its edges are named by their place in
// edges(), in the menu's order, so their sums are the menu's.
json summaryOf(const RunCall& call, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D, const Trace& trace) {
    std::ostringstream weight;
    if (call.algorithm == "prim" || call.algorithm == "kruskal") {
        const std::vector<Edge> edges = G.edges();
        double sum = 0;
        for (const int name : trace.resultEdges) sum += edges[name].weight();
        weight << sum;
        return {{"gewicht", weight.str()}};
    }
    if (call.algorithm == "dijkstra") {
        if (trace.negativeCycle) return {{"pfad", nullptr}, {"grund", "Negativer Zyklus gefunden"}};
        if (!trace.targetReached) return {{"pfad", nullptr}, {"grund", "Kein Weg gefunden"}};
        const std::vector<DirectedEdge> edges = D.edges();
        json path = json::array({call.start});
        double cost = 0;
        for (const int name : trace.resultEdges) {
            path.push_back(edges[name].to());
            cost += edges[name].weight();
        }
        weight << cost;
        return {{"pfad", path}, {"kosten", weight.str()}};
    }
    return {{"reihenfolge", trace.order}};
}

// Where dot put each vertex, in points with y upwards, and the size of the
// drawing, from its SVG: each vertex's group "v<N>" holds its ellipse.
struct Places {
    std::vector<std::pair<double, double>> vertices;
    double width = 0;
    double height = 0;
};

std::optional<double> attributeNumber(const std::string& svg, std::size_t from, std::size_t to, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = svg.find(key, from);
    if (at == std::string::npos || at >= to) return std::nullopt;
    const char* begin = svg.c_str() + at + key.size();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '"' || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<Places> placesOf(const std::string& svg, int V) {
    Places places;
    const std::size_t root = svg.find("<svg");
    const std::size_t rootEnd = svg.find('>', root);
    if (root == std::string::npos || rootEnd == std::string::npos) return std::nullopt;
    // viewBox="0.00 0.00 W H", with dot's margin of 4 points on every side.
    const std::size_t box = svg.find("viewBox=\"", root);
    if (box == std::string::npos || box > rootEnd) return std::nullopt;
    std::istringstream numbers(svg.substr(box + 9, rootEnd - box - 9));
    double x0 = 0;
    double y0 = 0;
    if (!(numbers >> x0 >> y0 >> places.width >> places.height)) return std::nullopt;
    places.width -= 8;
    places.height -= 8;
    for (int v = 0; v < V; ++v) {
        const std::size_t group = svg.find("<g id=\"v" + std::to_string(v) + "\" class=\"node\"");
        if (group == std::string::npos) return std::nullopt;
        const std::size_t groupEnd = svg.find("</g>", group);
        const std::size_t ellipse = svg.find("<ellipse", group);
        if (ellipse == std::string::npos || ellipse > groupEnd) return std::nullopt;
        const std::optional<double> cx = attributeNumber(svg, ellipse, groupEnd, "cx");
        const std::optional<double> cy = attributeNumber(svg, ellipse, groupEnd, "cy");
        if (!cx || !cy) return std::nullopt;
        places.vertices.emplace_back(*cx, -*cy);
    }
    return places;
}

json placesJson(const Places& places) {
    json vertices = json::array();
    for (const auto& [x, y] : places.vertices) vertices.push_back(json::array({x, y}));
    return {{"knoten", vertices}, {"breite", places.width}, {"hoehe", places.height}};
}

double coordinateOf(const json& value) {
    if (!value.is_number()) refuse(400, "Eine Position ist keine Zahl");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > coordinateLimit)
        refuse(400, "Eine Position liegt zu weit draußen");
    return number;
}

// The places the request hands on from the drawing before, if any.
std::optional<Places> placesOf(const json& body, int V) {
    const auto found = body.find("positionen");
    if (found == body.end() || found->is_null()) return std::nullopt;
    const json& value = *found;
    if (!value.is_object()) refuse(400, "'positionen' sind keine Positionen");
    const json& vertices = field(value, "knoten");
    if (!vertices.is_array() || vertices.size() != static_cast<std::size_t>(V)) {
        refuse(400, "'positionen' passen nicht zum Graphen");
    }
    Places places;
    for (const json& entry : vertices) {
        if (!entry.is_array() || entry.size() != 2) refuse(400, "Eine Position ist nicht [x, y]");
        places.vertices.emplace_back(coordinateOf(entry[0]), coordinateOf(entry[1]));
    }
    places.width = coordinateOf(field(value, "breite"));
    places.height = coordinateOf(field(value, "hoehe"));
    return places;
}

// The drawing with the page's ids. Without places, dot lays the graph out
// as --html has it drawn; with them, neato keeps every vertex where it was
// (-n2), routes the edges of small graphs around the vertices, and two invisible corners
// keep the drawing's size, so that the page shows it at the same scale.
std::string drawingOf(const WerkbankLayout& layout, const Trace& trace, const EdgeWeightedGraph& G,
                      const EdgeWeightedDigraph& D, const std::optional<Places>& pinned) {
    std::ostringstream dot;
    DotResult ids;
    ids.ids = true;
    if (trace.directed) {
        writeDot(dot, D, {}, ids);
    } else {
        writeDot(dot, G, {}, ids);
    }
    std::string text = dot.str();
    std::string error;
    std::optional<std::string> svg;
    if (!pinned) {
        svg = layout("dot", layoutArguments(G.getV(), G.getE()), text, error);
    } else {
        text.erase(text.rfind('}'));
        for (std::size_t v = 0; v < pinned->vertices.size(); ++v) {
            text += "  " + std::to_string(v) + " [pos=\"" + dotNumber(pinned->vertices[v].first) + ',' +
                    dotNumber(pinned->vertices[v].second) + "\"];\n";
        }
        text +=
            "  rahmen0 [pos=\"0,0\", style=invis, shape=point, width=0, label=\"\"];\n"
            "  rahmen1 [pos=\"" +
            dotNumber(pinned->width) + ',' + dotNumber(pinned->height) +
            "\", style=invis, shape=point, width=0, label=\"\"];\n}\n";
        // Routing around the vertices takes neato minutes beyond the size
        // that dot draws in layers; larger drawings keep neato's straight
        // edges, as their first layout has them.
        const bool layered = layoutArguments(G.getV(), G.getE()).size() == 1;
        std::vector<std::string> arguments{"-n2", "-Tsvg"};
        if (layered) arguments.insert(arguments.begin() + 1, "-Gsplines=true");
        svg = layout("neato", arguments, text, error);
    }
    if (!svg) refuse(500, "Graphviz zeichnet den Graphen nicht: " + error);
    return *svg;
}

std::string pageOf(const Trace& trace, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D, const std::string& svg,
                   const std::string& file) {
    std::ostringstream page;
    writeTracePage(page, trace, trace.directed ? pageGraph(D) : pageGraph(G), svg, file);
    return page.str();
}

std::string fileFieldOf(const json& body) {
    const std::string name = stringField(body, "datei");
    if (const std::optional<std::string> bad = badFileName(name)) refuse(400, *bad);
    return name;
}

// ---- A fresh example -------------------------------------------------------

// A number in [0, bound) from the generator, the same on every platform
// (std's distributions are not).
std::uint32_t below(std::mt19937& random, std::uint32_t bound) {
    const std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;  // 2^32 mod bound
    while (true) {
        const std::uint32_t drawn = random();
        if (drawn >= limit) return drawn % bound;
    }
}

// A connected simple graph on V vertices with E edges: a random tree first,
// then further pairs drawn until there are E, the weights between low and
// high (all different unless `equalWeights`), the edges in random order.
WerkbankGraph exampleGraph(std::uint32_t seed, int V, int E, int low, int high, bool equalWeights) {
    std::mt19937 random(seed);
    std::vector<int> label(V);
    std::iota(label.begin(), label.end(), 0);
    for (int k = V - 1; k > 0; --k) std::swap(label[k], label[below(random, k + 1)]);
    std::vector<std::vector<bool>> joined(V, std::vector<bool>(V, false));
    std::vector<std::pair<int, int>> pairs;
    for (int k = 1; k < V; ++k) {
        const int v = label[below(random, k)];
        const int w = label[k];
        joined[v][w] = joined[w][v] = true;
        pairs.emplace_back(v, w);
    }
    while (static_cast<int>(pairs.size()) < E) {
        const int v = static_cast<int>(below(random, V));
        const int w = static_cast<int>(below(random, V));
        if (v == w || joined[v][w]) continue;
        joined[v][w] = joined[w][v] = true;
        pairs.emplace_back(std::min(v, w), std::max(v, w));
    }
    for (std::size_t k = pairs.size(); k > 1; --k) std::swap(pairs[k - 1], pairs[below(random, k)]);
    const auto range = static_cast<std::uint32_t>(high - low + 1);
    std::vector<int> weights;
    // Distinct weights are drawn again until new: the range holds at least
    // E of them, so about 7,500 draws in the mean even when it holds just
    // 1,000, and no table the size of the range is needed.
    std::set<int> taken;
    while (static_cast<int>(weights.size()) < E) {
        const int weight = low + static_cast<int>(below(random, range));
        if (equalWeights || taken.insert(weight).second) weights.push_back(weight);
    }
    WerkbankGraph graph;
    graph.V = V;
    for (int k = 0; k < E; ++k)
        graph.undirected.push_back(FileEdge{pairs[k].first, pairs[k].second, double(weights[k])});
    graph.directed = graph.undirected;
    return graph;
}

// ---- The Werkbank's own page --------------------------------------------

constexpr const char* panelMarkup = R"page(<header class="wb-kopf">
<h1>Werkbank</h1>
<form id="wb-wahl" class="wb-zeile" onsubmit="return false">
<label for="wb-datei">Graphdatei</label>
<select id="wb-datei"></select>
<label for="wb-verfahren">Verfahren</label>
<select id="wb-verfahren">
<option value="dfs">Tiefensuche</option>
<option value="bfs">Breitensuche</option>
<option value="prim" selected>MST nach Prim</option>
<option value="kruskal">MST nach Kruskal</option>
<option value="dijkstra">Kürzester Weg nach Dijkstra</option>
</select>
<label for="wb-start" id="wb-start-titel">Start</label>
<select id="wb-start"></select>
<label for="wb-ziel" id="wb-ziel-titel" hidden>Ziel</label>
<select id="wb-ziel" hidden></select>
<button type="button" id="wb-laufen">Ausführen</button>
</form>
<form id="wb-kanten" class="wb-zeile" onsubmit="return false">
<label for="wb-v">Kante von</label>
<select id="wb-v"></select>
<label for="wb-w">nach</label>
<select id="wb-w"></select>
<label for="wb-gewicht">Gewicht</label>
<input type="number" id="wb-gewicht" value="1" step="1">
<button type="button" id="wb-loeschen">Kante löschen</button>
<button type="button" id="wb-hinzufuegen">Kante hinzufügen</button>
<button type="button" id="wb-rueckgaengig" disabled>Rückgängig</button>
</form>
<form id="wb-sichern" class="wb-zeile" onsubmit="return false">
<label for="wb-name">Dateiname</label>
<input type="text" id="wb-name" value="neu.txt" maxlength="200">
<button type="button" id="wb-speichern">Speichern unter</button>
<button type="button" id="wb-seite">Als Seite speichern</button>
</form>
<form id="wb-beispiel" class="wb-zeile" onsubmit="return false">
<label for="wb-bknoten">Knoten</label>
<input type="number" id="wb-bknoten" value="7" min="1" max="500">
<label for="wb-bkanten">Kanten</label>
<input type="number" id="wb-bkanten" value="11" min="0" max="1000">
<label for="wb-bvon">Gewichte von</label>
<input type="number" id="wb-bvon" value="1">
<label for="wb-bbis">bis</label>
<input type="number" id="wb-bbis" value="20">
<label><input type="checkbox" id="wb-bgleich"> gleiche Gewichte erlaubt</label>
<button type="button" id="wb-neu">Neues Beispiel</button>
</form>
<p id="wb-meldung" role="status" aria-live="polite"></p>
<p id="wb-aenderung" aria-live="polite"></p>
</header>
<iframe id="wb-seite-rahmen" title="Der Lauf des Verfahrens"></iframe>
)page";

std::string werkbankPage() {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Werkbank – "
        "kantenwerk</title>\n<link rel=\"icon\" href=\"data:,\">\n"
        "<style>\n";
    page += werkbankStyle;
    page += "</style>\n</head>\n<body>\n";
    page += panelMarkup;
    page += "<script>\n";
    page += werkbankScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

static_assert(werkbankStyle.find("</style") == std::string_view::npos, "Werkbank.css must not hold </style");
static_assert(werkbankScript.find("</script") == std::string_view::npos, "Werkbank.js must not hold </script");

}  // namespace

std::optional<std::string> badFileName(const std::string& name) {
    if (name.empty()) return "Der Dateiname ist leer";
    if (name.size() > werkbankNameLimit) {
        return "Der Dateiname ist länger als " + std::to_string(werkbankNameLimit) + " Bytes";
    }
    if (name[0] == '.') return "Der Dateiname darf nicht mit einem Punkt beginnen";
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x20 || byte == 0x7F) return "Der Dateiname enthält ein Steuerzeichen";
        if (byte == '/') return "Der Dateiname darf keinen Pfad enthalten, nur einen Namen im Ordner";
        const std::size_t length = utf8Sequence(name, at);
        if (length == 0) return "Der Dateiname ist kein gültiges UTF-8";
        at += length;
    }
    return std::nullopt;
}

WerkbankLayout graphvizLayout() {
    return [](const std::string& program, const std::vector<std::string>& arguments, const std::string& dot,
              std::string& error) {
        bool missing = false;
        std::optional<std::string> svg = layoutWithDot(program, arguments, 60, dot, error, missing);
        if (missing) error = "Graphviz fehlt (Debian-Paket graphviz)";
        return svg;
    };
}

WerkbankHandler::WerkbankHandler(const std::string& folder, std::string secret, int port, WerkbankLayout layout)
    : folderDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      secret(std::move(secret)),
      port(port),
      layout(std::move(layout)) {
    if (folderDescriptor < 0) throw std::runtime_error("'" + printable(folder) + "' ist kein Ordner");
}

WerkbankHandler::~WerkbankHandler() { close(folderDescriptor); }

namespace {

// The request's own pieces, taken apart after the gate let it in.
struct Route {
    const WerkbankRequest& request;
    int folder;
    const WerkbankLayout& layout;

    json body() const {
        if (request.body.size() > werkbankBodyLimit) {
            refuse(413, "Die Anfrage ist größer als " + std::to_string(werkbankBodyLimit) + " Bytes");
        }
        json value = json::parse(request.body, nullptr, false);
        if (value.is_discarded()) refuse(400, "Die Anfrage ist kein gültiges JSON");
        if (!value.is_object()) refuse(400, "Die Anfrage ist kein JSON-Objekt");
        return value;
    }

    // The graph file `name` of the folder, read as the menu reads it. With
    // `quiet`, a file that is no graph file gives nothing instead of a refusal.
    std::optional<WerkbankGraph> readFile(const std::string& name, bool quiet) const {
        const auto fail = [&](int status, const std::string& reason) -> std::optional<WerkbankGraph> {
            if (quiet) return std::nullopt;
            refuse(status, reason);
        };
        const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            return fail(404, name + ": keine lesbare Datei im Ordner");
        }
        if (status.st_size > fileSizeLimit) return fail(413, name + ": zu groß für eine Seite");
        try {
            // Through the descriptor, so that what was checked is what is read.
            const GraphFile contents = readGraphFile("/proc/self/fd/" + std::to_string(file.fd));
            const EdgeWeightedGraph G(contents);  // checks the edges as the menu does
            if (isTooLargeForPage(G.getV(), G.getE()))
                return fail(413, name + ": " + tooLargeReason(G.getV(), G.getE()));
            WerkbankGraph graph;
            graph.V = contents.vertexCount;
            graph.undirected = contents.edges;
            for (const FileEdge& e : graph.undirected) {
                if (!std::isfinite(e.weight)) return fail(400, name + ": ein Gewicht ist keine endliche Zahl");
            }
            graph.directed = contents.edges;
            return graph;
        } catch (const std::runtime_error& e) {
            return fail(400, name + " konnte nicht eingelesen werden: " + e.what());
        }
    }

    WerkbankResponse files() const {
        std::vector<std::string> names;
        // A descriptor of its own: a dup() would share the reading position
        // with every other listing at the same time.
        const int copy = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
        if (!listing) {
            if (copy >= 0) close(copy);
            refuse(500, "Der Ordner lässt sich nicht lesen");
        }
        rewinddir(listing);
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (!badFileName(name) && readFile(name, true)) names.push_back(name);
        }
        closedir(listing);
        std::sort(names.begin(), names.end());
        return jsonResponse(200, {{"dateien", names}});
    }

    WerkbankResponse openFile() const {
        const std::string name = fileFieldOf(body());
        return jsonResponse(200, {{"datei", name}, {"graph", graphJson(*readFile(name, false))}});
    }

    WerkbankResponse run() const {
        const json request = body();
        const WerkbankGraph graph = graphOf(request);
        const RunCall call = runCallOf(request, graph.V);
        const std::string name = fileFieldOf(request);
        const std::optional<Places> pinned = placesOf(request, graph.V);
        const EdgeWeightedGraph G = undirectedOf(graph);
        const EdgeWeightedDigraph D = directedOf(graph);
        const Trace trace = traceOf(call, G, D);
        const std::string svg = drawingOf(layout, trace, G, D, pinned);
        std::optional<Places> places = pinned;
        if (!places) places = placesOf(svg, graph.V);
        json answer = {{"seite", pageOf(trace, G, D, svg, name)},
                       {"zusammenfassung", summaryOf(call, G, D, trace)},
                       {"ergebnis", trace.result},
                       {"positionen", places ? placesJson(*places) : json(nullptr)}};
        return jsonResponse(200, answer);
    }

    // The page --html writes for the graph saved under `datei`.
    WerkbankResponse page() const {
        const json request = body();
        const WerkbankGraph graph = graphOf(request);
        const RunCall call = runCallOf(request, graph.V);
        const std::string name = fileFieldOf(request);
        const EdgeWeightedGraph G = undirectedOf(graph);
        const EdgeWeightedDigraph D = directedOf(graph);
        const Trace trace = traceOf(call, G, D);
        WerkbankResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.body = pageOf(trace, G, D, drawingOf(layout, trace, G, D, std::nullopt), name);
        return response;
    }

    // Choices 8 and 9 of the menu on both views.
    WerkbankResponse edit() const {
        const json request = body();
        WerkbankGraph graph = graphOf(request);
        const std::string action = stringField(request, "aktion");
        if (action != "loeschen" && action != "hinzufuegen") {
            refuse(400, "Unbekannte Änderung '" + printable(action) + "' (loeschen oder hinzufuegen)");
        }
        const int v = vertexField(request, "v", graph.V);
        const int w = vertexField(request, "w", graph.V);
        const std::string ends = std::to_string(v) + " ; " + std::to_string(w);
        std::string message;
        bool changed = false;
        if (action == "loeschen") {
            const auto undirected =
                std::find_if(graph.undirected.begin(), graph.undirected.end(),
                             [&](const FileEdge& e) { return (e.v == v && e.w == w) || (e.v == w && e.w == v); });
            const auto directed = std::find_if(graph.directed.begin(), graph.directed.end(),
                                               [&](const FileEdge& e) { return e.v == v && e.w == w; });
            changed = undirected != graph.undirected.end() || directed != graph.directed.end();
            if (undirected != graph.undirected.end()) graph.undirected.erase(undirected);
            if (directed != graph.directed.end()) graph.directed.erase(directed);
            message = "Die Kante (" + ends + (changed ? ") wurde gelöscht." : ") wurde nicht gefunden.");
        } else {
            const int weight = static_cast<int>(wholeField(request, "gewicht", -weightLimit, weightLimit));
            const std::size_t E = std::max(graph.undirected.size(), graph.directed.size());
            if (isTooLargeForPage(graph.V, static_cast<int>(E) + 1)) {
                refuse(400, "Eine Kante mehr wäre zu viel für eine Seite (höchstens 1000 Kanten)");
            }
            graph.undirected.push_back(FileEdge{v, w, double(weight)});
            graph.directed.push_back(FileEdge{v, w, double(weight)});
            changed = true;
            message = "Die Kante (" + ends + " ; " + std::to_string(weight) + ") wurde hinzugefügt.";
        }
        return jsonResponse(200, {{"graph", graphJson(graph)}, {"meldung", message}, {"geaendert", changed}});
    }

    // Writes the graph whole to a temporary file in the folder and renames
    // it; an existing name only when the request says to overwrite it.
    WerkbankResponse save() const {
        const json request = body();
        const WerkbankGraph graph = graphOf(request);
        const std::string name = fileFieldOf(request);
        const bool overwrite = flagField(request, "ueberschreiben");
        const bool viewsDiffer = graph.undirected.size() != graph.directed.size() ||
                                 !std::equal(graph.undirected.begin(), graph.undirected.end(), graph.directed.begin(),
                                             [](const FileEdge& a, const FileEdge& b) {
                                                 return a.v == b.v && a.w == b.w && a.weight == b.weight;
                                             });
        const std::string text = fileText(graph.V, graph.undirected);

        struct stat existing {};
        const bool exists = fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && !overwrite) refuse(409, name + " gibt es schon; überschreiben?");
        if (exists && !S_ISREG(existing.st_mode)) refuse(409, name + " ist keine gewöhnliche Datei");

        std::string temporary;
        int fd = -1;
        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
            std::uint64_t tag = 0;
            if (getrandom(&tag, sizeof tag, 0) != static_cast<ssize_t>(sizeof tag)) continue;
            temporary = ".werkbank-" + std::to_string(tag) + ".tmp";
            fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        }
        if (fd < 0) refuse(500, "Im Ordner lässt sich keine Datei anlegen: " + std::string(std::strerror(errno)));
        bool written = true;
        for (std::size_t done = 0; written && done < text.size();) {
            const ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            written = n > 0;
            if (written) done += static_cast<std::size_t>(n);
        }
        written = written && fsync(fd) == 0;
        written = close(fd) == 0 && written;
        int renamed = -1;
        if (written) {
            renamed = overwrite ? renameat(folder, temporary.c_str(), folder, name.c_str())
                                : renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
        }
        const int renameError = errno;
        if (renamed != 0) {
            unlinkat(folder, temporary.c_str(), 0);
            if (written && renameError == EEXIST) refuse(409, name + " gibt es schon; überschreiben?");
            refuse(500, name + " lässt sich nicht schreiben: " + std::strerror(renameError));
        }
        fsync(folder);
        std::string message = name + " gespeichert";
        if (viewsDiffer)
            message += " (die Kanten der ungerichteten Sicht; die gerichtete weicht nach den Änderungen ab)";
        return jsonResponse(200, {{"meldung", message}, {"datei", name}});
    }

    WerkbankResponse example() const {
        const json request = body();
        const auto seed = static_cast<std::uint32_t>(wholeField(request, "saat", 0, 4294967295LL));
        const int V = static_cast<int>(wholeField(request, "knoten", 1, 500));
        const long long most = std::min<long long>(1000, static_cast<long long>(V) * (V - 1) / 2);
        const int E = static_cast<int>(wholeField(request, "kanten", V - 1, most));
        const int low = static_cast<int>(wholeField(request, "von", -weightLimit, weightLimit));
        const int high = static_cast<int>(wholeField(request, "bis", low, weightLimit));
        const bool equalWeights = flagField(request, "gleich");
        if (!equalWeights && high - low + 1 < E) {
            refuse(400, "Für " + std::to_string(E) + " verschiedene Gewichte ist der Bereich zu klein");
        }
        const WerkbankGraph graph = exampleGraph(seed, V, E, low, high, equalWeights);
        return jsonResponse(200, {{"graph", graphJson(graph)}, {"datei", "beispiel-" + std::to_string(seed) + ".txt"}});
    }
};

WerkbankResponse refusal(int status, const std::string& reason) { return jsonResponse(status, {{"fehler", reason}}); }

}  // namespace

std::optional<WerkbankResponse> WerkbankHandler::refuseStranger(const WerkbankRequest& request) const {
    try {
        const std::string own = std::to_string(port);
        const auto header = [&request](const char* name) -> std::optional<std::string> {
            const auto found = request.headers.find(name);
            if (found == request.headers.end()) return std::nullopt;
            return found->second;
        };
        const std::optional<std::string> host = header("host");
        if (!host || (*host != "127.0.0.1:" + own && *host != "localhost:" + own)) {
            refuse(403, "Fremder Host: die Werkbank antwortet nur unter 127.0.0.1:" + own + " oder localhost:" + own);
        }
        const std::optional<std::string> origin = header("origin");
        if (origin && *origin != "http://127.0.0.1:" + own && *origin != "http://localhost:" + own) {
            refuse(403, "Fremde Herkunft: eine andere Seite darf die Werkbank nicht steuern");
        }
        const auto key = request.query.find("schluessel");
        if (key == request.query.end() || !constantTimeEqual(key->second, secret)) {
            refuse(403, "Ohne den richtigen Schlüssel aus der Adresse antwortet die Werkbank nicht");
        }
    } catch (const Refusal& refused) {
        return werkbankRefusal(refused.status, refused.reason);
    } catch (const std::exception&) {
        return werkbankRefusal(500, "Zu wenig Speicher für diese Anfrage");
    }
    return std::nullopt;
}

WerkbankResponse WerkbankHandler::handle(const WerkbankRequest& request) const {
    // The gate: nothing below runs for a request from elsewhere.
    if (std::optional<WerkbankResponse> refused = refuseStranger(request)) return *refused;
    WerkbankResponse response;
    try {
        const Route route{request, folderDescriptor, layout};
        const std::string& path = request.path;
        const bool get = request.method == "GET";
        const bool post = request.method == "POST";
        if (path == "/" && get) {
            response.contentType = "text/html; charset=utf-8";
            response.body = werkbankPage();
        } else if (path == "/api/dateien" && get) {
            response = route.files();
        } else if (path == "/api/oeffnen" && post) {
            response = route.openFile();
        } else if (path == "/api/lauf" && post) {
            response = route.run();
        } else if (path == "/api/seite" && post) {
            response = route.page();
        } else if (path == "/api/kante" && post) {
            response = route.edit();
        } else if (path == "/api/speichern" && post) {
            response = route.save();
        } else if (path == "/api/beispiel" && post) {
            response = route.example();
        } else if (path == "/" || path.rfind("/api/", 0) == 0) {
            refuse(405, "Diese Art der Anfrage gibt es hier nicht");
        } else {
            refuse(404, "Diese Adresse gibt es in der Werkbank nicht");
        }
    } catch (const Refusal& refused) {
        response = refusal(refused.status, refused.reason);
    } catch (const std::bad_alloc&) {
        response = refusal(500, "Zu wenig Speicher für diese Anfrage");
    } catch (const std::exception& e) {
        response = refusal(500, std::string("Interner Fehler: ") + e.what());
    }
    addSecurityHeaders(response);
    return response;
}

void addSecurityHeaders(WerkbankResponse& response) {
    // The secret stands in the address: no other site learns it, and no
    // other site shows the Werkbank in a frame.
    response.headers.emplace_back("Cache-Control", "no-store");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.headers.emplace_back("Content-Security-Policy", "frame-ancestors 'none'");
}

WerkbankResponse werkbankRefusal(int status, const std::string& reason) {
    WerkbankResponse response = refusal(status, reason);
    addSecurityHeaders(response);
    return response;
}
