/*
 * Reads request bodies into typed structs and writes results as JSON text, with nlohmann::json in
 * between. A request passes bodyOf, which settles size, nesting and object shape, and then has its
 * fields read one by one through the small field helpers. Where a graph is sent it is read first,
 * because its vertex count bounds the vertices and places after it. The helpers count on refuse()
 * not returning: the lines behind a failed check use the value as if it had passed. Answers are
 * built as json values and leave through dumped; graphs and places are written in the shape the
 * request side reads.
 */
#include "WerkbankJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "Console.h"
#include "TracePage.h"
#include "WerkbankHandler.h"
#include "WerkbankRefusal.h"

using nlohmann::json;

namespace {

// The drawing's coordinates, in points, stay within this.
constexpr double coordinateLimit = 1e6;
// Weights of a fresh example, and of an added edge (the menu reads an int).
constexpr long long weightLimit = 1000000;

// The deepest request is a graph's edge: the body, the graph, a list, an
// edge. Deeper nesting is refused while it is read, before it takes memory.
constexpr int nestingLimit = 8;

// Writes compact text with non-ASCII characters left as they are. Bytes that are not valid UTF-8,
// possible in a file name, become the replacement character; the default handler would throw
// instead.
std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// A field as the panel names it: the messages reach a user, not a program.
std::string wordOf(const char* name) {
    static const std::pair<const char*, const char*> words[] = {
        {"graph", "Der Graph"},
        {"vertices", "Knoten"},
        {"edges", "Kanten"},
        {"undirected", "Die ungerichtete Sicht"},
        {"directed", "Die gerichtete Sicht"},
        {"algorithm", "Verfahren"},
        {"start", "Start"},
        {"target", "Ziel"},
        {"file", "Dateiname"},
        {"action", "Die Änderung"},
        {"v", "Kante von"},
        {"w", "nach"},
        {"weight", "Gewicht"},
        {"overwrite", "Überschreiben"},
        {"seed", "Saat"},
        {"low", "Gewichte von"},
        {"high", "bis"},
        {"equal", "gleiche Gewichte erlaubt"},
        {"places", "Die Positionen"},
        {"width", "Die Breite der Zeichnung"},
        {"height", "Die Höhe der Zeichnung"},
    };
    for (const auto& [key, word] : words) {
        // The string_view makes this compare characters; == on two const char* would compare
        // addresses.
        if (std::string_view(key) == name) return word;
    }
    // A key without an entry is shown as itself.
    return name;
}

// „Gewicht“ for a field a user fills in; a part of the request the panel
// fills in itself keeps its sentence's article.
std::string quoted(const char* name) {
    const std::string word = wordOf(name);
    // rfind with position 0 tests the beginning alone. "weight" becomes „Gewicht“ in quotation
    // marks, while "graph" stays Der Graph without them.
    return word.rfind("Die ", 0) == 0 || word.rfind("Der ", 0) == 0 ? word : "„" + word + "“";
}

json bodyOf(const std::string& text) {
    // Tested before parsing, so an oversized body costs no parse.
    if (text.size() > werkbankBodyLimit) {
        refuse(413, "Die Anfrage ist größer als " + std::to_string(werkbankBodyLimit) + " Bytes");
    }
    bool tooDeep = false;
    // The outermost object has depth 0, so body, graph, list and edge are at 0 to 3, and a level
    // starting at depth 8 is the first refused. Once tooDeep is set, the callback returns false
    // for whatever follows, and the parser drops those values instead of storing them.
    const json::parser_callback_t nesting = [&tooDeep](int depth, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
            if (depth >= nestingLimit) tooDeep = true;
        }
        return !tooDeep;
    };
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    json value = json::parse(text, nesting, false);
    // Asked before is_discarded(), because dropped values can leave a discarded result too, and
    // deep nesting would then be reported as invalid JSON.
    if (tooDeep) refuse(400, "Die Anfrage ist tiefer verschachtelt, als eine Anfrage der Werkbank je ist");
    if (value.is_discarded()) refuse(400, "Die Anfrage ist kein gültiges JSON");
    if (!value.is_object()) refuse(400, "Die Anfrage ist kein JSON-Objekt");
    return value;
}

// Returns a reference into `body`, which must outlive its use. A field that is present with null
// counts as found and is left to the caller's type check.
const json& field(const json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end()) refuse(400, "Es fehlt: " + wordOf(name));
    return *found;
}

