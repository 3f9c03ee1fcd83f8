/*
 * Holds traceDijkstra, which records a run in one pass, against a reference that makes the same
 * steps in two runs. Three generators build graphs where equal keys show late, where weights do
 * not meet, or where the search passes its bound on relaxations. requireFormerTrace() then
 * compares the stored steps field by field and the streamed output as text. changesBeforeSwitch()
 * runs the search with a counting observer, so that the test can show its graphs reach, or do not
 * reach, the switch of queue layout.
 */
#include <catch2/catch.hpp>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EdgeWeightedDigraph.h"
#include "KeyedQueueSearch.h"
#include "RandomGraphs.h"
#include "RecordedRuns.h"
#include "SwitchingKeyQueue.h"
#include "Trace.h"
#include "reference/ReferenceDijkstraTrace.h"

namespace {

// Distances with many digits in the first half of the vertices, and from
// there on edges of weight 1 or 2, which give the vertices they reach from
// one vertex equal keys: the first tie shows late, when the search gets
// there, or never.
EdgeWeightedDigraph lateTie(std::mt19937& random) {
    const int V = std::uniform_int_distribution<int>(20, 90)(random);
    std::uniform_int_distribution<int> vertex(0, V - 1);
    std::uniform_real_distribution<double> spread(1.0, 100.0);
    EdgeWeightedDigraph G(V);
    for (int e = 0; e < 4 * V; ++e) {
        const int v = vertex(random);
        const int w = vertex(random);
        // With V = 41 the edges out of 0 to 19 get spread weights and those out of 20 to 40 get 1
        // or 2. Loops and parallel edges can occur, since v and w are drawn independently.
        G.add(DirectedEdge(v, w, v < V / 2 ? spread(random) : static_cast<double>(1 + random() % 2)));
    }
    return G;
}

// Weights with many digits, which never meet; signed for a few runs.
EdgeWeightedDigraph tieFree(std::mt19937& random, bool negative) {
    const int V = std::uniform_int_distribution<int>(2, 60)(random);
    std::uniform_int_distribution<int> vertex(0, V - 1);
    std::uniform_real_distribution<double> spread(negative ? -1.0 : 0.0, 30.0);
    EdgeWeightedDigraph G(V);
    for (int e = 0; e < 4 * V; ++e) G.add(DirectedEdge(vertex(random), vertex(random), spread(random)));
    return G;
}

// The chains that take the keyed-queue search past V * E relaxations (see
// dijkstra_ties_tests.cpp), with two parallel edges of equal weight.
EdgeWeightedDigraph pastTheBound(int n) {
    // From 0, vertex j costs M * j directly and 2^i less by way of a larger i. For n = 12, M is
    // 16384: 0->1 costs 16384, but 0->3->1 costs 49152 - 32776 = 16376. Each vertex passed takes
    // off its own power of two, so the same d can improve many times.
    const double M = 1 << (n + 2);
    EdgeWeightedDigraph G(n + 2);
    for (int i = 1; i <= n; ++i) G.add(DirectedEdge(0, i, M * i));
    for (int i = 2; i <= n; ++i) {
        // These edges lead from a larger to a smaller vertex, so no cycle forms in spite of the
        // negative weights.
        for (int j = 1; j < i; ++j) G.add(DirectedEdge(i, j, -M * (i - j) - (1 << i)));
    }
    G.add(DirectedEdge(1, n + 1, 3));
    G.add(DirectedEdge(1, n + 1, 3));
    return G;
}

void requireSameSteps(const Trace& trace, const Trace& reference) {
    // Equal lengths come first, since the loop indexes both lists by k.
    REQUIRE(trace.steps.size() == reference.steps.size());
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& a = trace.steps[k];
        const TraceStep& b = reference.steps[k];
        INFO("step " << k + 1 << ": " << b.text);
        REQUIRE(a.text == b.text);
        REQUIRE(a.container == b.container);
        REQUIRE(a.vertex == b.vertex);
        REQUIRE(a.edge == b.edge);
        REQUIRE(a.event == b.event);
        REQUIRE(a.changes.size() == b.changes.size());
        for (std::size_t c = 0; c < a.changes.size(); ++c) {
            REQUIRE(a.changes[c].kind == b.changes[c].kind);
            REQUIRE(a.changes[c].id == b.changes[c].id);
            REQUIRE(a.changes[c].label == b.changes[c].label);
            REQUIRE(a.changes[c].column == b.changes[c].column);
        }
        REQUIRE(a.question.kind == b.question.kind);
        REQUIRE(a.question.answer == b.question.answer);
        REQUIRE(a.question.choices == b.question.choices);
        REQUIRE(a.question.ties == b.question.ties);
        REQUIRE(a.question.tieRule == b.question.tieRule);
    }
}

