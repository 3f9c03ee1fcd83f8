// The Werkbank's JSON, in this unit alone: each request's fields read and
// checked in the order the page relies on (the first fault found is the one
// refused, with 400 or 413), and each answer written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WerkbankGraph.h"

// ---- Requests --------------------------------------------------------------

struct RunCall {
    std::string algorithm;  // dfs, bfs, prim, kruskal, dijkstra
    int start = -1;
    int target = -1;
};

// /api/run (with the places of the drawing before) and /api/page.
struct RunRequest {
    WerkbankGraph graph;
    RunCall call;
    std::string file;
    std::optional<Places> pinned;
};
RunRequest runRequestOf(const std::string& body, bool withPlaces);

// /api/open: the file's name.
std::string openRequestOf(const std::string& body);

// /api/read: a graph file's name and its bytes, read in the page.
struct ReadRequest {
    std::string file;
    std::string text;
};
ReadRequest readRequestOf(const std::string& body);

// /api/edge: choice 8 or 9 of the menu.
struct EditRequest {
    WerkbankGraph graph;
    bool add = false;  // else delete
    int v = 0;
    int w = 0;
    int weight = 0;  // of an added edge
};
EditRequest editRequestOf(const std::string& body);

// /api/save, and /api/text without `overwrite`.
struct SaveRequest {
    WerkbankGraph graph;
    std::string file;
    bool overwrite = false;
};
SaveRequest saveRequestOf(const std::string& body);

// /api/example; the bounds of each field follow from the fields before.
struct ExampleRequest {
    std::uint32_t seed = 0;
    int V = 0;
    int E = 0;
    int low = 0;
    int high = 0;
    bool equalWeights = false;
};
ExampleRequest exampleRequestOf(const std::string& body);

// ---- Answers ---------------------------------------------------------------

// What the page compares between two runs.
struct RunSummary {
    enum Kind { tree, path, noPath, order } kind = order;
    std::string weight;         // tree: its weight; path: its cost, as the menu prints them
    std::string reason;         // noPath: why there is none
    std::vector<int> vertices;  // path: from the start to the target; order: the visiting order
};

std::string filesAnswer(const std::vector<std::string>& names);
std::string openAnswer(const std::string& file, const WerkbankGraph& graph);
std::string runAnswer(const std::string& page, const RunSummary& summary, const std::string& result,
                      const std::optional<Places>& places, bool laidOutAnew = false);
std::string editAnswer(const WerkbankGraph& graph, const std::string& message, bool changed);
std::string savedAnswer(const std::string& message, const std::string& file);
// /api/text: the graph file's text the page downloads, with save's message.
std::string textAnswer(const std::string& text, const std::string& message, const std::string& file);
std::string exampleAnswer(const WerkbankGraph& graph, const std::string& file);
std::string refusalAnswer(const std::string& reason);
