// The keyed order among equal keys, reached faster: the queue copy against
// the library's heap steps and the keyed queue itself, the search against the
// former one on tie-heavy graph families, and the relaxation bound pinned on
// both sides.

#include <algorithm>
#include <catch2/catch.hpp>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "BellmanFord.h"
#include "DijkstraSP.h"
#include "EdgeEnds.h"
#include "EdgeWeightedDigraph.h"
#include "HeapSteps.h"
#include "KeyedQueueSearch.h"
#include "PriorityQueue.h"
#include "RandomGraphs.h"
#include "TieOrderQueue.h"
#include "reference/ReferenceDijkstra.h"

namespace {

using Entry = Utils::CompareContainer<double, int>;

// The keyed queue with its heap array in view.
class VisibleQueue : public Utils::PriorityQueue<int> {
public:
    const std::vector<::Entry>& layout() const { return this->c; }
};

void requireSameLayout(const TieOrderQueue& copy, const std::vector<Entry>& layout) {
    REQUIRE(copy.size() == layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        INFO("heap index " << i);
        REQUIRE(copy.layoutKeys()[i] == layout[i].compareValue);
        REQUIRE(copy.layoutValues()[i] == layout[i].value);
    }
}

// A width x height grid, each vertex with edges to its right and lower
// neighbours, of one weight: nearly every vertex has two closest parents.
EdgeWeightedDigraph grid(int width, int height, double weight) {
    EdgeWeightedDigraph G(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = y * width + x;
            if (x + 1 < width) G.add(DirectedEdge(v, v + 1, weight));
            if (y + 1 < height) G.add(DirectedEdge(v, v + width, weight));
        }
    }
    return G;
}

// The benchmark's graph for the fallback: a chain 0->1->...->V-2, a star of
// heavy edges from 0 that keeps the queue long, and a second way to 2.
EdgeWeightedDigraph fan(int V) {
    EdgeWeightedDigraph G(V);
    for (int i = 0; i + 2 < V; ++i) G.add(DirectedEdge(i, i + 1, 1));
    for (int i = 2; i + 1 < V; ++i) G.add(DirectedEdge(0, i, 1e6));
    G.add(DirectedEdge(0, V - 1, 1));
    G.add(DirectedEdge(V - 1, 2, 1));
    return G;
}

// Every target of both constructors against the former search: the form for
// every target exactly; the form for one target exactly on that target, and
// on the others with the same distances and some shortest path.
void requireSameAsReference(const EdgeWeightedDigraph& G, int s) {
    const DijkstraSP fast(G, s);
    const ReferenceDijkstra slow(G, s);
    REQUIRE_FALSE(slow.hasNegativeCycle());
    for (int t = 0; t < G.getV(); ++t) {
        INFO("source " << s << ", target " << t);
        REQUIRE(fast.distTo(t) == slow.distTo(t));
        REQUIRE(ends(fast.pathTo(t)) == ends(slow.pathTo(t)));
        const DijkstraSP forTarget(G, s, t);
        REQUIRE(ends(forTarget.pathTo(t)) == ends(slow.pathTo(t)));
        for (int other = 0; other < G.getV(); ++other) {
            REQUIRE(forTarget.distTo(other) == slow.distTo(other));
            const std::vector<DirectedEdge> path = forTarget.pathTo(other);
            double length = 0;
            int at = s;
            for (const DirectedEdge& e : path) {
                REQUIRE(e.from() == at);
                length += e.weight();
                at = e.to();
            }
            if (!path.empty()) REQUIRE(at == other);
            if (!path.empty()) REQUIRE(length == slow.distTo(other));
        }
    }
}

// Vertex j of 1..n is reached from the source 0 directly and down every
// descending chain of higher vertices; each chain through a higher set S of
// vertices is shorter by the binary value of S, so the keyed-queue search
// improves vertex j once for each of the 2^(n-j) sets. Then a tie that the
// keyed queue and Bellman-Ford's rounds settle differently: x is as close
// through u (one edge from 0, far) as through v (three edges, near); the
// queue takes v out first, the rounds reach x through u first.
struct BoundCase {
    EdgeWeightedDigraph G;
    int x;                  // the tied vertex
    DirectedEdge throughU;  // Bellman-Ford's tree edge into x
    DirectedEdge throughV;  // the keyed queue's
};

BoundCase chainsAndTie(int n) {
    const double M = 1 << (n + 2);
    const int a = n + 1, b = n + 2, v = n + 3, u = n + 4, x = n + 5, y = n + 6;
    EdgeWeightedDigraph G(n + 7);
    for (int i = 1; i <= n; ++i) G.add(DirectedEdge(0, i, M * i));
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) G.add(DirectedEdge(i, j, -M * (i - j) - (1 << i)));
    }
    G.add(DirectedEdge(0, u, 10));
    G.add(DirectedEdge(0, a, 1));
    G.add(DirectedEdge(a, b, 1));
    G.add(DirectedEdge(b, v, 1));
    const DirectedEdge throughU(u, x, 1);
    const DirectedEdge throughV(v, x, 8);
    G.add(throughU);
    G.add(throughV);
    G.add(DirectedEdge(0, y, -1));  // a negative edge even when n is 0
    return {G, x, throughU, throughV};
}

}  // namespace

