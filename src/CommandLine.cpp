/*
 * Turns the program's arguments into one call, then carries it out. Parsing comes first and opens
 * no file, so a wrong call fails before any work is done. The commands on a graph file share one
 * loader, which builds the undirected and the directed graph and checks the call's vertices before
 * anything goes to the output. Results go to one stream and messages to another, so the output can
 * be piped on. Here 2 stands for a wrong call, including a vertex outside the graph, and 1 for a
 * file or drawing that failed; a helper's nonzero status is passed straight up.
 */
#include "CommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Console.h"
#include "EdgeWeightedDigraph.h"
#include "EdgeWeightedGraph.h"
#include "GraphDot.h"
#include "GraphFile.h"
#include "RecordedRuns.h"
#include "ResultDot.h"
#include "SelfCheckRunner.h"
#include "Trace.h"
#include "TracePage.h"
#include "WerkbankRun.h"
#include "WholeFile.h"
#include "WholeNumber.h"

namespace {

// Where a command writes: its output, its messages, and whether the output
// is a terminal.
struct Streams {
    // Both streams are references, so they must outlive this struct; runCommandLine builds it for
    // the length of one call.
    std::ostream& out;
    std::ostream& errors;
    bool outIsTerminal;
};

// The help text spells out 500 and 1000 as plain words, so changing either constant stops the
// build until the text and this line are changed with it.
static_assert(pageVertexLimit == 500 && pageEdgeLimit == 1000, "the help names the page's limits");

void printHelp(std::ostream& out) {
    out << "Aufruf: kantenwerk [--skip-self-check] [ORDNER]\n"
           "        kantenwerk --dot DATEI [dfs S | bfs S | prim S | kruskal | dijkstra S T]\n"
           "        kantenwerk --trace DATEI dfs S | bfs S | prim S | kruskal | dijkstra S T\n"
           "        kantenwerk --html DATEI dfs S | bfs S | prim S | kruskal | dijkstra S T\n"
           "                   -o seite.html\n"
           "        kantenwerk --werkbank [ORDNER] [--port N]\n"
           "\n"
           "Klassische Graphenalgorithmen auf kleinen kantengewichteten Graphen. Ohne --dot,\n"
           "--trace und --html läuft zuerst der Selbsttest mit graph1.txt, graph2.txt und\n"
           "graph3.txt, dann folgt das Menü, das diese Dateien einliest.\n"
           "\n"
           "  ORDNER             in diesem Ordner arbeiten: dort sucht das Programm die drei\n"
           "                     Graphdateien (sonst im aktuellen Ordner)\n"
           "  --skip-self-check  den Selbsttest auslassen und gleich das Menü zeigen\n"
           "  --dot DATEI        die Graphdatei DATEI als Graphviz-DOT ausgeben und enden;\n"
           "                     mit einem Verfahren ist dessen Ergebnis hervorgehoben:\n"
           "                     dfs S, bfs S   Suchbaum der Tiefen- oder Breitensuche ab S\n"
           "                     prim S         minimaler Spannbaum nach Prim ab S\n"
           "                     kruskal        minimaler Spannwald nach Kruskal\n"
           "                     dijkstra S T   kürzester Weg von S nach T (gerichtet)\n"
           "  --trace DATEI      das Verfahren Schritt für Schritt, wie das Menü es rechnet:\n"
           "                     jeder Schritt eine Zeile, danach Warteschlange oder Stapel,\n"
           "                     am Ende das Ergebnis, wie das Menü es ausgibt\n"
           "  --html DATEI       dieselben Schritte als eigenständige HTML-Seite, die sie über\n"
           "                     der Zeichnung von Graphviz abspielt (braucht dot; bis 500\n"
           "                     Knoten und 1000 Kanten)\n"
           "  -o, --output SEITE die Seite von --html in die Datei SEITE schreiben (sonst auf\n"
           "                     die Standardausgabe, aber nie aufs Terminal)\n"
           "  --werkbank         die Werkbank: ein Webserver nur auf diesem Rechner (127.0.0.1)\n"
           "                     für die Graphdateien des Ordners (sonst des aktuellen), im\n"
           "                     Browser ändern, neu rechnen und speichern; Strg-C beendet ihn\n"
           "  --port N           die Werkbank auf Port N (sonst auf einem freien)\n"
           "  -h, -?, --help     diese Hilfe zeigen\n"
           "\n"
           "Beispiel: kantenwerk --dot graph1.txt prim 0 | dot -Tsvg > prim.svg\n"
           "          kantenwerk --html graph1.txt dijkstra 0 6 -o dijkstra.html\n";
}

// A wrong call: one line on `errors`, and the status for it.
int usageError(std::ostream& errors, const std::string& message) {
    // The message is written as it comes, so callers put text from the arguments through
    // printableName or printable first. The status is returned so that a caller can report and
    // leave in one statement.
    errors << "kantenwerk: " << message << " (Hilfe: kantenwerk --help)\n";
    return 2;
}

// Reads `option`'s arguments, DATEI [ALGORITHM VERTICES...], into `call`;
// `algorithmRequired` makes a missing algorithm a wrong call.
// Returns 0, or the status of a wrong call after saying what is wrong.
int parseAlgorithmCall(std::ostream& errors, const std::string& option, const std::vector<std::string>& args,
                       bool algorithmRequired, AlgorithmCall& call) {
    if (args.empty()) return usageError(errors, option + " braucht eine Graphdatei");
    call.file = args[0];
    // An empty name stands for no algorithm, so an empty argument after --dot DATEI gives the
    // plain picture too.
    call.algorithm = args.size() > 1 ? args[1] : "";
    if (algorithmRequired && call.algorithm.empty()) {
        return usageError(errors, option + " braucht ein Verfahren (dfs, bfs, prim, kruskal oder dijkstra)");
    }
    // How many vertices the algorithm needs; it stays 0 for kruskal and for a call without an
    // algorithm.
    std::size_t vertexCount = 0;
    if (call.algorithm == "dfs" || call.algorithm == "bfs" || call.algorithm == "prim") {
        vertexCount = 1;
    } else if (call.algorithm == "dijkstra") {
        vertexCount = 2;
    } else if (!call.algorithm.empty() && call.algorithm != "kruskal") {
        return usageError(errors, "unbekanntes Verfahren '" + printableName(call.algorithm) +
                                      "' (dfs, bfs, prim, kruskal oder dijkstra)");
    }
    // The sizes are unsigned: with DATEI alone, 1 - 2 would wrap around to a huge count and be
    // reported as too many arguments, hence the test first.
    const std::size_t given = args.size() > 2 ? args.size() - 2 : 0;
    if (given < vertexCount) {
        return usageError(errors, call.algorithm + (vertexCount == 1 ? " braucht einen Startknoten"
                                                                     : " braucht Start- und Zielknoten"));
    }
    if (given > vertexCount) {
        // Names the first argument too many: for "g.txt prim 0 5" two vertices are given and one
        // is needed, so it is args[3], the 5.
        return usageError(errors, "zu viele Argumente: '" + printableName(args[2 + vertexCount]) + "'");
    }
    // The count is already right, so on success call.vertices gains exactly the vertices the
    // algorithm needs, start before target. Whether they lie in the graph is known only once
    // loadCallGraph has read the file.
    for (std::size_t k = 2; k < args.size(); ++k) {
        const std::optional<int> v = wholeNumberAsInt(args[k]);
        if (!v) return usageError(errors, "'" + printableName(args[k]) + "' ist keine ganze Zahl");
        call.vertices.push_back(*v);
    }
    return 0;
}

// Both views of a graph file read for the command line.
struct LoadedGraph {
    EdgeWeightedGraph graph;
    EdgeWeightedDigraph digraph;
};

// Reads the call's file and checks its vertices against it. Returns 0, 1
// for a file that cannot be read, or 2 for a vertex outside the graph, after
// saying what is wrong.
int loadCallGraph(const AlgorithmCall& call, std::optional<LoadedGraph>& loaded, std::ostream& errors) {
    // For the messages only; the file is opened under the name as given.
    const std::string name = printableName(call.file);
    if (!canOpenGraphFile(call.file)) {
        errors << "kantenwerk: " << name << ": keine lesbare Datei\n";
        return 1;
    }
    // A runtime_error from reading the file or from building either graph becomes one line and
    // status 1, with `loaded` left empty. Other exceptions pass through to the caller.
    try {
        const GraphFile file = readGraphFile(call.file);
        loaded.emplace(LoadedGraph{EdgeWeightedGraph(file), EdgeWeightedDigraph(file)});
    } catch (const std::runtime_error& e) {
        errors << "kantenwerk: " << name << ": " << e.what() << '\n';
        return 1;
    }
    const int V = loaded->graph.getV();
    for (const int v : call.vertices) {
        // Stops at the first vertex outside the graph. With 7 vertices, vertex 7 is refused with
        // the range "0 bis 6"; a graph without vertices gets its own wording, since the range
        // would read "0 bis -1".
        if (isInGrapf(loaded->graph, v)) continue;
        errors << "kantenwerk: " << name << ": Knoten " << v << " ist nicht im Graphen";
        if (V > 0) {
            errors << " (0 bis " << V - 1 << ")\n";
        } else {
            errors << " (der Graph hat keine Knoten)\n";
        }
        return 2;
    }
    return 0;
}

// kantenwerk --dot FILE [ALGORITHM VERTICES...]: the picture of a graph file,
// with the result the menu would compute on it.
int dotCommand(const AlgorithmCall& call, const Streams& io) {
    std::optional<LoadedGraph> loaded;
    // A nonzero status ends the command here; after 0 `loaded` holds a value, and only then may it
    // be dereferenced.
    if (const int status = loadCallGraph(call, loaded, io.errors)) return status;
    const EdgeWeightedGraph& G = loaded->graph;
    writeResultDot(io.out, G, loaded->digraph, call.algorithm, call.vertices);
    // Only a hint: the DOT text is already written and the status stays 0. It goes to the
    // messages, because in the output it would land in the text piped to dot.
    if (isSlowForDot(G.getV(), G.getE())) {
        io.errors << "kantenwerk: Hinweis: bei " << G.getV() << " Knoten und " << G.getE()
                  << " Kanten braucht dot sehr lange; Graphviz' sfdp zeichnet so große Graphen (sfdp -Tsvg)\n";
    }
    return 0;
}

// The recorded run of the call's algorithm, as the menu makes it; with
// `text`, its steps written there as they happen instead of kept.
Trace traceOf(const AlgorithmCall& call, const LoadedGraph& loaded, std::ostream* text = nullptr) {
    // -1 stands for a vertex the call does not have: kruskal passes -1 and -1, "prim 0" passes 0
    // and -1, "dijkstra 0 6" passes 0 and 6.
    const std::vector<int>& vertices = call.vertices;
    return traceAlgorithm(call.algorithm, loaded.graph, loaded.digraph, vertices.empty() ? -1 : vertices[0],
                          vertices.size() > 1 ? vertices[1] : -1, text);
}

// kantenwerk --trace FILE ALGORITHM VERTICES...: every step of the run, then
// the menu's result.
int traceCommand(const AlgorithmCall& call, const Streams& io) {
    std::optional<LoadedGraph> loaded;
    if (const int status = loadCallGraph(call, loaded, io.errors)) return status;
    // The returned trace is dropped, because the steps go to the output while the algorithm runs.
    traceOf(call, *loaded, &io.out);
    return 0;
}

// Writes `text` as the file `target`, whole (WholeFile.h), with the mode
// any new file gets.
bool writeWhole(const std::string& target, const std::string& text) {
    // Splits the target into an open folder and a bare name: "out/seite.html" gives "out" and
    // "seite.html", while "seite.html" alone has no parent path and uses ".". O_DIRECTORY makes
    // the open fail when the parent is not a folder, which the caller sees as false.
    const std::filesystem::path path(target);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const std::string name = path.filename().string();
    const bool written = bool(writeWholeAt(fd, name, text, 0666, true, name + "."));
    // The descriptor belongs to this function and is closed whether or not the write succeeded.
    close(fd);
    return written;
}

// kantenwerk --html FILE ALGORITHM VERTICES...: a page that plays the steps
// of the run over Graphviz's drawing of the graph.
int htmlCommand(const AlgorithmCall& call, const std::optional<std::string>& output, const Streams& io) {
    // A page of source text is no use on a screen.
    if (!output && io.outIsTerminal) {
        io.errors << "kantenwerk: --html schreibt eine HTML-Seite, nicht aufs Terminal: -o seite.html oder "
                     "> seite.html anhängen\n";
        return 2;
    }
    std::optional<LoadedGraph> loaded;
    if (const int status = loadCallGraph(call, loaded, io.errors)) return status;
    const EdgeWeightedGraph& G = loaded->graph;
    // Tested before the run is recorded and before dot is started, so a graph over the limits
    // costs neither.
    if (isTooLargeForPage(G.getV(), G.getE())) {
        io.errors << "kantenwerk: " << printableName(call.file) << ": " << G.getV() << " Knoten und " << G.getE()
                  << " Kanten sind zu viel für eine Seite (Graphviz bräuchte zu lange); die Schritte zeigt "
                     "kantenwerk --trace\n";
        return 1;
    }
    const Trace trace = traceOf(call, *loaded);
    std::ostringstream dot;
    DotResult ids;
    ids.ids = true;
    // trace.directed picks the graph here and again for pageGraph below. Both choices must agree,
    // or the page's graph would not be the one that was drawn.
    if (trace.directed) {
        writeDot(dot, loaded->digraph, {}, ids);
    } else {
        writeDot(dot, G, {}, ids);
    }
    std::string error;
    bool missing = false;
    const std::optional<std::string> svg =
        layoutWithDot("dot", layoutArguments(G.getV(), G.getE()), 60, dot.str(), error, missing, [&G, &io] {
            io.errors << "kantenwerk: dot zeichnet noch den Graphen (" << G.getV() << " Knoten, " << G.getE()
                      << " Kanten) ...\n";
        });
    // No drawing has two causes, told apart by `missing`: dot is not installed, or it failed and
    // `error` says how. Both end with status 1 before any of the page is written.
    if (!svg) {
        if (missing) {
            io.errors << "kantenwerk: --html braucht Graphviz' dot; es fehlt (Debian-Paket graphviz)\n";
        } else {
            io.errors << "kantenwerk: " << error << "; die Schritte zeigt kantenwerk --trace\n";
        }
        return 1;
    }
    const PageGraph drawn = trace.directed ? pageGraph(loaded->digraph) : pageGraph(G);
    if (!output) {
        writeTracePage(io.out, trace, drawn, *svg, call.file);
        return 0;
    }
    // The page is built in memory first, so the target is touched only once the whole text exists.
    // Without -o it goes straight to the output stream instead.
    std::ostringstream page;
    writeTracePage(page, trace, drawn, *svg, call.file);
    if (!writeWhole(*output, page.str())) {
        io.errors << "kantenwerk: " << printableName(*output) << ": lässt sich nicht schreiben\n";
        return 1;
    }
    return 0;
}

// Makes `folder` the working directory; returns 0 or the status of a wrong call.
int enterFolder(const std::string& folder, std::ostream& errors) {
    // With an error_code these calls report failure instead of throwing. A folder that does not
    // exist or cannot be examined makes is_directory false and gets the same message as a plain
    // file.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        errors << "kantenwerk: '" << printableName(folder) << "' ist kein Ordner\n";
        return 2;
    }
    // Changes the directory of the whole process, so relative file names used from here on refer
    // to this folder.
    std::filesystem::current_path(folder, error);
    if (error) {
        errors << "kantenwerk: in '" << printableName(folder) << "' kann nicht gearbeitet werden: " << error.message()
               << '\n';
        return 2;
    }
    return 0;
}