// traceDijkstra, stored and streamed, against the former two runs.
void requireFormerTrace(const EdgeWeightedDigraph& G, int s, int t) {
    INFO("dijkstra " << s << " " << t);
    const Trace trace = traceDijkstra(G, s, t);
    ShortestPaths::Search search;
    const Trace reference = referenceDijkstraSteps(G, s, t, search);
    requireSameSteps(trace, reference);
    std::ostringstream former;
    writeTraceText(former, reference);
    std::ostringstream streamed;
    traceDijkstra(G, s, t, &streamed);
    // The streamed run writes its result after the steps, so the stored trace's result is added to
    // the reference's steps.
    REQUIRE(streamed.str() == former.str() + trace.result);
}

// How many queue changes the trace's queue saw before the keyed queue's
// layout took over; -1 for never.
int changesBeforeSwitch(const EdgeWeightedDigraph& G) {
    struct Watch : ShortestPaths::NoSearchEvents {
        int changes = 0;
        int switchedAt = -1;
        void queueChanged(const SwitchingKeyQueue& pq) {
            // Read before the count goes up: if the sixth call is the first to find the layout in
            // use, the answer is 5. Later calls leave it alone.
            if (pq.layoutMatters() && switchedAt < 0) switchedAt = changes;
            ++changes;
        }
    } watch;
    ShortestPaths::Search search;
    // -1 is no vertex, so this run has no target.
    ShortestPaths::menuSearch<SwitchingKeyQueue>(G, 0, ShortestPaths::planRun(G, 0, -1), search, watch);
    return watch.switchedAt;
}

}  // namespace

TEST_CASE("Dijkstra's trace in one pass makes the former two runs' steps, whether or when a tie shows", "[slow]") {
    SECTION("tie-heavy graphs, also with negative weights, loops and parallel edges") {
        for (const int minWeight : {0, -3}) {
            for (const EdgeWeightedDigraph& G : randomDigraphs(200, 9, minWeight, 101)) {
                // With 9 vertices the pairs are 0 to 8, 3 to 5 and 6 to 2.
                for (int s = 0; s < G.getV(); s += 3) requireFormerTrace(G, s, G.getV() - 1 - s);
            }
        }
    }
    SECTION("tie-free graphs, which never switch") {
        std::mt19937 random(103);
        for (int run = 0; run < 150; ++run) {
            const EdgeWeightedDigraph G = tieFree(random, run % 5 == 0);
            INFO("run " << run);
            if (run % 5 != 0) REQUIRE(changesBeforeSwitch(G) < 0);
            requireFormerTrace(G, 0, G.getV() - 1);
        }
    }
    SECTION("a tie that shows late: the operations so far replayed on the keyed queue's layout") {
        std::mt19937 random(107);
        int late = 0;
        for (int run = 0; run < 200; ++run) {
            const EdgeWeightedDigraph G = lateTie(random);
            INFO("run " << run);
            // The -1 for no switch is below 20 too, so only a tie after at least 20 queue changes
            // counts.
            if (changesBeforeSwitch(G) >= 20) ++late;
            requireFormerTrace(G, 0, G.getV() - 1);
            requireFormerTrace(G, 0, -1 + G.getV() / 2);
        }
        // Guards the generator: without enough late ties the comparisons above could pass without
        // replaying a long run.
        CHECK(late >= 25);  // 36 with this seed
    }
    SECTION("past the bound, where Bellman-Ford's rounds follow the keyed-queue search") {
        for (int n = 12; n <= 13; ++n) {
            const EdgeWeightedDigraph G = pastTheBound(n);
            const Trace trace = traceDijkstra(G, 0, n + 1);
            std::string text;
            for (const TraceStep& step : trace.steps) text += step.text + '\n';
            // The message about the bound must appear, or the comparison would say nothing about
            // the rounds that follow it.
            REQUIRE(text.find("Schranke erreicht") != std::string::npos);
            requireFormerTrace(G, 0, n + 1);
        }
    }
}
