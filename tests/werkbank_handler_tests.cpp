// The Werkbank's handler without a socket: the gate, the bounds and the file
// names refuse with a status and a German line and leave every file as it
// was; the edits are the menu's; saves are whole and refuse existing names.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <catch2/catch.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphFile.h"
#include "WerkbankHandler.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The reader's format: the vertex count 7, the edge count 11, then one line of two ends and a
// weight per edge. graph1Json() parses this same text, so the file on disk and the JSON graph
// cannot drift apart.
const std::string graph1 = "7\n11\n0 1 7\n0 3 5\n1 2 8\n1 3 9\n1 4 7\n2 4 5\n3 4 15\n3 5 6\n4 5 8\n4 6 9\n5 6 11\n";
// The table of refusals spells out a key that differs from this one in the last digit only and
// another that is its first six letters, so a change here has to be carried over there.
const std::string secret = "geheim0123456789";
// Nothing listens on this port; it only has to match the Host and Origin headers. Some cases write
// 4711 out, and 4712 stands for a neighbouring port, so keep them in step.
constexpr int port = 4711;

// A folder "werk" with graph1.txt and a file beside the folder, in a
// fresh temporary folder; everything under it is compared before and after.
struct Workshop {
    // The parent of the handler's folder. A write that escaped through ".." would land here, and
    // files() starts from here so that it would be seen.
    fs::path base;
    fs::path folder;
    Workshop() {
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // workshops of one process apart, so no test finds another's files.
        static int counter = 0;
        base = fs::temp_directory_path() /
               ("kantenwerk-werkbank-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        folder = base / "werk";
        fs::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so the bytes are on
        // disk before a handler looks at them.
        std::ofstream(folder / "graph1.txt", std::ios::binary) << graph1;
        // Declares five edges and holds one, which the reader answers with "Missing edges!".
        std::ofstream(folder / "kaputt.txt", std::ios::binary) << "3\n5\n0 1 2\n";
        // The target of the name "../x" and of the link zeiger.txt: a file that exists, so a
        // refusal cannot be mistaken for a file that is merely missing.
        std::ofstream(base / "x", std::ios::binary) << "draußen\n";
    }
    ~Workshop() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test run.
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
    // A copy would own the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    Workshop(const Workshop&) = delete;
    Workshop& operator=(const Workshop&) = delete;

    // Maps each path below base to its bytes. Folders are entered with an empty text, so a folder
    // that appears or vanishes also makes two snapshots differ, not only a changed file.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            if (entry.is_regular_file()) text << in.rdbuf();
            found[entry.path().string()] = text.str();
        }
        return found;
    }
};

// A layout that needs no Graphviz: the handler's requests that reach it
// only pass its text on.
std::optional<std::string> fakeLayout(const std::string& program, const std::vector<std::string>&,
                                      const std::string& dot, std::string&) {
    // The answer depends on nothing but the program's name and the length of the dot text, so two
    // equal requests give equal pages and whole bodies can be compared.
    return "<svg viewBox=\"0.00 0.00 108.00 108.00\"><!-- " + program + " -->" + std::to_string(dot.size()) + "</svg>";
}

// Builds a request with the right key, Host and Origin. Tests of the gate start from it and spoil
// one part, so that a refusal can be put down to that part.
WerkbankRequest request(const std::string& method, const std::string& path, const std::string& body = "") {
    WerkbankRequest r;
    r.method = method;
    r.path = path;
    r.query["key"] = secret;
    r.headers["host"] = "127.0.0.1:" + std::to_string(port);
    r.headers["origin"] = "http://127.0.0.1:" + std::to_string(port);
    r.body = body;
    return r;
}

// Both views get the same edges in file order, as tests later erase by index: index 1 is 0 3 5 in
// either list. Weights are read as double, yet they compare equal to whole numbers in an answer,
// since nlohmann compares numbers by value.
json graph1Json() {
    json edges = json::array();
    std::istringstream in(graph1);
    int V = 0;
    int E = 0;
    in >> V >> E;
    for (int k = 0; k < E; ++k) {
        int v = 0;
        int w = 0;
        double weight = 0;
        in >> v >> w >> weight;
        edges.push_back(json::array({v, w, weight}));
    }
    return {{"vertices", V}, {"undirected", edges}, {"directed", edges}};
}

// Parses without exceptions, so a page or an empty body yields an empty string instead of ending
// the test. An empty result therefore means that the response carried no reason.
std::string reason(const WerkbankResponse& response) {
    const json body = json::parse(response.body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : "";
}

}  // namespace

