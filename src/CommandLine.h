// The program's command line. Without arguments the program runs its
// self-check and then the menu; everything beyond the menu is an option:
//
//   kantenwerk [--skip-self-check] [ORDNER]
//   kantenwerk --dot DATEI [dfs S | bfs S | prim S | kruskal | dijkstra S T]
//   kantenwerk --trace DATEI dfs S | bfs S | prim S | kruskal | dijkstra S T
//   kantenwerk --html DATEI dfs S | bfs S | prim S | kruskal | dijkstra S T
//   kantenwerk --werkbank [ORDNER] [--port N]
//   kantenwerk -h | -? | --help
//
// Exit status: 0 on success, 1 for a graph file that cannot be read, 2 for a
// wrong call.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// An algorithm named on the command line, with its vertices: "dfs 0",
// "dijkstra 0 6", "kruskal"; an empty name when none was given.
struct AlgorithmCall {
    std::string file;           // the graph file, as given
    std::string algorithm;      // dfs, bfs, prim, kruskal, dijkstra, or empty
    std::vector<int> vertices;  // start (and target), as many as it needs
};

// What a command line asks for, once read.
struct CommandLineCall {
    enum class Mode { menu, help, dot, trace, html, werkbank };
    Mode mode = Mode::menu;
    bool skipSelfCheck = false;         // the menu without the self-check first
    std::optional<std::string> folder;  // the menu's working folder
    AlgorithmCall algorithm;            // --dot, --trace, --html
    std::optional<std::string> output;  // --html's -o
    std::optional<int> port;            // --werkbank's --port
};

// Reads the arguments (without the program's name) into `call` and touches
// nothing else. Returns 0, or 2 for a wrong call after one line on `errors`.
int parseCommandLine(const std::vector<std::string>& args, CommandLineCall& call, std::ostream& errors);

// Runs what the arguments ask for and returns the exit status.
int runCommandLine(const std::vector<std::string>& args);
// The same with the output and the messages of --help, --dot, --trace and
// --html written to `out` and `errors`; `outIsTerminal` says whether `out`
// is a screen (--html refuses to write its page there). The menu and its
// self-check use the standard streams.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors, bool outIsTerminal);
