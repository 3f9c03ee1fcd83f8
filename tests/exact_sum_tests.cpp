// Exact sums of doubles, held against sums worked by hand and against the
// one operation IEEE doubles round correctly: a single addition. And the
// verdicts they decide: a cycle is negative only when its exact sum is.
#include <catch2/catch.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DijkstraSP.h"
#include "ExactSum.h"
#include "KeyedQueueSearch.h"
#include "RandomGraphs.h"
#include "RecordedRuns.h"
#include "Trace.h"

namespace {

constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallest = std::numeric_limits<double>::denorm_min();

// Doubles of every size and sign, with whole numbers near 2^53 and halves
// of an ulp among them, where rounding shows.
double randomDouble(std::mt19937_64& random) {
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    switch (kind(random)) {
        case 0: return std::ldexp(unit(random), std::uniform_int_distribution<int>(-1074, 1024)(random));
        case 1: return std::ldexp(unit(random), std::uniform_int_distribution<int>(-60, 60)(random));
        case 2: return static_cast<double>(std::uniform_int_distribution<long long>(-(1LL << 54), 1LL << 54)(random));
        case 3: return std::uniform_int_distribution<int>(-3, 3)(random) * 0.1;
        case 4: return std::uniform_int_distribution<int>(-2, 2)(random) * smallest;
        default: return std::uniform_int_distribution<int>(-1, 1)(random) * largest;
    }
}

// glibc's printf writes a double's exact decimal expansion.
std::string printfDecimal(double value) {
    std::vector<char> text(1500);
    std::snprintf(text.data(), text.size(), "%.1100f", value);
    std::string s(text.data());
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

TEST_CASE("Exact sums worked by hand") {
    struct Case {
        std::vector<double> terms;
        int sign;             // of the exact sum
        double nearest;       // the double nearest to it
        bool isDouble;        // whether it is that double
        const char* decimal;  // every digit
    };
    const Case cases[] = {
        // 0.1 + 0.2 is 10808639105689191 * 2^-55, halfway between two doubles: the even one.
        {{0.1, 0.2}, 1, 0.30000000000000004, false, "0.3000000000000000166533453693773481063544750213623046875"},
        {{-0.1, -0.2}, -1, -0.30000000000000004, false, "-0.3000000000000000166533453693773481063544750213623046875"},
        // The zero cycle of -0.2 and 0.2, whose rounded walk comes out below 0.
        {{-0.2, 0.2}, 0, 0.0, true, "0"},
        {{-0.1, -0.2, 0.2}, -1, -0.1, true, "-0.1000000000000000055511151231257827021181583404541015625"},
        // 2^53 + 2 + 2^53 = 2^54 + 2 lies halfway between 2^54 and 2^54 + 4.
        {{9007199254740994.0, 9007199254740992.0}, 1, 18014398509481984.0, false, "18014398509481986"},
        {{9007199254740992.0, -9007199254740992.0}, 0, 0.0, true, "0"},
        // Far beyond the doubles, and back.
        {{largest, largest, -largest}, 1, largest, true, nullptr},
        {{-largest, -largest}, -1, -std::numeric_limits<double>::infinity(), false, nullptr},
        // Beyond them with few bits (1e308 ends in zero bits): still no double.
        {{-1e308, -1e308}, -1, -std::numeric_limits<double>::infinity(), false, nullptr},
        // A tiny term that a double sum loses.
        {{1.0, -1e-300, -1.0}, -1, -1e-300, true, nullptr},
        {{1.0, 1e-300, -1.0}, 1, 1e-300, true, nullptr},
        {{smallest, -smallest, smallest}, 1, smallest, true, nullptr},
        // 1 + 3 * 2^-53 is halfway between 1 + 2^-52 and 1 + 2^-51: the even one.
        {{1.0, std::ldexp(1.0, -53), std::ldexp(1.0, -52)}, 1, 1.0 + std::ldexp(1.0, -51), false, nullptr},
        {{}, 0, 0.0, true, "0"},
        {{-0.0}, 0, 0.0, true, "0"},
    };
    for (const Case& c : cases) {
        INFO("case " << (&c - cases));
        const ExactNumber sum = ExactNumber::sumOf(c.terms);
        CHECK(sum.isNegative() == (c.sign < 0));
        CHECK(sum.nearest() == c.nearest);
        CHECK(sum.isDouble() == c.isDouble);
        if (c.decimal) CHECK(sum.decimal() == c.decimal);
    }
    const ExactNumber twiceLargest = ExactNumber::sumOf({-largest, -largest});
    CHECK(
        twiceLargest.decimal() ==
        "-359538626972463141629054847463408713596141135051689993197834953606314521560057077521179117265533756343080917"
        "907028764928468642653778928365536935093407075033972099821153102564152490980180778657888151737016910267884609"
        "166473806445896331617118664246696549595652408289446337476354361838599762500808052368249716736");
}

TEST_CASE("An exact sum of two doubles rounds as their IEEE sum, compares as they do and writes as printf", "[slow]") {
    std::mt19937_64 random(27);
    for (int n = 0; n < 50000; ++n) {
        const double a = randomDouble(random);
        const double b = randomDouble(random);
        INFO(a << " + " << b);
        const ExactScale scale = ExactScale::of({a, b}, 2);
        const ExactNumber x(a, scale);
        const ExactNumber y(b, scale);
        const ExactNumber sum = x + y;
        const double rounded = a + b;
        REQUIRE(sum.nearest() == rounded);
        // A sum that rounds to 0 is 0: below 2^-1022 every multiple of 2^-1074 is a double.
        REQUIRE(sum.isNegative() == (rounded < 0));
        // The rounding error of a + b is exact (Knuth's two-sum) where no overflow hides it.
        if (std::isfinite(rounded)) {
            const double bAsRounded = rounded - a;
            const double error = (a - (rounded - bAsRounded)) + (b - bAsRounded);
            REQUIRE(sum.isDouble() == (error == 0));
        } else {
            REQUIRE_FALSE(sum.isDouble());
        }
        REQUIRE((x < y) == (a < b));
        REQUIRE((x == y) == (a == b));
        if (n % 10 == 0) REQUIRE(x.decimal() == printfDecimal(a));
    }
}

TEST_CASE("A cycle is negative only when its exact sum is, and the search goes on past one that is not") {
    struct Case {
        const char* name;
        EdgeWeightedDigraph G;
        int s, t;
        bool negativeCycle;
        std::vector<int> path;  // the vertices from s to t
        double distance;        // of t
    };
    auto graph = [](int V, std::vector<DirectedEdge> edges) {
        EdgeWeightedDigraph G(V);
        for (const DirectedEdge& e : edges) G.add(e);
        return G;
    };
    const Case cases[] = {
        // Rounding makes 2 -> 1 lower d[1] from -0.1 to -0.10000000000000003:
        // a tree cycle 1 -> 2 -> 1 of weight 0. Exactly, d[2] = -0.3 + 2^-55 * 3 / 2 and
        // d[2] + 0.2 is d[1] itself.
        {"zero cycle of tenths",
         graph(3, {{0, 1, -0.1}, {1, 2, -0.2}, {2, 1, 0.2}}),
         0,
         2,
         false,
         {0, 1, 2},
         -0.30000000000000004},
        // d[2] = 2^54 + 2 rounds to 2^54, and 2 -> 1 lowers d[1] below 2^53 + 2.
        {"zero cycle near 2^54",
         graph(3, {{0, 1, 9007199254740994.0}, {1, 2, 9007199254740992.0}, {2, 1, -9007199254740992.0}}),
         0,
         2,
         false,
         {0, 1, 2},
         18014398509481984.0},
        // A loop of the most negative weight: d[0] falls to -inf, and the loop is negative.
        {"loop at -max", graph(3, {{0, 0, -largest}}), 0, 0, true, {}, 0.0},
        // A negative cycle in whole numbers, as always.
        {"whole negative cycle", graph(3, {{0, 1, 1}, {1, 2, -3}, {2, 1, 2}}), 0, 2, true, {}, 0.0},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const DijkstraSP menu(c.G, c.s, c.t);
        CHECK(menu.hasNegativeCycle() == c.negativeCycle);
        if (c.negativeCycle) continue;
        std::vector<int> path{c.s};
        for (const DirectedEdge& e : menu.pathTo(c.t)) path.push_back(e.to());
        CHECK(path == c.path);
        CHECK(menu.distTo(c.t) == c.distance);
        // What the run did on the way, told to an observer.
        struct Verdicts : ShortestPaths::NoSearchEvents {
            int negative = 0, notNegative = 0, exactEdges = 0;
            void negativeCycleFound(const std::vector<int>& cycle) { negative += !cycle.empty(); }
            void cycleNotNegative(const std::vector<int>& cycle) { notNegative += !cycle.empty(); }
            void exactEdge(const DirectedEdge&, std::size_t, const ExactNumber&, bool, bool) { ++exactEdges; }
        } told;
        ShortestPaths::Search search;
        ShortestPaths::menuSearch<TieOrderQueue>(c.G, c.s, ShortestPaths::planRun(c.G, c.s, c.t), search, told);
        CHECK(told.negative == 0);
        CHECK(told.notNegative == 1);
        CHECK(told.exactEdges == 3);
        CHECK_FALSE(ShortestPaths::treeHasCycle(search.edgeTo));
    }
}

TEST_CASE("Every negative cycle is named, also the one the final check finds") {
    // d[0] saturates at -inf before V relaxations, so only the check after
    // the search sees the loop.
    EdgeWeightedDigraph G(3);
    G.add(DirectedEdge(0, 0, -largest));
    struct Named : ShortestPaths::NoSearchEvents {
        std::vector<std::vector<int>> cycles;
        void negativeCycleFound(const std::vector<int>& cycle) { cycles.push_back(cycle); }
    } told;
    ShortestPaths::Search search;
    ShortestPaths::menuSearch<TieOrderQueue>(G, 0, ShortestPaths::planRun(G, 0, 0), search, told);
    CHECK(search.negativeCycle);
    CHECK(told.cycles == std::vector<std::vector<int>>{{0}});
}

TEST_CASE("Past round V without a negative tree cycle the exact rounds decide") {
    // Bellman-Ford alone (as past the bound) on the zero cycle of tenths:
    // rounding keeps 1 and 2 improving each other in every round.
    EdgeWeightedDigraph G(3);
    G.add(DirectedEdge(0, 1, -0.1));
    G.add(DirectedEdge(1, 2, -0.2));
    G.add(DirectedEdge(2, 1, 0.2));
    ShortestPaths::Search search;
    CHECK_FALSE(ShortestPaths::bellmanFord(G, 0, search));
    CHECK(search.roundingCycle);
    CHECK_FALSE(search.negativeCycle);
    ShortestPaths::exactBellmanFord(G, 0, search);
    CHECK_FALSE(search.negativeCycle);
    CHECK(search.dist == std::vector<double>{0.0, -0.1, -0.30000000000000004});
    CHECK(search.edgeTo[2].from() == 1);
    CHECK(search.edgeTo[1].from() == 0);
    // A true negative cycle among exact sums: named by the tree at round V.
    G.add(DirectedEdge(2, 0, 0.29999999999999993));
    struct Named : ShortestPaths::NoSearchEvents {
        std::vector<int> cycle;
        void negativeCycleFound(const std::vector<int>& found) { cycle = found; }
    } told;
    ShortestPaths::exactBellmanFord(G, 0, search, told);
    CHECK(search.negativeCycle);
    CHECK(told.cycle.size() == 3);
}

TEST_CASE("Every trace that ends on a negative cycle has a step that names it, and the page gets its edges") {
    // Extreme weights saturate at -inf and overflow to inf; tenths round.
    const std::vector<double> weights{-largest, -1e308, -1.0, -0.1, 0.0, 0.2, 1.0, 1e308, largest};
    std::mt19937 random(141);
    int cycles = 0;
    for (int n = 0; n < 3000; ++n) {
        const int V = std::uniform_int_distribution<int>(1, 5)(random);
        const int E = std::uniform_int_distribution<int>(0, 2 * V)(random);
        const EdgeWeightedDigraph G = randomDigraph(random, V, E, weights);
        const int s = std::uniform_int_distribution<int>(0, V - 1)(random);
        const Trace trace = traceDijkstra(G, s, (s + 1) % V);
        INFO("graph " << n);
        const bool negative = trace.result.find("Negativer Zyklus gefunden") != std::string::npos;
        REQUIRE(negative == !trace.cycleEdges.empty());
        if (!negative) continue;
        ++cycles;
        int naming = 0;
        for (const TraceStep& step : trace.steps)
            naming += step.text.find("Negativer Zyklus gefunden: ") != std::string::npos;
        REQUIRE(naming == 1);
        // The named edges run head to tail around.
        const std::vector<DirectedEdge> all = G.edges();
        for (std::size_t k = 0; k < trace.cycleEdges.size(); ++k) {
            const DirectedEdge& e = all[trace.cycleEdges[k]];
            const DirectedEdge& next = all[trace.cycleEdges[(k + 1) % trace.cycleEdges.size()]];
            REQUIRE(e.to() == next.from());
        }
    }
    CHECK(cycles > 100);
}