TEST_CASE("the handler refuses what it must not do, and nothing changes in or outside the folder") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    // Kept as text because two bodies below are put together by hand: the JSON library will not
    // dump a string that is not valid UTF-8.
    const std::string graph = graph1Json().dump();
    const auto save = [&](const std::string& name) { return json({{"graph", graph1Json()}, {"file", name}}).dump(); };
    // One byte over the limit, so the length alone is at fault.
    const std::string longName(werkbankNameLimit + 1, 'a');

    // One row is one departure from a good save request: change spoils it, status and reasonPart
    // say how the handler must answer.
    struct Case {
        const char* what;
        std::function<void(WerkbankRequest&)> change;
        int status;
        const char* reasonPart;
    };
    const std::vector<Case> cases{
        {"no secret", [](WerkbankRequest& r) { r.query.clear(); }, 403, "Schlüssel"},
        {"wrong secret", [](WerkbankRequest& r) { r.query["key"] = "geheim0123456788"; }, 403, "Schlüssel"},
        {"secret's prefix", [](WerkbankRequest& r) { r.query["key"] = "geheim"; }, 403, "Schlüssel"},
        {"foreign Host", [](WerkbankRequest& r) { r.headers["host"] = "evil.example:4711"; }, 403, "Fremder Host"},
        {"Host on another port", [](WerkbankRequest& r) { r.headers["host"] = "127.0.0.1:80"; }, 403, "Fremder Host"},
        {"no Host", [](WerkbankRequest& r) { r.headers.erase("host"); }, 403, "Fremder Host"},
        {"foreign Origin", [](WerkbankRequest& r) { r.headers["origin"] = "http://evil.example"; }, 403,
         "Fremde Herkunft"},
        {"Origin null", [](WerkbankRequest& r) { r.headers["origin"] = "null"; }, 403, "Fremde Herkunft"},
        {"Origin on another port", [](WerkbankRequest& r) { r.headers["origin"] = "http://localhost:4712"; }, 403,
         "Fremde Herkunft"},
        {"../x", [&](WerkbankRequest& r) { r.body = save("../x"); }, 400, "Punkt"},
        {"/etc/passwd", [&](WerkbankRequest& r) { r.body = save("/etc/passwd"); }, 400, "Pfad"},
        {"a/b", [&](WerkbankRequest& r) { r.body = save("a/b"); }, 400, "Pfad"},
        {"..", [&](WerkbankRequest& r) { r.body = save(".."); }, 400, "Punkt"},
        {"NUL", [&](WerkbankRequest& r) { r.body = save(std::string("neu\0.txt", 8)); }, 400, "Steuerzeichen"},
        {"newline", [&](WerkbankRequest& r) { r.body = save("neu\n.txt"); }, 400, "Steuerzeichen"},
        {"invalid UTF-8",
         [&](WerkbankRequest& r) {
             // The escape is written first and its six characters are then replaced by the single
             // byte 0xff, which UTF-8 does not allow. The graph's text holds no such escape, so
             // the search finds the one in the name.
             r.body = R"({"graph":)" + graph + R"(,"file":"neu\u00ff.txt"})";
             r.body.replace(r.body.find("\\u00ff"), 6, "\xff");
         },
         400, "JSON"},
        {"lone surrogate", [&](WerkbankRequest& r) { r.body = R"({"graph":)" + graph + R"(,"file":"\ud800.txt"})"; },
         400, "JSON"},
        {"overlong name", [&](WerkbankRequest& r) { r.body = save(longName); }, 400, "länger als"},
        {"empty name", [&](WerkbankRequest& r) { r.body = save(""); }, 400, "leer"},
        {"existing name without confirmation", [&](WerkbankRequest& r) { r.body = save("graph1.txt"); }, 409,
         "gibt es schon"},
        {"oversized body", [](WerkbankRequest& r) { r.body = std::string(werkbankBodyLimit + 1, ' '); }, 413,
         "größer als"},
        {"graph over the limit",
         [](WerkbankRequest& r) {
             json g = graph1Json();
             // One more than the largest vertex count taken; the edges stay valid, so the count is
             // the only thing to refuse.
             g["vertices"] = 501;
             r.body = json({{"graph", g}, {"file", "neu.txt"}}).dump();
         },
         400, "„Knoten“ liegt nicht zwischen 0 und 500"},
        {"edges over the limit",
         [](WerkbankRequest& r) {
             json g = graph1Json();
             // With the 11 edges already there the undirected view has 1011, past the limit of
             // 1000, while the directed view keeps its 11.
             for (int k = 0; k < 1000; ++k) g["undirected"].push_back(json::array({0, 1, 1}));
             r.body = json({{"graph", g}, {"file", "neu.txt"}}).dump();
         },
         400, "zu viel für eine Seite"},
        {"malformed JSON", [](WerkbankRequest& r) { r.body = R"({"graph": {"vertices": 7,)"; }, 400,
         "kein gültiges JSON"},
        {"JSON but no object", [](WerkbankRequest& r) { r.body = "[1,2]"; }, 400, "kein JSON-Objekt"},
        {"edge outside the graph",
         [](WerkbankRequest& r) {
             json g = graph1Json();
             // The vertices are 0 to 6, so 7 is the first one outside. Only the directed view is
             // spoiled, which shows that checking the undirected one is not enough.
             g["directed"].push_back(json::array({0, 7, 1}));
             r.body = json({{"graph", g}, {"file", "neu.txt"}}).dump();
         },
         400, "außerhalb des Graphen"},
        {"weight no number",
         [](WerkbankRequest& r) {
             json g = graph1Json();
             // A string that looks like the number is still refused; the handler must not convert
             // it.
             g["directed"][0][2] = "7";
             r.body = json({{"graph", g}, {"file", "neu.txt"}}).dump();
         },
         400, "[v, w, Gewicht]"},
        {"no graph", [](WerkbankRequest& r) { r.body = R"({"file":"neu.txt"})"; }, 400, "Es fehlt: Der Graph"},
        {"nested past the deepest request",
         [&](WerkbankRequest& r) {
             r.body = save("neu.txt");
             // Inserted before the closing brace, so the request stays well-formed JSON and only
             // its depth is wrong: eight arrays inside the object make nine levels.
             r.body.insert(r.body.size() - 1, ",\"x\":" + std::string(8, '[') + std::string(8, ']'));
         },
         400, "tiefer verschachtelt"},
        {"a megabyte of nested arrays",
         [](WerkbankRequest& r) {
             // The two halves together do not exceed the body limit, so the answer has to be 400
             // for the depth and not 413 for the size.
             r.body = std::string(werkbankBodyLimit / 2, '[') + std::string(werkbankBodyLimit / 2, ']');
         },
         400, "tiefer verschachtelt"},
        {"a name that reads as another", [&](WerkbankRequest& r) { r.body = save("rlo-\u202etxt.exe-graph.txt"); }, 400,
         "Zeichen, das"},
    };
    for (const Case& c : cases) {
        INFO(c.what);
        // This save would go through as it stands, with a free name and a valid graph, so the
        // refusal below comes from the change. Most rows replace the body, the ones about the gate
        // leave it.
        WerkbankRequest r = request("POST", "/api/save", save("neu.txt"));
        c.change(r);
        // Taken anew for each row, so a file written by one row is reported there and not blamed
        // on the next.
        const auto before = workshop.files();
        const WerkbankResponse response = handler.handle(r);
        CHECK(response.status == c.status);
        CHECK_THAT(reason(response), Catch::Contains(c.reasonPart));
        // The reason has to stay one line, even in the row whose file name contains a newline.
        CHECK(reason(response).find('\n') == std::string::npos);
        CHECK(workshop.files() == before);
    }

    // Catch runs the test case again for each section, with a fresh workshop, so the table above
    // is passed before either of them.
    SECTION("the gate stands before every address, known or not") {
        for (const char* path : {"/", "/api/files", "/api/run", "/gibtsnicht"}) {
            WerkbankRequest r = request("GET", path);
            // Only the key is missing. The unknown address must answer 403 like the known ones,
            // not 404, so the answer does not tell which addresses exist.
            r.query.clear();
            INFO(path);
            CHECK(handler.handle(r).status == 403);
        }
    }
    SECTION("localhost is this machine too") {
        WerkbankRequest r = request("GET", "/api/files");
        r.headers["host"] = "localhost:4711";
        r.headers["origin"] = "http://localhost:4711";
        CHECK(handler.handle(r).status == 200);
        r.headers.erase("origin");  // a typed address sends none
        CHECK(handler.handle(r).status == 200);
    }
}