// Both bounds are included. A number written as 3.0 is a floating-point value in JSON terms and is
// refused.
long long wholeField(const json& body, const char* name, long long low, long long high) {
    const json& value = field(body, name);
    if (!value.is_number_integer()) refuse(400, quoted(name) + " ist keine ganze Zahl");
    // Must come before the conversion to long long: 18446744073709551615 would turn into -1 there
    // and pass for a field that allows negative numbers. The cast needs `high` to be zero or more.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        refuse(400, quoted(name) + " liegt nicht zwischen " + std::to_string(low) + " und " + std::to_string(high));
    }
    const long long number = value.get<long long>();
    if (number < low || number > high) {
        refuse(400, quoted(name) + " liegt nicht zwischen " + std::to_string(low) + " und " + std::to_string(high));
    }
    return number;
}

std::string stringField(const json& body, const char* name) {
    const json& value = field(body, name);
    if (!value.is_string()) refuse(400, quoted(name) + " ist kein Text");
    return value.get<std::string>();
}

// A missing flag means false, but a flag sent as null or as a number is refused.
bool flagField(const json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end()) return false;
    if (!found->is_boolean()) refuse(400, quoted(name) + " ist weder ja noch nein");
    return found->get<bool>();
}

// A name to read may be any the folder lists; a name to save under must
// read as itself.
std::string fileFieldOf(const json& body, bool toSave = false) {
    const std::string name = stringField(body, "file");
    // Both checks give the reason for a bad name and nothing for a good one, so the condition
    // holds just when there is something to refuse.
    if (const std::optional<std::string> bad = toSave ? badNewFileName(name) : badFileName(name)) refuse(400, *bad);
    return name;
}

// `V` must already be checked, since it bounds both ends of an edge. `name` is the view's key and
// picks the wording of the messages.
std::vector<FileEdge> edgesOf(const json& list, int V, const char* name) {
    if (!list.is_array()) refuse(400, wordOf(name) + " ist keine Liste von Kanten");
    // Refuses by length before an entry is read or copied.
    if (list.size() > static_cast<std::size_t>(pageEdgeLimit))
        refuse(400, tooLargeReason(V, static_cast<int>(list.size())));
    std::vector<FileEdge> edges;
    for (const json& entry : list) {
        // The size is tested before the elements, because indexing a const array past its end is
        // undefined. Vertices must be whole numbers; the weight may be whole or fractional.
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_number_integer() || !entry[1].is_number_integer() ||
            !entry[2].is_number()) {
            refuse(400, std::string(name) == "directed"
                            ? "Eine Kante der gerichteten Sicht ist nicht [v, w, Gewicht]"
                            : "Eine Kante der ungerichteten Sicht ist nicht [v, w, Gewicht]");
        }
        const long long v = entry[0].get<long long>();
        const long long w = entry[1].get<long long>();
        const double weight = entry[2].get<double>();
        // An unsigned number too large for long long comes out negative and fails v < 0; the type
        // tests compare the sign of the result with the kind of number JSON held. All this has to
        // precede the casts to int below. With V = 5 the ends may be 0 to 4, and with V = 0 no
        // edge passes.
        if (v < 0 || v >= V || w < 0 || w >= V || entry[0].is_number_unsigned() != (v >= 0) ||
            entry[1].is_number_unsigned() != (w >= 0)) {
            refuse(400, "Die Kante " + dumped(entry) + " hat einen Knoten außerhalb des Graphen");
        }
        if (!std::isfinite(weight)) refuse(400, "Die Kante " + dumped(entry) + " hat kein endliches Gewicht");
        edges.push_back(FileEdge{static_cast<int>(v), static_cast<int>(w), weight});
    }
    return edges;
}

// The count comes first because both edge lists are checked against it. A graph with no vertices
// is accepted if both lists are empty. The two views are checked separately and not compared with
// each other.
WerkbankGraph graphOf(const json& body) {
    const json& value = field(body, "graph");
    if (!value.is_object()) refuse(400, "Der Graph der Anfrage ist kein Graph");
    WerkbankGraph graph;
    graph.V = static_cast<int>(wholeField(value, "vertices", 0, pageVertexLimit));
    graph.undirected = edgesOf(field(value, "undirected"), graph.V, "undirected");
    graph.directed = edgesOf(field(value, "directed"), graph.V, "directed");
    return graph;
}