// Takes `-o PAGE` / `--output PAGE` out of --html's arguments.
int takeOutput(std::ostream& errors, std::vector<std::string>& args, std::optional<std::string>& output) {
    // Finds the option at any position and leaves the rest in order: "g.txt -o p.html prim 0"
    // becomes "g.txt prim 0" with output "p.html". The loop has no step of its own, because erase
    // already returns the argument after the removed pair.
    for (auto arg = args.begin(); arg != args.end();) {
        if (*arg != "-o" && *arg != "--output") {
            ++arg;
            continue;
        }
        if (output) return usageError(errors, *arg + " nur einmal");
        if (arg + 1 == args.end()) return usageError(errors, *arg + " braucht einen Dateinamen");
        // Copied before the erase, which moves the later arguments into this place. Whatever
        // follows the option is taken as the file name, even if it begins with a dash.
        output = *(arg + 1);
        arg = args.erase(arg, arg + 2);
    }
    return 0;
}

// Reads --werkbank's arguments, [ORDNER] [--port N] in any order.
int parseWerkbankCall(std::ostream& errors, const std::vector<std::string>& args, CommandLineCall& call) {
    // Starts with call.folder and call.port empty, so a value already there means the argument
    // came twice. A lone "-" is too short for an option and counts as ORDNER.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port") {
            if (call.port) return usageError(errors, "--port nur einmal");
            if (i + 1 == args.size()) return usageError(errors, "--port braucht eine Nummer");
            const std::optional<int> port = wholeNumberAsInt(args[i + 1]);
            // Catches text that is no whole number as well as numbers outside the range; 0 is
            // refused too, since a free port is asked for by leaving --port out.
            if (!port || *port < 1 || *port > 65535) {
                return usageError(errors, "'" + printable(args[i + 1]) + "' ist kein Port (1 bis 65535)");
            }
            call.port = port;
            // Steps over the number, which would otherwise be read as ORDNER in the next pass.
            ++i;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return usageError(errors, "unbekannte Option '" + printable(args[i]) + "'");
        } else if (call.folder) {
            return usageError(errors, "zu viele Argumente: '" + printable(args[i]) + "'");
        } else {
            call.folder = args[i];
        }
    }
    return 0;
}

}  // namespace