TEST_CASE("every bound of the handler takes its limit and below, and refuses one above") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    // Parallel edges from 0 to V - 1 with the weights 0, 1, 2 and so on. The ends are inside the
    // graph for any V from 1 up, so with V = 501 the vertex count is the only thing wrong.
    const auto graphOf = [](int V, int undirected, int directed) {
        json edges[2] = {json::array(), json::array()};
        for (int k = 0; k < undirected; ++k) edges[0].push_back(json::array({0, V - 1, k}));
        for (int k = 0; k < directed; ++k) edges[1].push_back(json::array({0, V - 1, k}));
        return json{{"vertices", V}, {"undirected", edges[0]}, {"directed", edges[1]}};
    };
    // Numbers the names handed out by name(). No save here asks to overwrite, so a name used twice
    // would be answered with 409 and hide the bound under test.
    int saved = 0;
    // With a size given, the body is padded to exactly that many bytes; 0 means no padding.
    const auto save = [&](const json& graph, const std::string& name, std::size_t size = 0) {
        std::string body = json({{"graph", graph}, {"file", name}}).dump();
        if (size > body.size()) body.append(size - body.size(), ' ');  // JSON may end in white space
        // If the JSON were already longer than the size asked for, no padding would happen and the
        // row would test another size than it claims.
        REQUIRE((size == 0 || body.size() == size));
        return handler.handle(request("POST", "/api/save", body));
    };
    // Gives a fresh name of exactly the length asked for: the first call with 10 yields "0-" and
    // eight letters a. The length must not be smaller than the number and its dash, or the
    // unsigned subtraction would wrap around; the shortest asked for is 10.
    const auto name = [&saved](std::size_t length) {
        std::string n = std::to_string(saved++) + "-";
        return n + std::string(length - n.size(), 'a');
    };
    // ask receives the value to try and builds a request in which that one quantity has it and the
    // others stay within their bounds.
    struct Bound {
        const char* what;
        long long limit;
        std::function<WerkbankResponse(long long)> ask;
        int refused;  // the status one above the limit
    };
    const std::vector<Bound> bounds{
        {"body bytes", static_cast<long long>(werkbankBodyLimit),
         [&](long long n) { return save(graphOf(2, 1, 1), name(10), static_cast<std::size_t>(n)); }, 413},
        {"vertices", 500, [&](long long n) { return save(graphOf(static_cast<int>(n), 1, 1), name(10)); }, 400},
        {"undirected edges", 1000, [&](long long n) { return save(graphOf(2, static_cast<int>(n), 0), name(10)); },
         400},
        {"directed edges", 1000, [&](long long n) { return save(graphOf(2, 0, static_cast<int>(n)), name(10)); },
         400},
        {"name bytes", static_cast<long long>(werkbankNameLimit),
         [&](long long n) { return save(graphOf(2, 1, 1), name(static_cast<std::size_t>(n))); }, 400},
        {"edges after an added one", 1000,
         [&](long long n) {
             // n counts the edges after the addition. For n = 1001 the request carries 1000 in
             // each view, which is allowed by itself, so only the added edge can be what is
             // refused.
             const json body = {{"graph", graphOf(2, static_cast<int>(n) - 1, static_cast<int>(n) - 1)},
                                {"action", "add"}, {"v", 0}, {"w", 1}, {"weight", 1}};
             return handler.handle(request("POST", "/api/edge", body.dump()));
         },
         400},
        {"example vertices", 500,
         [&](long long n) {
             // n - 1 edges are the fewest that connect n vertices, and 1000 possible weights are
             // more than enough, so the vertex count is the only bound reached.
             const json body = {{"seed", 1}, {"vertices", n}, {"edges", n - 1}, {"low", 1}, {"high", 1000}};
             return handler.handle(request("POST", "/api/example", body.dump()));
         },
         400},
        {"example edges", 1000,
         [&](long long n) {
             // 2000 possible weights leave room for 1001 different ones. With 1000 or fewer the
             // request would be refused for its weights and the edge limit would go untested.
             const json body = {{"seed", 1}, {"vertices", 500}, {"edges", n}, {"low", 1}, {"high", 2000}};
             return handler.handle(request("POST", "/api/example", body.dump()));
         },
         400},
    };
    for (const Bound& bound : bounds) {
        // For the vertices, say, this asks with 499, 500 and 501: the first two must be taken, the
        // third refused.
        for (const long long n : {bound.limit - 1, bound.limit, bound.limit + 1}) {
            INFO(bound.what << ": " << n);
            const WerkbankResponse response = bound.ask(n);
            CHECK(response.status == (n <= bound.limit ? 200 : bound.refused));
            if (n > bound.limit) CHECK(!reason(response).empty());
        }
    }
}