// A vertex of the request, checked as the menu checks it.
int vertexField(const json& body, const char* name, int V) {
    // Reads the full int range first, so that a plain wrong vertex gets the menu's wording: with V
    // = 5, 7 is "nicht im Graphen", while 3000000000 is refused by wholeField as out of range.
    const long long v = wholeField(body, name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (v < 0 || v >= V) refuse(400, std::to_string(v) + " ist nicht im Graphen");
    return static_cast<int>(v);
}

RunCall runCallOf(const json& body, int V) {
    RunCall call;
    call.algorithm = stringField(body, "algorithm");
    const std::vector<std::string> known{"dfs", "bfs", "prim", "kruskal", "dijkstra"};
    if (std::find(known.begin(), known.end(), call.algorithm) == known.end()) {
        refuse(400, "Unbekanntes Verfahren '" + printable(call.algorithm) + "' (dfs, bfs, prim, kruskal, dijkstra)");
    }
    // Kruskal takes no start, and the target belongs to Dijkstra alone. A field that does not
    // apply is not read, even if sent, and stays -1.
    if (call.algorithm != "kruskal") call.start = vertexField(body, "start", V);
    if (call.algorithm == "dijkstra") call.target = vertexField(body, "target", V);
    return call;
}

// Used for x and y as well as for the drawing's width and height. The limit itself is still
// accepted.
double coordinateOf(const json& value) {
    if (!value.is_number()) refuse(400, "Eine Position ist keine Zahl");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > coordinateLimit)
        refuse(400, "Eine Position liegt zu weit draußen");
    return number;
}

// The places the request hands on from the drawing before, if any.
std::optional<Places> placesOf(const json& body, int V) {
    const auto found = body.find("places");
    // Missing and null both mean there is no earlier drawing; runAnswer writes null for that case,
    // so its value can be sent back unchanged.
    if (found == body.end() || found->is_null()) return std::nullopt;
    const json& value = *found;
    if (!value.is_object()) refuse(400, "Die Positionen der Zeichnung sind keine Positionen");
    const json& vertices = field(value, "vertices");
    // There must be exactly one position per vertex, as the entry's index is the vertex number.
    if (!vertices.is_array() || vertices.size() != static_cast<std::size_t>(V)) {
        refuse(400, "Die Positionen der Zeichnung passen nicht zum Graphen");
    }
    Places places;
    for (const json& entry : vertices) {
        if (!entry.is_array() || entry.size() != 2) refuse(400, "Eine Position ist nicht [x, y]");
        places.vertices.emplace_back(coordinateOf(entry[0]), coordinateOf(entry[1]));
    }
    places.width = coordinateOf(field(value, "width"));
    places.height = coordinateOf(field(value, "height"));
    return places;
}

// Starts from json::array() because a default json value is null: without edges the result must be
// [], which edgesOf accepts, and not null, which it refuses.
json edgesJson(const std::vector<FileEdge>& edges) {
    json list = json::array();
    for (const FileEdge& e : edges) list.push_back(json::array({e.v, e.w, e.weight}));
    return list;
}

json graphJson(const WerkbankGraph& graph) {
    return {
        {"vertices", graph.V}, {"undirected", edgesJson(graph.undirected)}, {"directed", edgesJson(graph.directed)}};
}

json placesJson(const Places& places) {
    json vertices = json::array();
    for (const auto& [x, y] : places.vertices) vertices.push_back(json::array({x, y}));
    return {{"vertices", vertices}, {"width", places.width}, {"height", places.height}};
}

// There is no field for the kind; the keys tell it. A tree has "weight", a path "path" and "cost",
// a missing path "path": null with a "reason", and a visiting order "order". The path's cost comes
// from the summary's `weight` text.
json summaryJson(const RunSummary& summary) {
    switch (summary.kind) {
        case RunSummary::tree: return {{"weight", summary.weight}};
        case RunSummary::path: return {{"path", summary.vertices}, {"cost", summary.weight}};
        case RunSummary::noPath: return {{"path", nullptr}, {"reason", summary.reason}};
        case RunSummary::order: break;
    }
    return {{"order", summary.vertices}};
}

}  // namespace

RunRequest runRequestOf(const std::string& body, bool withPlaces) {
    // The parsed value is kept in a local because the helpers hand out references into it. The
    // order of the reads below decides which of several faults is reported.
    const json request = bodyOf(body);
    RunRequest run;
    run.graph = graphOf(request);
    run.call = runCallOf(request, run.graph.V);
    run.file = fileFieldOf(request);
    // Without withPlaces, positions in the body are neither checked nor refused, and `pinned`
    // stays empty.
    if (withPlaces) run.pinned = placesOf(request, run.graph.V);
    return run;
}

