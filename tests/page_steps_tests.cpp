#include <catch2/catch.hpp>
#include <string>
#include <vector>

#include "RandomGraphs.h"
#include "RecordedRuns.h"
#include "StepChanges.h"
#include "Trace.h"
#include "reference/ReferenceStepChanges.h"

namespace {

// The chains of vertices 1..n that take the keyed-queue search past V * E
// relaxations, so that the trace resets its drawing for Bellman-Ford's
// rounds, with parallel edges of equal weight on top.
EdgeWeightedDigraph pastTheBound(int n) {
    const double M = 1 << (n + 2);
    EdgeWeightedDigraph G(n + 3);
    for (int i = 1; i <= n; ++i) G.add(DirectedEdge(0, i, M * i));
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) G.add(DirectedEdge(i, j, -M * (i - j) - (1 << i)));
    }
    for (int i = 1; i <= n; i += 3) G.add(DirectedEdge(0, i, M * i));
    return G;
}

void requireSameChanges(const Trace& trace, int V, int E) {
    TraceState state = bareDrawing(trace, V, E);
    StepChanges changes;
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        INFO("step " << k + 1 << ": " << trace.steps[k].text);
        const TraceState before = state;
        TraceState after = state;
        replayStep(after, trace.steps[k]);
        changes.apply(state, trace.steps[k]);
        const ReferenceStepChanges expected = referenceStepChanges(before, after);
        REQUIRE(changes.drawn().size() == expected.drawn.size());
        for (std::size_t i = 0; i < expected.drawn.size(); ++i) {
            CHECK(changes.drawn()[i].kind == expected.drawn[i].kind);
            CHECK(changes.drawn()[i].id == expected.drawn[i].id);
            CHECK(changes.drawn()[i].shown == expected.drawn[i].shown);
        }
        REQUIRE(changes.cells().size() == expected.cells.size());
        for (std::size_t i = 0; i < expected.cells.size(); ++i) {
            CHECK(changes.cells()[i].v == expected.cells[i].v);
            CHECK(changes.cells()[i].column == expected.cells[i].column);
            CHECK(*changes.cells()[i].text == *expected.cells[i].text);
        }
    }
}

}  // namespace

TEST_CASE("A page step lists what a whole copy compared before and after it would, looking only at its changes") {
    // Ties, loops and parallel edges make steps that change an edge back
    // and forth, or a cell to what it read; negative weights and the chains
    // past the bound add the negative cycle and the reset for the rounds.
    for (const EdgeWeightedGraph& G : randomGraphs(120, 9, 41)) {
        for (int s = 0; s < G.getV(); s += 2) {
            INFO("start " << s);
            requireSameChanges(traceSearch(G, s, true), G.getV(), G.getE());
            requireSameChanges(traceSearch(G, s, false), G.getV(), G.getE());
            requireSameChanges(tracePrim(G, s), G.getV(), G.getE());
        }
        requireSameChanges(traceKruskal(G), G.getV(), G.getE());
    }
    for (const int minWeight : {0, -3}) {
        for (const EdgeWeightedDigraph& D : randomDigraphs(120, 8, minWeight, 43)) {
            const int t = D.getV() - 1;
            INFO("dijkstra 0 " << t);
            requireSameChanges(traceDijkstra(D, 0, t), D.getV(), D.getE());
        }
    }
    for (int n = 12; n <= 13; ++n) {
        const EdgeWeightedDigraph D = pastTheBound(n);
        const Trace trace = traceDijkstra(D, 0, n);
        INFO("chains of " << n);
        std::string text;
        for (const TraceStep& step : trace.steps) text += step.text + '\n';
        REQUIRE(text.find("Schranke erreicht") != std::string::npos);
        requireSameChanges(trace, D.getV(), D.getE());
    }
}