TEST_CASE("the handler reads only plain names in its folder, and says why it does not") {
    const Workshop workshop;
    fs::create_directory(workshop.folder / "unter");
    // The link is inside the folder under a plain name, but its target is outside; the name check
    // lets it through, so the refusal has to come from looking at the file itself.
    fs::create_symlink(workshop.base / "x", workshop.folder / "zeiger.txt");
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    // Sends the name through JSON, so the handler sees it exactly as written in the table.
    const auto open = [&](const std::string& name) {
        return handler.handle(request("POST", "/api/open", json({{"file", name}}).dump()));
    };
    struct Case {
        std::string name;
        int status;
        const char* reasonPart;
    };
    const std::vector<Case> cases{
        {"../x", 400, "Punkt"},
        {"/etc/passwd", 400, "Pfad"},
        {"unter/../graph1.txt", 400, "Pfad"},
        {"zeiger.txt", 404, "keine lesbare Datei"},  // a link out of the folder is not followed
        {"unter", 404, "keine lesbare Datei"},
        {"fehlt.txt", 404, "keine lesbare Datei"},
        {"kaputt.txt", 400, "kaputt.txt konnte nicht eingelesen werden: Missing edges!"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const WerkbankResponse response = open(c.name);
        CHECK(response.status == c.status);
        CHECK_THAT(reason(response), Catch::Contains(c.reasonPart));
    }
    const WerkbankResponse list = handler.handle(request("GET", "/api/files"));
    // The broken file, the subfolder and the link are all left out: the listing offers only what
    // can then be opened.
    CHECK(json::parse(list.body)["files"] == json::array({"graph1.txt"}));
    const WerkbankResponse opened = open("graph1.txt");
    REQUIRE(opened.status == 200);
    CHECK(json::parse(opened.body)["graph"] == graph1Json());
}

TEST_CASE("the handler's edits are the menu's choices 8 and 9 on both views") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    // Equal ends in both orders, parallel edges and loops, so that the views part.
    std::mt19937 random(7);
    // The generator starts from a fixed seed and its raw values are reduced with %, because the
    // standard fixes the output of mt19937 but not that of the distributions. A failing round is
    // therefore the same one on another machine.
    for (int round = 0; round < 40; ++round) {
        // One to five vertices. With V = 1 each edge is a loop, and with five the eight edges
        // still collide often.
        const int V = 1 + static_cast<int>(random() % 5);
        json edges = json::array();
        // G and D take the same edits directly on the graph classes and serve as the yardstick for
        // the handler's answers.
        EdgeWeightedGraph G(V);
        EdgeWeightedDigraph D(V);
        for (int k = 0; k < 8; ++k) {
            const int v = static_cast<int>(random() % V);
            const int w = static_cast<int>(random() % V);
            const int weight = static_cast<int>(random() % 3);
            edges.push_back(json::array({v, w, weight}));
            // Both graphs are filled in the order of the JSON list. The order matters, since the
            // neighbour lists are compared position by position further down.
            G.add(Edge(v, w, weight));
            D.add(DirectedEdge(v, w, weight));
        }
        json graph = {{"vertices", V}, {"undirected", edges}, {"directed", edges}};
        for (int step = 0; step < 12; ++step) {
            const int v = static_cast<int>(random() % V);
            const int w = static_cast<int>(random() % V);
            // Two steps in three delete, so graphs also run empty and deletions that find nothing
            // are covered.
            const bool remove = random() % 3 != 0;
            const int weight = static_cast<int>(random() % 3);
            json body = {{"graph", graph}, {"action", remove ? "delete" : "add"}, {"v", v}, {"w", w}};
            // A deletion is sent without a weight; the two ends alone have to say which edge is
            // meant.
            if (!remove) body["weight"] = weight;
            const WerkbankResponse response = handler.handle(request("POST", "/api/edge", body.dump()));
            REQUIRE(response.status == 200);
            const json answer = json::parse(response.body);
            std::string expected;
            const std::string ends = std::to_string(v) + " ; " + std::to_string(w);
            if (remove) {
                const bool removed = G.del_Edge(Edge(v, w, 0.0));
                // Both deletions run and are stored before they are combined. Written as one
                // expression with ||, the second would be skipped whenever the first had found its
                // edge, and D would fall behind the handler's directed view.
                const bool removedDirected = D.del_Edge(DirectedEdge(v, w, 0.0));
                // One view is enough for "gelöscht": with the edge 0 1 and the request (1 ; 0) the
                // undirected edge goes and the directed one stays, since its direction does not
                // match.
                expected = "Die Kante (" + ends +
                           (removed || removedDirected ? ") wurde gelöscht." : ") wurde nicht gefunden.");
            } else {
                G.add(Edge(v, w, weight));
                D.add(DirectedEdge(v, w, weight));
                expected = "Die Kante (" + ends + " ; " + std::to_string(weight) + ") wurde hinzugefügt.";
            }
            CHECK(answer["message"] == expected);
            // The graph travels with the requests, so the next step has to send the one just
            // returned. An error in one step thus carries on and shows up in later ones too.
            graph = answer["graph"];
            // The lists rebuilt from the answer are the menu's lists.
            EdgeWeightedGraph rebuilt(V);
            // Adding the returned edges in their order must reproduce the neighbour lists of G. An
            // answer with the right edges in another order would fail here.
            for (const json& e : graph["undirected"]) rebuilt.add(Edge(e[0], e[1], e[2]));
            EdgeWeightedDigraph rebuiltDirected(V);
            for (const json& e : graph["directed"]) rebuiltDirected.add(DirectedEdge(e[0], e[1], e[2]));
            for (int x = 0; x < V; ++x) {
                INFO("round " << round << ", step " << step << ", vertex " << x);
                // Must stop the test on a difference, because the loop below indexes both lists
                // with the same k.
                REQUIRE(G.adjacent(x).size() == rebuilt.adjacent(x).size());
                for (std::size_t k = 0; k < G.adjacent(x).size(); ++k) {
                    // either() and other() are compared separately, so an edge returned with its
                    // ends swapped counts as a difference, although it joins the same vertices.
                    CHECK(G.adjacent(x)[k].either() == rebuilt.adjacent(x)[k].either());
                    CHECK(G.adjacent(x)[k].other(G.adjacent(x)[k].either()) ==
                          rebuilt.adjacent(x)[k].other(rebuilt.adjacent(x)[k].either()));
                    CHECK(G.adjacent(x)[k].weight() == rebuilt.adjacent(x)[k].weight());
                }
                REQUIRE(D.adjacent(x).size() == rebuiltDirected.adjacent(x).size());
                for (std::size_t k = 0; k < D.adjacent(x).size(); ++k) {
                    CHECK(D.adjacent(x)[k].to() == rebuiltDirected.adjacent(x)[k].to());
                    CHECK(D.adjacent(x)[k].weight() == rebuiltDirected.adjacent(x)[k].weight());
                }
            }
        }
    }

    SECTION("a vertex outside the graph is named as the menu names it, and nothing changes") {
        const auto before = workshop.files();
        struct Case {
            json body;
            const char* reasonText;
        };
        // Vertices run from 0 to 6, so 7 and -1 are the nearest ones outside on either side. The
        // last two rows have valid ends and fail on the fractional weight and on the unknown
        // action.
        const std::vector<Case> cases{
            {{{"graph", graph1Json()}, {"action", "delete"}, {"v", 7}, {"w", 0}}, "7 ist nicht im Graphen"},
            {{{"graph", graph1Json()}, {"action", "delete"}, {"v", 0}, {"w", -1}}, "-1 ist nicht im Graphen"},
            {{{"graph", graph1Json()}, {"action", "add"}, {"v", 0}, {"w", 99}, {"weight", 1}},
             "99 ist nicht im Graphen"},
            {{{"graph", graph1Json()}, {"action", "add"}, {"v", 0}, {"w", 1}, {"weight", 1.5}},
             "„Gewicht“ ist keine ganze Zahl"},
            {{{"graph", graph1Json()}, {"action", "umdrehen"}, {"v", 0}, {"w", 1}}, "Unbekannte Änderung"},
        };
        for (const Case& c : cases) {
            const WerkbankResponse response = handler.handle(request("POST", "/api/edge", c.body.dump()));
            CHECK(response.status == 400);
            CHECK_THAT(reason(response), Catch::StartsWith(c.reasonText));
        }
        for (const char* algorithm : {"prim", "dijkstra"}) {
            const json body = {{"graph", graph1Json()},
                               {"algorithm", algorithm},
                               {"start", 0},
                               {"target", 12},
                               {"file", "graph1.txt"}};
            // The start 9 is outside and the target 1 inside, so the reason can only name the
            // start.
            const json wrongStart = {
                {"graph", graph1Json()}, {"algorithm", algorithm}, {"start", 9}, {"target", 1}, {"file", "graph1.txt"}};
            // The target 12 is held only against dijkstra; for prim the test makes no claim about
            // it.
            if (std::string(algorithm) == "dijkstra") {
                CHECK(reason(handler.handle(request("POST", "/api/run", body.dump()))) == "12 ist nicht im Graphen");
            }
            CHECK(reason(handler.handle(request("POST", "/api/run", wrongStart.dump()))) == "9 ist nicht im Graphen");
        }
        CHECK(workshop.files() == before);
    }
}

