/*
 * Picks the recorded run by name; a name other than dfs, bfs, prim or kruskal runs Dijkstra on D,
 * which alone uses target.
 */
#include "RecordedRuns.h"

Trace traceAlgorithm(const std::string& algorithm, const EdgeWeightedGraph& G, const EdgeWeightedDigraph& D, int start,
                     int target, std::ostream* text) {
    if (algorithm == "dfs" || algorithm == "bfs") return traceSearch(G, start, algorithm == "dfs", text);
    if (algorithm == "prim") return tracePrim(G, start, text);
    if (algorithm == "kruskal") return traceKruskal(G, text);
    return traceDijkstra(D, start, target, text);
}