// Reads from left to right; the first --werkbank, --dot, --trace or --html hands everything after
// it to its own parser and ends the loop. So "--dot --help" looks for a file named "--help", while
// "--help --dot" shows the help. Without one of these options call.mode stays as it was passed in.
int parseCommandLine(const std::vector<std::string>& args, CommandLineCall& call, std::ostream& errors) {
    using Mode = CommandLineCall::Mode;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "-?" || arg == "--help") {
            call.mode = Mode::help;
            // Later arguments are not looked at, so "-h" followed by an unknown option still shows
            // the help; a wrong argument before it has already been refused.
            return 0;
        }
        if (arg == "--skip-self-check") {
            call.skipSelfCheck = true;
        } else if (arg == "--werkbank") {
            // Sees only what stood before --werkbank. After it, parseWerkbankCall accepts ORDNER
            // and refuses --skip-self-check as an unknown option.
            if (call.folder || call.skipSelfCheck)
                return usageError(errors, "--werkbank steht allein mit ORDNER und --port");
            call.mode = Mode::werkbank;
            return parseWerkbankCall(errors, {args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()}, call);
        } else if (arg == "--dot" || arg == "--html" || arg == "--trace") {
            if (call.folder) return usageError(errors, arg + " und ORDNER zusammen gehen nicht");
            // A copy, because takeOutput erases from it.
            std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            call.mode = arg == "--dot" ? Mode::dot : arg == "--html" ? Mode::html : Mode::trace;
            // The page's name has to come out before the algorithm is parsed, which would count
            // "-o" and the name as vertices. --dot and --trace skip this step, so there "prim 0 -o
            // x" ends as too many arguments.
            if (call.mode == Mode::html) {
                if (const int status = takeOutput(errors, rest, call.output)) return status;
            }
            // Only --dot may go without an algorithm; it then draws the graph alone.
            return parseAlgorithmCall(errors, arg, rest, call.mode != Mode::dot, call.algorithm);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(errors, "unbekannte Option '" + printableName(arg) + "'");
        } else if (call.folder) {
            return usageError(errors, "zu viele Argumente: '" + printableName(arg) + "'");
        } else {
            call.folder = arg;
        }
    }
    return 0;
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors, bool outIsTerminal) {
    const Streams io{out, errors, outIsTerminal};
    CommandLineCall call;
    if (const int status = parseCommandLine(args, call, errors)) return status;
    // Each mode but the menu returns from inside the switch; only the menu goes on to the folder,
    // the self-check and the prompt below.
    switch (call.mode) {
        case CommandLineCall::Mode::help: printHelp(out); return 0;
        case CommandLineCall::Mode::dot: return dotCommand(call.algorithm, io);
        case CommandLineCall::Mode::trace: return traceCommand(call.algorithm, io);
        case CommandLineCall::Mode::html: return htmlCommand(call.algorithm, call.output, io);
        case CommandLineCall::Mode::werkbank: return runWerkbank(call.folder.value_or("."), call.port);
        case CommandLineCall::Mode::menu: break;
    }
    if (call.folder) {
        // Has to come before the self-check and the menu, which find the graph files relative to
        // the working directory.
        if (const int status = enterFolder(*call.folder, errors)) return status;
    }
    if (!call.skipSelfCheck) runSelfCheck();  // the menu follows whatever its report says
    runMenu();
    return 0;
}

int runCommandLine(const std::vector<std::string>& args) {
    // Asks about the process's standard output, which is where std::cout writes; the longer
    // overload takes the answer as a parameter and so also works with other streams.
    return runCommandLine(args, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
}