TEST_CASE("a save writes the whole file in the reader's format and refuses an existing name unless told") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    json graph = graph1Json();
    graph["undirected"].erase(1);  // 0-3 deleted
    graph["directed"].erase(1);
    // Brings the count back to 11. The weight 0.1 has no exact binary form, so it also tests that
    // the text written is precise enough to read the same double back.
    graph["undirected"].push_back(json::array({6, 0, 0.1}));
    graph["directed"].push_back(json::array({6, 0, 0.1}));
    // Captures the graph by reference, so a save further down sends the graph as edited by then.
    const auto save = [&](const std::string& name, bool overwrite) {
        return handler.handle(
            request("POST", "/api/save", json({{"graph", graph}, {"file", name}, {"overwrite", overwrite}}).dump()));
    };
    REQUIRE(save("neu.txt", false).status == 200);
    {
        // The reader's layout, whole weights in full as the shipped files have them.
        std::ifstream in(workshop.folder / "neu.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The header says 11 because one edge went and one came. Whole weights stand without a
        // decimal part, and the new edge is last, as in the list.
        CHECK(text.str() == "7\n11\n0 1 7\n1 2 8\n1 3 9\n1 4 7\n2 4 5\n3 4 15\n3 5 6\n4 5 8\n4 6 9\n5 6 11\n6 0 0.1\n");
    }
    // Read back with the program's own reader, so the save is proven against the code that will
    // load it and not only against the text above.
    const GraphFile file = readGraphFile((workshop.folder / "neu.txt").string());
    CHECK(file.vertexCount == 7);
    CHECK(file.declaredEdges == 11);
    REQUIRE(file.edges.size() == 11);
    for (std::size_t k = 0; k < file.edges.size(); ++k) {
        // The undirected list serves as the measure; both views were edited alike, so the directed
        // one would give the same lines.
        CHECK(file.edges[k].v == graph["undirected"][k][0]);
        CHECK(file.edges[k].w == graph["undirected"][k][1]);
        CHECK(file.edges[k].weight == graph["undirected"][k][2].get<double>());  // 0.1 exactly
    }

    const auto before = workshop.files();
    // The graph is changed before the refused save. Sending the old one again would write
    // identical bytes, and the comparison could not tell a refusal from an overwrite.
    graph["undirected"].erase(0);
    graph["directed"].erase(0);
    CHECK(save("neu.txt", false).status == 409);
    CHECK(workshop.files() == before);
    CHECK(save("neu.txt", true).status == 200);
    // Ten edges and no more: the new text replaces the old one completely, with no tail of the
    // longer file left behind.
    CHECK(readGraphFile((workshop.folder / "neu.txt").string()).edges.size() == 10);
    // A folder of that name is not replaced.
    fs::create_directory(workshop.folder / "ordner.txt");
    // Permission to overwrite covers files only; a folder of that name is a conflict all the same.
    CHECK(save("ordner.txt", true).status == 409);
    for (const auto& entry : fs::directory_iterator(workshop.folder)) {
        // rfind with position 0 looks only at the start of the name. After saves that went through
        // and saves that were refused, no file with this prefix may remain in the folder.
        CHECK(entry.path().filename().string().rfind(".werkbank-", 0) == std::string::npos);
    }
}

TEST_CASE("a fresh example is the same for the same seed, connected, and as asked") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    // The weights range from 1 to 30, which allows 30 different ones; equal decides whether a
    // weight may occur more than once.
    const auto example = [&](std::uint32_t seed, int V, int E, bool equal) {
        const json body = {{"seed", seed}, {"vertices", V}, {"edges", E}, {"low", 1}, {"high", 30}, {"equal", equal}};
        return handler.handle(request("POST", "/api/example", body.dump()));
    };
    // The smallest and the largest 32-bit value are included, so a seed squeezed through a signed
    // int would be noticed.
    for (std::uint32_t seed : {0u, 1u, 4294967295u}) {
        // The pairs sit on the edges of what is possible: one vertex without an edge, a complete
        // graph with 8 * 7 / 2 = 28 edges, and 30 edges that use up all 30 weights.
        for (const auto& [V, E] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {7, 11}, {8, 28}, {30, 30}}) {
            INFO("seed " << seed << ", " << V << " vertices, " << E << " edges");
            const WerkbankResponse first = example(seed, V, E, false);
            REQUIRE(first.status == 200);
            // Compares the whole answer, so nothing that varies between two calls may be in it.
            CHECK(example(seed, V, E, false).body == first.body);
            const json graph = json::parse(first.body)["graph"];
            REQUIRE(graph["undirected"].size() == static_cast<std::size_t>(E));
            EdgeWeightedGraph G(V);
            std::vector<double> weights;
            for (const json& e : graph["undirected"]) {
                CHECK(e[0] != e[1]);
                G.add(Edge(e[0], e[1], e[2]));
                weights.push_back(e[2]);
            }
            // Sorting brings equal weights side by side, which adjacent_find needs in order to see
            // a duplicate.
            std::sort(weights.begin(), weights.end());
            CHECK(std::adjacent_find(weights.begin(), weights.end()) == weights.end());
            // A search from vertex 0 with a stack; the example is connected exactly when no vertex
            // is left unreached.
            std::vector<bool> reached(V, false);
            std::vector<int> stack{0};
            reached[0] = true;
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                for (const Edge& e : G.adjacent(v)) {
                    // A vertex is marked as it is pushed, not when it is taken off, so it goes on
                    // the stack once even if several edges lead to it. The comma keeps both
                    // actions under the if.
                    if (!reached[e.other(v)]) stack.push_back(e.other(v)), reached[e.other(v)] = true;
                }
            }
            CHECK(std::find(reached.begin(), reached.end(), false) == reached.end());
        }
    }
    CHECK(example(1, 7, 11, true).body != example(2, 7, 11, true).body);
    // 31 edges need 31 different weights and the range 1 to 30 has 30. The next line asks for the
    // same with equal weights allowed, and it fits.
    CHECK(reason(example(1, 20, 31, false)) == "Für 31 verschiedene Gewichte ist der Bereich zu klein");
    CHECK(example(1, 20, 31, true).status == 200);
    // Five vertices need at least 4 edges to be connected and have room for 5 * 4 / 2 = 10 without
    // parallels.
    CHECK(reason(example(1, 5, 3, false)) == "„Kanten“ liegt nicht zwischen 4 und 10");
}

TEST_CASE("a run on the handler is the --html page, and a rerun keeps every vertex in its place") {
    const Workshop workshop;
    // Draws with the installed Graphviz, unlike the tests above, because the positions checked
    // here have to come from a real layout.
    const WerkbankHandler handler(workshop.folder.string(), secret, port, graphvizLayout());
    json body = {{"graph", graph1Json()}, {"algorithm", "prim"}, {"start", 0}, {"file", "graph1.txt"}};
    const WerkbankResponse first = handler.handle(request("POST", "/api/run", body.dump()));
    REQUIRE(first.status == 200);
    const json answer = json::parse(first.body);
    // The minimum spanning tree is 0-3, 2-4, 3-5, 0-1, 1-4 and 4-6: 5 + 5 + 6 + 7 + 7 + 9 = 39.
    CHECK(answer["summary"] == json({{"weight", "39"}}));
    const json places = answer["places"];
    REQUIRE(places["vertices"].size() == 7);

    // The same graph through the page's download: dot's own layout, as --html.
    const WerkbankResponse page = handler.handle(request("POST", "/api/page", body.dump()));
    REQUIRE(page.status == 200);
    CHECK(page.body == answer["page"]);

    // Index 1 is the edge 0 3 5, which is part of the tree, so the result has to change. It is
    // erased from both views to keep them alike.
    body["graph"]["undirected"].erase(1);
    body["graph"]["directed"].erase(1);
    // Sending the places of the first answer back is what asks for the vertices to stay where they
    // were.
    body["places"] = places;
    const json rerun = json::parse(handler.handle(request("POST", "/api/run", body.dump())).body);
    // Without 0-3 the tree takes 4-5 with weight 8 in place of the 5, which gives 39 - 5 + 8 = 42.
    CHECK(rerun["summary"] == json({{"weight", "42"}}));  // the menu's weight after choice 8 on 0 3
    const std::string svg = rerun["page"];
    for (int v = 0; v < 7; ++v) {
        const std::size_t group = svg.find("<g id=\"v" + std::to_string(v) + "\" class=\"node\"");
        REQUIRE(group != std::string::npos);
        // Searched from the vertex's own group onwards, so the first hit is the centre of its
        // shape. The + 4 below skips the attribute's name and opening quote, and stod stops at the
        // closing one.
        const std::size_t cx = svg.find("cx=\"", group);
        const std::size_t cy = svg.find("cy=\"", group);
        CHECK(std::stod(svg.substr(cx + 4)) == Approx(places["vertices"][v][0].get<double>()).margin(1));
        // The sign is turned because Graphviz counts y upwards and its SVG downwards. The margin
        // of one unit allows for rounding, not for a vertex that moved.
        CHECK(-std::stod(svg.substr(cy + 4)) == Approx(places["vertices"][v][1].get<double>()).margin(1));
    }
    // The drawing keeps its size, so the page shows it at the same scale.
    CHECK(svg.find("viewBox=\"0.00 0.00 122.00 479.00\"") != std::string::npos);
}