TEST_CASE("The queue copy's rebuild equals the queues' make_heap on arrays full of equal keys") {
    std::mt19937 random(31);
    for (int n = 0; n < 2000; ++n) {
        const int length = std::uniform_int_distribution<int>(0, 300)(random);
        const int distinct = std::uniform_int_distribution<int>(1, 6)(random);
        std::uniform_int_distribution<int> key(0, distinct - 1);
        std::vector<Entry> entries;
        TieOrderQueue copy;
        for (int i = 0; i < length; ++i) entries.emplace_back(key(random), i);
        // The copy is filled through push, so its array is then a heap; the
        // rebuild of the library starts from the same array.
        for (const Entry& entry : entries) copy.push(entry.value, entry.compareValue);
        entries.clear();
        for (std::size_t i = 0; i < copy.size(); ++i)
            entries.emplace_back(copy.layoutKeys()[i], copy.layoutValues()[i]);
        INFO("array " << n << " of length " << length);
        copy.rebuild();
        heapMake(entries.begin(), entries.end(), std::greater<Entry>());
        requireSameLayout(copy, entries);
    }
}

TEST_CASE("The queue copy keeps the keyed queue's heap layout through push, pop and change") {
    std::mt19937 random(77);
    for (int run = 0; run < 200; ++run) {
        VisibleQueue keyed;
        TieOrderQueue copy;
        const int values = std::uniform_int_distribution<int>(1, 60)(random);
        std::uniform_int_distribution<int> value(0, values - 1);
        std::uniform_int_distribution<int> key(0, 4);
        std::uniform_int_distribution<int> operation(0, 2);
        for (int step = 0; step < 300; ++step) {
            INFO("run " << run << ", step " << step);
            const int op = operation(random);
            if (op == 0 || keyed.empty()) {
                const int v = value(random);
                const double k = key(random);
                keyed.push(v, k);
                copy.push(v, k);
            } else if (op == 1) {
                REQUIRE(copy.topValue() == keyed.top().value);
                keyed.pop();
                copy.pop();
            } else {
                const int v = value(random);
                const double k = key(random);
                REQUIRE(copy.change(v, k) == keyed.change(v, k));
            }
            requireSameLayout(copy, keyed.layout());
        }
    }
}

