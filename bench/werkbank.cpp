// The Werkbank's rerun after an edit, timed inside the handler: the edit's
// request, then the run's with the drawing's places, the Graphviz call
// inside it timed apart. Prints Markdown rows for bench/run.sh.
//
//   werkbank_bench DATA_DIR [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "RecordedRuns.h"
#include "Trace.h"
#include "WerkbankHandler.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Takes its own copy, because main later pairs reruns[k] with graphviz[k] and sorting the caller's
// vector would break those pairs. An even count gives the upper of the two middle values: of four,
// index 2, the third smallest. The vector must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: werkbank_bench DATA_DIR [RUNS]\n";
        return 2;
    }
    // At least one run, because median needs a value; text that atoi reads as 0 also gives one.
    // The default of nine has a true middle, index 4.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    double graphvizMs = 0;
    const WerkbankLayout real = graphvizLayout();
    // Passes each call through unchanged and adds its time to graphvizMs. Because it adds, several
    // layouts within one request would be summed, so the counter has to be reset before a request
    // that is measured.
    const WerkbankLayout timed = [&](const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& dot, std::string& error) {
        const auto start = Clock::now();
        std::optional<std::string> svg = real(program, arguments, dot, error);
        graphvizMs += msSince(start);
        return svg;
    };
    const WerkbankHandler handler(argv[1], "bench", 1, timed);
    // Calls the handler directly, with no socket between. The key and the port in the host header
    // repeat the values given to the constructor above, so they change together. Any status but
    // 200 ends the program, so callers use the reply unchecked. Times taken around it include
    // writing and parsing the JSON.
    const auto ask = [&](const std::string& path, const json& body) {
        WerkbankRequest request;
        request.method = "POST";
        request.path = path;
        request.query["key"] = "bench";
        request.headers["host"] = "127.0.0.1:1";
        request.body = body.dump();
        const WerkbankResponse response = handler.handle(request);
        if (response.status != 200) {
            std::cerr << "werkbank_bench: " << path << ": " << response.status << ' ' << response.body << '\n';
            std::exit(1);
        }
        return json::parse(response.body);
    };

    struct Case {
        std::string name;
        json graph;
        json call;
        json edit;
    };
    std::vector<Case> cases;
    const json graph1 = ask("/api/open", {{"file", "graph1.txt"}})["graph"];
    cases.push_back({"graph1.txt (7/11), Prim ab 0",
                     graph1,
                     {{"algorithm", "prim"}, {"start", 0}},
                     {{"action", "delete"}, {"v", 0}, {"w", 3}}});
    const json big =
        ask("/api/example",
            {{"seed", 26}, {"vertices", 300}, {"edges", 600}, {"low", 1}, {"high", 50}, {"equal", true}})["graph"];
    // Taken from the generated graph itself, so the edit deletes an edge that exists whatever the
    // seed yields.
    const json firstEdge = big["undirected"][0];
    for (const char* algorithm : {"prim", "dijkstra"}) {
        json call = {{"algorithm", algorithm}, {"start", 0}};
        // Only Dijkstra's call gets a target, and its presence picks the row's label below. Start
        // 0 and target 299 are repeated as plain numbers where the recorder is timed, so a change
        // here is needed there too.
        if (std::string(algorithm) == "dijkstra") call["target"] = 299;
        cases.push_back(
            {std::string("Beispiel 300/600, ") + (call.contains("target") ? "Dijkstra 0 nach 299" : "Prim ab 0"),
             big,
             call,
             {{"action", "delete"}, {"v", firstEdge[0]}, {"w", firstEdge[1]}}});
    }

    std::cout << "\n| Werkbank: rerun after an edit | edit ms | rerun ms | Graphviz ms | server's own ms | of it the "
                 "run ms | goal ms (Graphviz + 50) | met |\n|---|---|---|---|---|---|---|---|\n";
    for (const Case& c : cases) {
        json run = c.call;
        run["graph"] = c.graph;
        run["file"] = "bench.txt";
        const json first = ask("/api/run", run);  // dot's layout: the places to keep
        std::vector<double> edits, reruns, graphviz;
        for (int k = 0; k < runs; ++k) {
            // Each repeat starts from the unedited graph again, so it deletes the same edge and
            // measures the same work.
            json edit = c.edit;
            edit["graph"] = c.graph;
            auto start = Clock::now();
            const json edited = ask("/api/edge", edit);
            edits.push_back(msSince(start));
            json rerun = run;
            rerun["graph"] = edited["graph"];
            rerun["places"] = first["places"];
            // Reset after the edit, so that only the layout time of the coming rerun is counted.
            graphvizMs = 0;
            start = Clock::now();
            ask("/api/run", rerun);
            reruns.push_back(msSince(start));
            graphviz.push_back(graphvizMs);
        }
        std::vector<double> own;
        // Subtracts per repeat, before any median: reruns of 60, 90 and 70 with Graphviz at 40, 80
        // and 30 leave 20, 10 and 40, median 20, while the difference of the medians would be 30.
        for (int k = 0; k < runs; ++k) own.push_back(reruns[k] - graphviz[k]);
        // The recorder alone, on the edited graph, as the handler runs it.
        const json edited = ask("/api/edge", [&] {
            json edit = c.edit;
            edit["graph"] = c.graph;
            return edit;
        }())["graph"];
        EdgeWeightedGraph G(edited["vertices"].get<int>());
        for (const json& e : edited["undirected"]) G.add(Edge(e[0], e[1], e[2]));
        EdgeWeightedDigraph D(edited["vertices"].get<int>());
        for (const json& e : edited["directed"]) D.add(DirectedEdge(e[0], e[1], e[2]));
        std::vector<double> recorded;
        for (int k = 0; k < runs; ++k) {
            const auto start = Clock::now();
            const Trace trace = c.call["algorithm"] == "prim" ? tracePrim(G, 0) : traceDijkstra(D, 0, 299);
            recorded.push_back(msSince(start));
            if (trace.steps.empty()) std::cerr << "werkbank_bench: a run without steps\n";
        }
        // The goal moves with the Graphviz time measured here: a median of 120 ms sets it at 170
        // ms, and a rerun of exactly 170 still meets it.
        const double goal = median(graphviz) + 50;
        std::printf("| %s | %.2f | %.1f | %.1f | %.2f | %.2f | %.1f | %s |\n", c.name.c_str(), median(edits),
                    median(reruns), median(graphviz), median(own), median(recorded), goal,
                    median(reruns) <= goal ? "yes" : "no");
    }
    return 0;
}