TEST_CASE("plain file names only") {
    // Dots within a name, spaces and letters beyond ASCII are allowed; badFileName returns nothing
    // for them and a reason for the rest.
    for (const char* good : {"neu.txt", "graph1.txt", "Übung 3.txt", "a..b", "名前.txt"}) {
        INFO(good);
        CHECK_FALSE(badFileName(good));
    }
    // Built as std::string with a length where needed, since a C string would end at the NUL. The
    // entries with high bytes are malformed UTF-8: an overlong form, a surrogate, a value past the
    // last code point and a sequence cut short.
    for (const std::string& bad :
         {std::string(""), std::string("."), std::string(".."), std::string("../x"), std::string(".versteckt"),
          std::string("a/b"), std::string("/etc/passwd"), std::string("a\0b", 3), std::string("a\x7f"),
          std::string("tab\there"), std::string("\xc0\xaf.txt"), std::string("\xed\xa0\x80.txt"),
          std::string("\xf4\x90\x80\x80"), std::string("kurz\xe2\x82"), std::string(werkbankNameLimit + 1, 'n')}) {
        INFO(bad);
        CHECK(badFileName(bad));
    }
    // Exactly at the limit, the counterpart of the last name above, which is one byte longer.
    CHECK_FALSE(badFileName(std::string(werkbankNameLimit, 'n')));
}

TEST_CASE("a rerun above dot's layered size draws with the real Graphviz, the vertices kept", "[slow]") {
    // The bench's example: 300 vertices and 600 edges, drawn by neato at
    // first; the rerun after an edit pins every vertex. Routing the edges
    // around the vertices there takes neato past the 60 s limit (500).
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, graphvizLayout());
    // Equal weights have to be allowed here: 600 edges cannot have different weights from a range
    // of 50.
    const json example = {{"seed", 26}, {"vertices", 300}, {"edges", 600}, {"low", 1}, {"high", 50}, {"equal", true}};
    const WerkbankResponse made = handler.handle(request("POST", "/api/example", example.dump()));
    REQUIRE(made.status == 200);
    json graph = json::parse(made.body)["graph"];
    json run = {{"graph", graph}, {"file", "bench.txt"}, {"algorithm", "prim"}, {"start", 0}};
    const WerkbankResponse first = handler.handle(request("POST", "/api/run", run.dump()));
    REQUIRE(first.status == 200);
    const json places = json::parse(first.body)["places"];
    // Checked before the rerun, which would otherwise be sent without places and draw the graph
    // anew instead of testing pinned vertices.
    REQUIRE(places.is_object());
    REQUIRE(places["vertices"].size() == 300);

    graph["undirected"].erase(0);
    graph["directed"].erase(0);
    run["graph"] = graph;
    run["places"] = places;
    const WerkbankResponse rerun = handler.handle(request("POST", "/api/run", run.dump()));
    // If the rerun fails, the handler's own reason appears in the test report.
    INFO(reason(rerun));
    REQUIRE(rerun.status == 200);
    // The places must come back exactly as sent, without a margin, so that repeated edits cannot
    // make the drawing creep.
    CHECK(json::parse(rerun.body)["places"] == places);
}

namespace {

// Without places the field is sent as null, which asks for a fresh drawing. Dijkstra also needs a
// target; vertex 1 exists in each graph used with it here, the smallest of which has two vertices.
json runBody(const json& graph, const char* algorithm, const json& places = nullptr) {
    json body = {{"graph", graph}, {"algorithm", algorithm}, {"start", 0}, {"file", "g.txt"}, {"places", places}};
    if (std::string(algorithm) == "dijkstra") body["target"] = 1;
    return body;
}

json pathOfFive() {
    return {{"vertices", 5},
            {"undirected", json::array({{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}})},
            {"directed", json::array({{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}})}};
}

// Changes the caller's graph and adds to both views, so that they do not drift apart.
void addEdge(json& graph, int v, int w, int weight) {
    graph["undirected"].push_back(json::array({v, w, weight}));
    graph["directed"].push_back(json::array({v, w, weight}));
}

}  // namespace

