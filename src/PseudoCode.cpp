/*
 * Holds the German pseudocode of the five algorithms, one list of lines each, and maps a trace
 * event to the line it stands for. The two functions are tied by a bare index, counted from 0
 * within the list of the event's algorithm, so a line inserted, removed or moved changes the
 * numbers pseudoCodeLine must return. The event dfsSeen, for example, gives 3, which in the
 * depth-first list is the line about w being marked already.
 */
#include "Trace.h"

// The lists are function-local statics: the first call builds all five, whichever algorithm it
// asks for, and the returned reference stays valid until static objects are destroyed at program
// end.
const std::vector<std::string>& pseudoCode(TraceAlgorithm algorithm) {
    static const std::vector<std::string> depthFirst = {
        "dfs(v):",
        "  markiere v, lege v auf den Stapel",
        "  für jede Kante v-w, in der Reihenfolge der Liste von v:",
        "    wenn w markiert ist: nichts zu tun",
        "    sonst: edgeTo[w] = v; dfs(w)",
        "  v ist fertig: nimm v vom Stapel, zurück zum Aufrufer",
    };
    static const std::vector<std::string> breadthFirst = {
        "markiere s, reihe s in die Warteschlange ein", "solange die Warteschlange nicht leer ist:",
        "  nimm den vordersten Knoten v heraus",        "  für jede Kante v-w, in der Reihenfolge der Liste von v:",
        "    wenn w markiert ist: nichts zu tun",       "    sonst: markiere w, edgeTo[w] = v, reihe w hinten ein",
    };
    static const std::vector<std::string> prim = {
        "nimm s in den Baum, reihe seine Kanten ein",
        "solange die Warteschlange nicht leer ist:",
        "  nimm die leichteste Kante v-w heraus",
        "  wenn v und w schon im Baum sind: verwirf sie",
        "  sonst: behalte sie",
        "    nimm den neuen Knoten in den Baum, reihe seine Kanten zu Knoten außerhalb ein",
    };
    static const std::vector<std::string> kruskal = {
        "reihe alle Kanten in die Warteschlange ein; jeder Knoten ist ein Baum für sich",
        "solange die Warteschlange nicht leer ist:",
        "  nimm die leichteste Kante v-w heraus",
        "  wenn v und w im selben Baum liegen (Union-Find): verwirf sie, sie schlösse einen Kreis",
        "  sonst: behalte sie, vereinige die Bäume von v und w",
    };
    static const std::vector<std::string> dijkstra = {
        "d[s] = 0, alle anderen d = ∞; reihe s ein",
        "solange die Warteschlange nicht leer ist:",
        "  nimm den Knoten v mit dem kleinsten d heraus",
        "  wenn v das Ziel ist: die Suche endet",
        "  für jede Kante v->w mit Gewicht g:",
        "    wenn d[v] + g < d[w]: d[w] = d[v] + g, edgeTo[w] = v->w; reihe w ein oder change(w, d[w])",
        "    sonst: keine Verbesserung",
        "  (negative Gewichte) schließen die Baumkanten einen Kreis: negativer Zyklus",
        "  (negative Gewichte) nach V·E Verbesserungen: Schranke, weiter mit Bellman-Ford von vorn",
        "Bellman-Ford: d[s] = 0, alle anderen d = ∞; Runde 1 mit s; jede Runde:",
        "  für jeden Knoten v der Runde:",
        "    für jede Kante v->w: wenn d[v] + g < d[w]: d[w] = d[v] + g, w für die nächste Runde vormerken",
        "    sonst: keine Verbesserung",
        "  noch Verbesserungen in Runde V: negativer Zyklus",
        "ein Kreis, genau summiert nicht negativ (Rundung): Bellman-Ford von vorn, genau gerechnet",
    };
    switch (algorithm) {
        case TraceAlgorithm::depthFirst: return depthFirst;
        case TraceAlgorithm::breadthFirst: return breadthFirst;
        case TraceAlgorithm::prim: return prim;
        case TraceAlgorithm::kruskal: return kruskal;
        // Leaves the switch so that the function ends in a return; a value without a case would
        // get this list too.
        case TraceAlgorithm::dijkstra: break;
    }
    return dijkstra;
}

std::size_t pseudoCodeLine(TraceEvent event) {
    switch (event) {
        case TraceEvent::dfsStart: return 1;
        case TraceEvent::dfsVisit: return 4;
        case TraceEvent::dfsSeen: return 3;
        case TraceEvent::dfsReturn: return 5;
        case TraceEvent::bfsStart: return 0;
        case TraceEvent::bfsTake: return 2;
        case TraceEvent::bfsVisit: return 5;
        case TraceEvent::bfsSeen: return 4;
        // The loop's condition, because the search ends when it fails.
        case TraceEvent::bfsEnd: return 1;
        case TraceEvent::primStart: return 0;
        case TraceEvent::primJoin: return 5;
        case TraceEvent::primKeep: return 4;
        case TraceEvent::primDrop: return 3;
        case TraceEvent::kruskalQueue: return 0;
        case TraceEvent::kruskalKeep: return 4;
        case TraceEvent::kruskalDrop: return 3;
        case TraceEvent::dijkstraStart: return 0;
        case TraceEvent::dijkstraTake: return 2;
        case TraceEvent::dijkstraTarget: return 3;
        case TraceEvent::dijkstraRelax: return 5;
        case TraceEvent::dijkstraNoRelax: return 6;
        case TraceEvent::dijkstraCycle: return 7;
        case TraceEvent::dijkstraBound: return 8;
        case TraceEvent::roundStart: return 9;
        case TraceEvent::roundTake: return 10;
        case TraceEvent::roundRelax: return 11;
        case TraceEvent::roundNoRelax: return 12;
        case TraceEvent::roundCycle: return 13;
        case TraceEvent::roundingCycle: return 14;
    }
    // Reached by a value without a case; 0 is a valid index in each list, as none is empty.
    return 0;
}