std::string openRequestOf(const std::string& body) { return fileFieldOf(bodyOf(body)); }

ReadRequest readRequestOf(const std::string& body) {
    const json request = bodyOf(body);
    ReadRequest read;
    read.file = fileFieldOf(request);
    // Taken as plain text; whether it is a readable graph file is not decided here.
    read.text = stringField(request, "text");
    return read;
}

EditRequest editRequestOf(const std::string& body) {
    const json request = bodyOf(body);
    EditRequest edit;
    edit.graph = graphOf(request);
    const std::string action = stringField(request, "action");
    // Settled before the vertices are read, so that anything but "add" can mean delete from here
    // on.
    if (action != "delete" && action != "add") {
        refuse(400, "Unbekannte Änderung '" + printable(action) + "' (delete oder add)");
    }
    edit.add = action == "add";
    edit.v = vertexField(request, "v", edit.graph.V);
    edit.w = vertexField(request, "w", edit.graph.V);
    // Deleting needs no weight: one that is sent is not looked at, and the field keeps 0.
    if (edit.add) edit.weight = static_cast<int>(wholeField(request, "weight", -weightLimit, weightLimit));
    return edit;
}

SaveRequest saveRequestOf(const std::string& body) {
    const json request = bodyOf(body);
    SaveRequest save;
    save.graph = graphOf(request);
    // The true selects the stricter rule for new names, unlike the reading requests.
    save.file = fileFieldOf(request, true);
    save.overwrite = flagField(request, "overwrite");
    return save;
}

ExampleRequest exampleRequestOf(const std::string& body) {
    const json request = bodyOf(body);
    ExampleRequest example;
    // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
    example.seed = static_cast<std::uint32_t>(wholeField(request, "seed", 0, 4294967295LL));
    example.V = static_cast<int>(wholeField(request, "vertices", 1, pageVertexLimit));
    // A graph without loops or parallel edges has at most V * (V - 1) / 2 edges, and V - 1 is the
    // fewest that can connect it: for V = 5 that is 4 to 10, for V = 1 exactly 0. The product is
    // formed in long long so that it cannot overflow int.
    const long long most = std::min<long long>(pageEdgeLimit, static_cast<long long>(example.V) * (example.V - 1) / 2);
    example.E = static_cast<int>(wholeField(request, "edges", example.V - 1, most));
    example.low = static_cast<int>(wholeField(request, "low", -weightLimit, weightLimit));
    // `low` is the lower bound here, so the range is never reversed; low equal to high is allowed.
    example.high = static_cast<int>(wholeField(request, "high", example.low, weightLimit));
    example.equalWeights = flagField(request, "equal");
    return example;
}

// Each name also as the page shows it, "<U+202E>" for what would turn the
// text around it.
std::string filesAnswer(const std::vector<std::string>& names) {
    // Runs parallel to `names`: the same index in both lists means the same file.
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(printableName(name, true));
    return dumped({{"files", names}, {"shown", shown}});
}

std::string openAnswer(const std::string& file, const WerkbankGraph& graph) {
    return dumped({{"file", file}, {"shown", printableName(file, true)}, {"graph", graphJson(graph)}});
}

std::string runAnswer(const std::string& page, const RunSummary& summary, const std::string& result,
                      const std::optional<Places>& places, bool laidOutAnew) {
    // The json(nullptr) gives both branches of the choice for "places" the same type.
    json answer = {{"page", page},
                   {"summary", summaryJson(summary)},
                   {"result", result},
                   {"places", places ? placesJson(*places) : json(nullptr)}};
    // Written just when true, so a reader has to take a missing "redrawn" as false.
    if (laidOutAnew) answer["redrawn"] = true;
    return dumped(answer);
}

// The graph is included whether or not `changed` is true.
std::string editAnswer(const WerkbankGraph& graph, const std::string& message, bool changed) {
    return dumped({{"graph", graphJson(graph)}, {"message", message}, {"changed", changed}});
}

std::string savedAnswer(const std::string& message, const std::string& file) {
    return dumped({{"message", message}, {"file", file}});
}

std::string textAnswer(const std::string& text, const std::string& message, const std::string& file) {
    return dumped({{"text", text}, {"message", message}, {"file", file}});
}

std::string exampleAnswer(const WerkbankGraph& graph, const std::string& file) {
    return dumped({{"graph", graphJson(graph)}, {"file", file}});
}

// Carries the reason alone; the status number is not part of the text.
std::string refusalAnswer(const std::string& reason) { return dumped({{"error", reason}}); }