TEST_CASE("a drawing that Graphviz fails with the vertices pinned is drawn again, never refused while one draws") {
    const Workshop workshop;
    // Five vertices in one vertical line, 72 units apart, in the shape an earlier answer hands
    // out.
    const json places = {{"vertices", json::array({{27, -18}, {27, -90}, {27, -162}, {27, -234}, {27, -306}})},
                         {"width", 54},
                         {"height", 324}};
    json graph = pathOfFive();
    // Joins the two ends of that line, so a straight edge would run across the three vertices
    // between them.
    addEdge(graph, 0, 4, 1);

    SECTION("neato without routed edges, then dot, each asked once") {
        struct Case {
            const char* what;
            // With 2, for example, the first two calls fail and the third draws.
            int failing;  // of the calls in order: neato with splines, neato, dot
            std::vector<std::string> calls;
            bool redrawn;
        };
        const std::vector<Case> cases{
            {"routed edges fail", 1, {"neato -n2 -Gsplines=true", "neato -n2"}, false},
            {"neato fails with straight edges too", 2, {"neato -n2 -Gsplines=true", "neato -n2", "dot"}, true},
        };
        for (const Case& c : cases) {
            INFO(c.what);
            std::vector<std::string> calls;
            // Notes each call and fails the first ones, then passes on to fakeLayout. It refers to
            // calls and c, so it has to stay within this pass of the loop, as the handler built
            // from it does.
            const WerkbankLayout failing = [&](const std::string& program, const std::vector<std::string>& arguments,
                                               const std::string& dot, std::string& error) {
                std::string call = program;
                for (const std::string& a : arguments) {
                    // The output format is left out of the note, so the expected lists show only
                    // what tells the attempts apart.
                    if (a != "-Tsvg") call += " " + a;
                }
                calls.push_back(call);
                // The call is already noted when it is counted, so the first one has the number 1.
                if (static_cast<int>(calls.size()) <= c.failing) {
                    error = program + " ist gescheitert";
                    // An empty result together with a filled error text is how a layout reports
                    // that it could not draw.
                    return std::optional<std::string>();
                }
                return fakeLayout(program, arguments, dot, error);
            };
            const WerkbankHandler handler(workshop.folder.string(), secret, port, failing);
            const WerkbankResponse response =
                handler.handle(request("POST", "/api/run", runBody(graph, "bfs", places).dump()));
            REQUIRE(response.status == 200);
            CHECK(calls == c.calls);
            const json answer = json::parse(response.body);
            // A missing field counts as false, so the answer need not mention redrawing when there
            // was none.
            CHECK(answer.value("redrawn", false) == c.redrawn);
            // Places the drawing does not have are not handed on.
            if (c.redrawn) {
                CHECK(answer["places"].is_null());
            } else {
                CHECK(answer["places"] == places);
            }
        }
    }

    SECTION("a neato that aborts: dot draws, with the places of its own drawing") {
        // Below base and therefore removed with the workshop.
        const fs::path bin = workshop.base / "bin";
        fs::create_directories(bin);
        {
            std::ofstream script(bin / "neato");
            // The script reads its input to the end first, so the caller can finish writing, and
            // then dies of SIGABRT as an aborting program does. It uses only what the shell has
            // built in, since PATH will hold nothing but this folder.
            script << "#!/bin/sh\nwhile read -r line; do :; done\nkill -ABRT $$\n";
        }
        fs::permissions(bin / "neato", fs::perms::owner_all);
        // PATH is replaced as a whole, so dot has to be reachable through the same folder; the
        // test expects Graphviz's dot in /usr/bin.
        fs::create_symlink("/usr/bin/dot", bin / "dot");
        // Copied into a string, because the pointer from getenv need not stay valid after setenv.
        const std::string path = std::getenv("PATH");
        setenv("PATH", bin.c_str(), 1);
        const WerkbankHandler handler(workshop.folder.string(), secret, port, graphvizLayout());
        const WerkbankResponse response =
            handler.handle(request("POST", "/api/run", runBody(graph, "bfs", places).dump()));
        // Restored before the first check: a failing REQUIRE leaves the test by an exception, and
        // the later tests would then run without their PATH.
        setenv("PATH", path.c_str(), 1);
        REQUIRE(response.status == 200);
        const json answer = json::parse(response.body);
        CHECK(answer["redrawn"] == true);
        CHECK(answer["places"]["vertices"].size() == 5);
        CHECK(answer["page"].get<std::string>().find("<g id=\"v4\" class=\"node\"") != std::string::npos);
    }

    SECTION("the edits that made Graphviz's neato abort, against the real one") {
        const WerkbankHandler handler(workshop.folder.string(), secret, port, graphvizLayout());
        json rerun = pathOfFive();
        json placesNow = nullptr;
        // The first pass draws the bare path and obtains places. The next two each add another
        // edge 0-4, so the last drawing has two parallel ones; the number serves as weight and as
        // count.
        for (const int weight : {0, 1, 2}) {
            if (weight > 0) addEdge(rerun, 0, 4, weight);
            INFO("0-4 added " << weight << " times");
            const WerkbankResponse response =
                handler.handle(request("POST", "/api/run", runBody(rerun, "bfs", placesNow).dump()));
            REQUIRE(response.status == 200);
            const json answer = json::parse(response.body);
            CHECK(answer["page"].get<std::string>().find("<g id=\"v4\" class=\"node\"") != std::string::npos);
            // Each pass pins the vertices where the previous one left them, as a series of edits
            // would.
            placesNow = answer["places"];
            CHECK(placesNow["vertices"].size() == 5);
        }
    }
}

TEST_CASE("the listing names every readable graph file, as the page shows names, and rereads only what changed") {
    const Workshop workshop;
    // Contains U+202E, which turns the reading direction, so what is displayed can differ from the
    // name on disk.
    const std::string reversing = "rlo-\xe2\x80\xaetxt.exe-graph.txt";
    std::ofstream(workshop.folder / reversing, std::ios::binary) << graph1;
    // Declares edges and has none, so it stays out of the listing and its name can only appear in
    // an error text.
    std::ofstream(workshop.folder / "leer\xc2\x85.txt", std::ios::binary) << "3\n5\n";
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    const auto list = [&] { return json::parse(handler.handle(request("GET", "/api/files")).body); };

    const json listed = list();
    // files carries the real names, which opening needs, and shown the readable ones. They go by
    // position, so both lists must have the same order.
    CHECK(listed["files"] == json::array({"graph1.txt", reversing}));
    CHECK(listed["shown"] == json::array({"graph1.txt", "rlo-<U+202E>txt.exe-graph.txt"}));
    const WerkbankResponse opened = handler.handle(request("POST", "/api/open", json({{"file", reversing}}).dump()));
    REQUIRE(opened.status == 200);
    CHECK(json::parse(opened.body)["shown"] == "rlo-<U+202E>txt.exe-graph.txt");
    const WerkbankResponse broken =
        handler.handle(request("POST", "/api/open", json({{"file", "leer\xc2\x85.txt"}}).dump()));
    CHECK(reason(broken) == "leer<U+0085>.txt konnte nicht eingelesen werden: Missing edges!");

    // Saving under such a name is refused, whichever the character.
    for (const char* bad : {"\xe2\x80\x8b", "\xe2\x80\xae", "\xef\xbb\xbf", "\xe2\x81\xa6", "\xd8\x9c", "\xc2\x85"}) {
        const std::string name = std::string("neu") + bad + ".txt";
        INFO(name);
        // Such names are allowed for reading, since the files may already lie in the folder; only
        // badNewFileName, which guards saving, refuses them.
        CHECK(badFileName(name) == std::nullopt);
        // Has to stop the test if there is no reason, because the next line dereferences it.
        REQUIRE(badNewFileName(name));
        CHECK_THAT(*badNewFileName(name), Catch::StartsWith("Der Dateiname enthält <U+"));
    }
    // The stricter check must not reach further than intended: an umlaut, a space, a dash and
    // other scripts still pass.
    CHECK(badNewFileName("Übung 3 – 名前.txt") == std::nullopt);

    // Same size, same modification time: the verdict held is kept.
    const fs::path file = workshop.folder / "graph1.txt";
    // Keeps the size and times from before the rewrite, so the old times can be put back.
    struct stat before {};
    REQUIRE(stat(file.c_str(), &before) == 0);
    std::string broken1 = graph1;
    // One byte replaced by another: the length stays 162-independent of the content, but the text
    // no longer starts with a number and cannot be read as a graph.
    broken1[0] = 'x';
    {
        // Opened for reading and writing, the file is overwritten in place and not truncated. The
        // block closes it before the times are set, as a later flush would move the modification
        // time again.
        std::fstream rewrite(file, std::ios::in | std::ios::out | std::ios::binary);
        rewrite << broken1;
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    REQUIRE(utimensat(AT_FDCWD, file.c_str(), times, 0) == 0);
    // The file is unreadable by now and is still listed, which proves that the verdict came from
    // the earlier listing and not from a new reading.
    CHECK(list()["files"] == json::array({"graph1.txt", reversing}));
    // A new modification time: read again.
    const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    REQUIRE(utimensat(AT_FDCWD, file.c_str(), later, 0) == 0);
    // The contents are the same as at the last listing; the time alone made the handler look
    // again.
    CHECK(list()["files"] == json::array({reversing}));
}

TEST_CASE("a request nested deeper than any of the panel's is refused as it is read, one at the limit is not") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    // The object itself is a level too: 7 arrays make eight levels, which is the limit, and 8 make
    // nine. The field x means nothing to the request, so at the limit it is opened as usual.
    for (const int depth : {7, 8}) {
        std::string body = json({{"file", "graph1.txt"}}).dump();
        body.insert(body.size() - 1, ",\"x\":" + std::string(depth, '[') + std::string(depth, ']'));
        INFO(depth);
        const WerkbankResponse response = handler.handle(request("POST", "/api/open", body));
        CHECK(response.status == (depth == 7 ? 200 : 400));
    }
}