TEST_CASE("Tie-heavy graph families give the former search's paths for every target", "[slow]") {
    struct Family {
        const char* name;
        std::vector<double> weights;
    };
    const std::vector<Family> families{{"unit weights", {1.0}},
                                       {"weights 0 and 1", {0.0, 1.0}},
                                       {"weights 1 and 2", {1.0, 2.0}},
                                       {"weights 1 to 9", {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    SECTION("random graphs of each weight family") {
        for (const Family& family : families) {
            std::mt19937 random(2027);
            for (int n = 0; n < 2500; ++n) {
                const int V = std::uniform_int_distribution<int>(1, 24)(random);
                const int E = std::uniform_int_distribution<int>(0, 5 * V)(random);
                INFO(family.name << ", graph " << n);
                requireSameAsReference(randomDigraph(random, V, E, family.weights), 0);
            }
        }
    }
    SECTION("grids with unit weights") {
        for (int width = 1; width <= 9; ++width) {
            for (int height = 1; height <= 9; ++height) {
                INFO("grid " << width << " x " << height);
                requireSameAsReference(grid(width, height, 1.0), 0);
            }
        }
    }
    SECTION("the graph built for the fallback") {
        for (int V = 3; V <= 40; ++V) {
            INFO("V " << V);
            requireSameAsReference(fan(V), 0);
        }
    }
}

TEST_CASE("Larger tie-heavy graphs, where the queue is deep and re-keyed often") {
    std::mt19937 random(99);
    const std::vector<std::vector<double>> weightSets{{1.0}, {0.0, 1.0}, {1.0, 2.0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    for (int n = 0; n < 40; ++n) {
        const std::vector<double>& weights = weightSets[n % weightSets.size()];
        const EdgeWeightedDigraph G = randomDigraph(random, 400, 2000, weights);
        const DijkstraSP fast(G, 0);
        const ReferenceDijkstra slow(G, 0);
        for (int t = 0; t < G.getV(); ++t) {
            INFO("graph " << n << ", target " << t);
            REQUIRE(fast.distTo(t) == slow.distTo(t));
            REQUIRE(ends(fast.pathTo(t)) == ends(slow.pathTo(t)));
        }
        for (int t = 0; t < G.getV(); t += 37) {
            INFO("graph " << n << ", target " << t << " alone");
            REQUIRE(ends(DijkstraSP(G, 0, t).pathTo(t)) == ends(slow.pathTo(t)));
        }
    }
}

TEST_CASE("The progress is told while the keyed-queue search runs and changes nothing", "[slow]") {
    const EdgeWeightedDigraph G = fan(9000);
    long long last = 0;
    int calls = 0;
    const DijkstraSP watched(G, 0, G.getV() - 2, [&](long long taken) {
        REQUIRE(taken > last);
        last = taken;
        ++calls;
    });
    CHECK(calls > 0);
    CHECK(last <= G.getV());
    const DijkstraSP plain(G, 0, G.getV() - 2);
    CHECK(ends(watched.pathTo(G.getV() - 2)) == ends(plain.pathTo(G.getV() - 2)));
}

TEST_CASE("Between E and V * E relaxations the result is the keyed-queue search's") {
    for (int n = 4; n <= 7; ++n) {
        const BoundCase c = chainsAndTie(n);
        const long long relaxations = ReferenceDijkstra(c.G, 0).relaxationCount();
        INFO("chains of " << n << " vertices: " << relaxations << " relaxations, E = " << c.G.getE());
        REQUIRE(relaxations > c.G.getE());
        REQUIRE(relaxations < static_cast<long long>(c.G.getV()) * c.G.getE());
        const DijkstraSP dsp(c.G, 0);
        const ReferenceDijkstra slow(c.G, 0);
        for (int t = 0; t < c.G.getV(); ++t) {
            INFO("target " << t);
            REQUIRE(dsp.distTo(t) == slow.distTo(t));
            REQUIRE(ends(dsp.pathTo(t)) == ends(slow.pathTo(t)));
        }
        REQUIRE(ends(dsp.pathTo(c.x)).back() == ends(std::vector<DirectedEdge>{c.throughV}).front());
    }
}

TEST_CASE("Past V * E relaxations Bellman-Ford's rounds decide, with the true distances") {
    for (int n = 12; n <= 15; ++n) {
        const BoundCase c = chainsAndTie(n);
        const long long bound = static_cast<long long>(c.G.getV()) * c.G.getE();
        const long long relaxations = ReferenceDijkstra(c.G, 0).relaxationCount();
        INFO("chains of " << n << " vertices: " << relaxations << " relaxations, V * E = " << bound);
        // Below V * V * E, so that a search allowed that many would finish
        // with the keyed queue's tree edge into x instead.
        REQUIRE(relaxations > bound);
        REQUIRE(relaxations < bound * c.G.getV());
        std::vector<double> expected;
        REQUIRE(bellmanFord(c.G, 0, expected));
        const DijkstraSP dsp(c.G, 0);
        REQUIRE_FALSE(dsp.hasNegativeCycle());
        for (int t = 1; t < c.G.getV(); ++t) {
            INFO("target " << t);
            REQUIRE(dsp.distTo(t) == expected[t]);
        }
        REQUIRE(ends(dsp.pathTo(c.x)).back() == ends(std::vector<DirectedEdge>{c.throughU}).front());
    }
}

TEST_CASE("Past the bound the cycle verdict is Bellman-Ford's, also where rounding hides a loop from the queue") {
    // A loop of weight -2 at v, at distances above 2^54 where doubles are 4
    // apart, so that d - 2 is a tie that rounds to the even neighbour: it
    // lowers 2^54 + 12 to 2^54 + 8 and leaves 2^54 + 8 as it is. The keyed
    // queue takes u (distance 4) out first and reaches v at 2^54 + 8
    // directly: the loop lowers nothing, no cycle. Bellman-Ford's rounds take
    // v out at 2^54 + 12 first: the loop becomes v's tree edge, a cycle. With
    // n chains (see chainsAndTie) the search needs more than V * E
    // relaxations and gives way to the rounds.
    const double twoTo54 = 18014398509481984.0;
    for (const int n : {0, 12}) {
        const double M = 1 << (n + 2);
        const int v = n + 1;
        const int u = n + 2;
        EdgeWeightedDigraph G(n + 3);
        for (int i = 1; i <= n; ++i) G.add(DirectedEdge(0, i, M * i));
        for (int i = 2; i <= n; ++i) {
            for (int j = 1; j < i; ++j) G.add(DirectedEdge(i, j, -M * (i - j) - (1 << i)));
        }
        G.add(DirectedEdge(0, v, twoTo54 + 12));
        G.add(DirectedEdge(0, u, 4));
        G.add(DirectedEdge(u, v, twoTo54 + 4));
        G.add(DirectedEdge(v, v, -2));
        const bool pastBound = ReferenceDijkstra(G, 0).relaxationCount() > static_cast<long long>(G.getV()) * G.getE();
        INFO("chains of " << n << " vertices");
        REQUIRE(pastBound == (n > 0));
        ShortestPaths::Search unbounded;
        REQUIRE(
            ShortestPaths::keyedQueueSearch<Utils::PriorityQueue<int>>(G, 0, ShortestPaths::SearchLimits{}, unbounded));
        CHECK_FALSE(unbounded.negativeCycle);
        CHECK_FALSE(ShortestPaths::treeHasCycle(unbounded.edgeTo));
        CHECK_FALSE(ReferenceDijkstra(G, 0).hasNegativeCycle());
        CHECK(unbounded.dist[v] == twoTo54 + 8);
        CHECK(DijkstraSP(G, 0).hasNegativeCycle() == pastBound);
    }
}