TEST_CASE("a page of the directed view that the saved file would not give says so") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    // File 2 1 / 0 1 5 after deleting (1 ; 0): the undirected 0-1 goes, the directed 0->1 stays.
    const json apart = {{"vertices", 2}, {"undirected", json::array()}, {"directed", json::array({{0, 1, 5}})}};
    // Both views empty and therefore alike. Vertex 1 cannot be reached from 0 here, and the run
    // still has to answer with 200.
    const json same = {{"vertices", 2}, {"undirected", json::array()}, {"directed", json::array()}};
    const std::string note = "g.txt (gerichtete Sicht nach Änderungen, nicht die Datei)";
    struct Case {
        json graph;
        const char* algorithm;
        bool named;
    };
    // The note belongs to a run on the directed view with views that differ. Prim on the differing
    // graph does not get it, and neither does dijkstra on the equal one.
    for (const Case& c : {Case{apart, "dijkstra", true}, Case{apart, "prim", false}, Case{same, "dijkstra", false}}) {
        INFO(c.algorithm << " " << c.graph.dump());
        // One route wraps the page in JSON and the other returns it bare, so the text is fetched
        // in two ways; the note must be in both or in neither.
        for (const char* route : {"/api/run", "/api/page"}) {
            const WerkbankResponse response =
                handler.handle(request("POST", route, runBody(c.graph, c.algorithm).dump()));
            REQUIRE(response.status == 200);
            const std::string page = std::string(route) == "/api/run"
                                         ? json::parse(response.body)["page"].get<std::string>()
                                         : response.body;
            CHECK((page.find(note) != std::string::npos) == c.named);
        }
    }
}

TEST_CASE("the handler's part without folder reads a file's text as the folder's file, writes what save writes") {
    const Workshop workshop;
    const WerkbankHandler handler(workshop.folder.string(), secret, port, fakeLayout);
    const auto pure = [](const std::string& method, const std::string& path, const json& body) {
        WerkbankRequest r;  // no key, no host: the page's own call passes no gate
        r.method = method;
        r.path = path;
        // null stands for a request without a body, as a GET sends it.
        r.body = body.is_null() ? "" : body.dump();
        return handleWithoutFolder(r, fakeLayout);
    };
    // Each text as a file of the folder and as the page's text: the same answer.
    const std::vector<std::string> texts{graph1, "3\n5\n0 1 2\n", "x\n", "2\n1\n0 7 1\n", "2\n1\n0 1 1e999\n",
                                         "\xEF\xBB\xBF" "2\n1\n0 1 -0.5\n", "0\n"};
    // Only agreement is demanded, not which texts are good: among them are too few edges, no
    // number at all, a vertex outside the graph, a weight too large for a double and a byte order
    // mark. The mark is a literal of its own above because a hex escape would otherwise swallow
    // the digit after it.
    for (std::size_t k = 0; k < texts.size(); ++k) {
        INFO(texts[k]);
        // Both ways use the same name, since a reason can quote it and the bodies are compared
        // whole.
        const std::string name = "t" + std::to_string(k) + ".txt";
        std::ofstream(workshop.folder / name, std::ios::binary) << texts[k];
        const WerkbankResponse fromFolder = handler.handle(request("POST", "/api/open", json({{"file", name}}).dump()));
        const WerkbankResponse fromText = pure("POST", "/api/read", {{"file", name}, {"text", texts[k]}});
        CHECK(fromText.status == fromFolder.status);
        CHECK(fromText.body == fromFolder.body);
    }
    // The name is checked even though no file is opened under it.
    CHECK(pure("POST", "/api/read", {{"file", "../x"}, {"text", graph1}}).status == 400);
    // 5 << 20 is 5242880 bytes of blanks, refused for the size before the question of a graph
    // arises.
    CHECK(pure("POST", "/api/read", {{"file", "a.txt"}, {"text", std::string(5 << 20, ' ')}}).status == 413);

    // /api/text holds the bytes /api/save writes, with its message; the
    // note when the views differ.
    json edited = graph1Json();
    // Only the directed view loses its first edge, so the views have 11 and 10 edges and the
    // message must mention the difference.
    edited["directed"].erase(0);
    for (const json& graph : {graph1Json(), edited}) {
        // Overwriting is allowed because the second graph is saved under the same name as the
        // first.
        const WerkbankResponse saved =
            handler.handle(request("POST", "/api/save", json({{"graph", graph}, {"file", "neu.txt"}, {"overwrite", true}}).dump()));
        REQUIRE(saved.status == 200);
        const WerkbankResponse text = pure("POST", "/api/text", {{"graph", graph}, {"file", "neu.txt"}});
        REQUIRE(text.status == 200);
        std::ifstream in(workshop.folder / "neu.txt", std::ios::binary);
        std::ostringstream written;
        written << in.rdbuf();
        CHECK(json::parse(text.body)["text"] == written.str());
        CHECK(json::parse(text.body)["message"] == json::parse(saved.body)["message"]);
    }
    CHECK_THAT(json::parse(pure("POST", "/api/text", {{"graph", edited}, {"file", "neu.txt"}}).body)["message"].get<std::string>(),
               Catch::Contains("die gerichtete weicht"));

    // The run is the server's; the folder's routes are not there.
    const json run = {{"graph", graph1Json()}, {"file", "graph1.txt"}, {"algorithm", "prim"}, {"start", 0}};
    // Whole answers can be compared because both sides draw with fakeLayout, which returns the
    // same for the same input.
    CHECK(pure("POST", "/api/run", run).body == handler.handle(request("POST", "/api/run", run.dump())).body);
    CHECK(pure("GET", "/", nullptr).status == 200);
    // The routes that need the folder answer 405 here, even with a body that the handler would
    // accept.
    CHECK(pure("GET", "/api/files", nullptr).status == 405);
    CHECK(pure("POST", "/api/open", {{"file", "graph1.txt"}}).status == 405);
    CHECK(pure("POST", "/api/save", {{"graph", graph1Json()}, {"file", "x.txt"}}).status == 405);
    // The refused save must not have written anything either.
    CHECK(!fs::exists(workshop.folder / "x.txt"));
}
